// Animator controller assets (our JSON, "*.asset.json" of type AnimatorController): parameters,
// layers with a weight and an optional mask, states playing a clip or a 1D/2D blend tree, and
// transitions with conditions, exit time and fade. Clips are named "models/x.model.json#Clip".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/avatar_mask.h"
#include "engine/core/math/vector2.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

class AnimationClip;

enum class AnimatorParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };
enum class AnimatorConditionMode { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };
enum class BlendTreeType { Simple1D = 0, Freeform2D = 1 };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type_ = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
    template <class V> void Reflect(V& v) {
        v("name", name);
        v("type", type_);
        v("defaultFloat", defaultFloat);
        v("defaultInt", defaultInt);
        v("defaultBool", defaultBool);
    }
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
    template <class V> void Reflect(V& v) {
        v("parameter", parameter);
        v("mode", mode);
        v("threshold", threshold);
    }
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalized time of the source
    float duration = 0.25f;  // seconds of fade
    float offset = 0;  // normalized start time of the destination
    bool canTransitionToSelf = false;  // any-state transitions only
    std::vector<AnimatorCondition> conditions;
    template <class V> void Reflect(V& v) {
        v("from", from);
        v("to", to);
        v("hasExitTime", hasExitTime);
        v("exitTime", exitTime);
        v("duration", duration);
        v("offset", offset);
        v("canTransitionToSelf", canTransitionToSelf);
        v("conditions", conditions);
    }
};

struct BlendTreeChild {
    std::string clip;
    float threshold = 0;  // 1D
    Vector2 position{};  // 2D
    float timeScale = 1;
    template <class V> void Reflect(V& v) {
        v("clip", clip);
        v("threshold", threshold);
        v("position", position);
        v("timeScale", timeScale);
    }
};

struct BlendTree {
    BlendTreeType type_ = BlendTreeType::Simple1D;
    std::string parameter;
    std::string parameterY;
    std::vector<BlendTreeChild> children;
    template <class V> void Reflect(V& v) {
        v("type", type_);
        v("parameter", parameter);
        v("parameterY", parameterY);
        v("children", children);
    }
};

struct AnimatorStateDesc {
    std::string name;
    std::string clip;  // a clip, or else
    BlendTree blendTree;  // a blend tree (when it has children)
    float speed = 1;
    std::string speedParameter;  // a float parameter multiplying the speed
    template <class V> void Reflect(V& v) {
        v("name", name);
        v("clip", clip);
        v("blendTree", blendTree);
        v("speed", speed);
        v("speedParameter", speedParameter);
    }
};

struct AnimatorLayerDesc {
    std::string name;
    float weight = 1;  // the first layer always weighs 1
    Ref<AvatarMask> mask;
    bool ikPass = false;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorStateDesc> states;
    std::vector<AnimatorTransition> transitions;
    template <class V> void Reflect(V& v) {
        v("name", name);
        v("weight", weight);
        v("mask", mask);
        v("ikPass", ikPass);
        v("defaultState", defaultState);
        v("states", states);
        v("transitions", transitions);
    }
};

// The controller as the runtime uses it: names turned into indices, clips loaded.
struct CompiledController {
    struct Motion {
        AnimationClip* clip = nullptr;
        float threshold = 0;
        Vector2 position{};
        float timeScale = 1;
    };
    struct Condition {
        int parameter = -1;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = -1;
        bool hasExitTime = false;
        float exitTime = 1, duration = 0, offset = 0;
        bool canTransitionToSelf = false;
        std::vector<Condition> conditions;
    };
    struct State {
        std::string name;
        int hash = 0;
        std::vector<Motion> motions;  // one for a clip state
        std::vector<float> thresholds;  // of the motions, for 1D trees
        std::vector<Vector2> positions;  // of the motions, for 2D trees
        bool blendTree = false;
        BlendTreeType treeType = BlendTreeType::Simple1D;
        int parameter = -1, parameterY = -1, speedParameter = -1;
        float speed = 1;
    };
    struct Layer {
        std::string name;
        float weight = 1;
        AvatarMask* mask = nullptr;
        bool ikPass = false;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> transitions;  // any-state ones first
    };
    std::vector<AnimatorParameter> parameters;
    std::vector<int> parameterHashes;
    std::vector<Layer> layers;
};

class AnimatorController : public Object {
    ENGINE_OBJECT(AnimatorController, Object)
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayerDesc> layers;

    template <class V> void Reflect(V& v) {
        v("parameters", parameters);
        v("layers", layers);
    }

    // Compiled on first use; none, with the reason logged once, when the controller is broken
    // (an unknown state, parameter or clip, a layer without states).
    const CompiledController* Compiled() const;
    // Drops the compiled form after the fields were edited.
    void Invalidate() {
        compiled_.reset();
        failed_ = false;
    }

    // Compiles and gives the reason of a failure ("" when it compiles).
    std::string Check() const;

private:
    mutable std::shared_ptr<CompiledController> compiled_;
    mutable bool failed_ = false;
};

// The hashed id of a parameter or state name (the same number in every run).
int AnimatorStringToHash(std::string_view name);

}  // namespace engine
