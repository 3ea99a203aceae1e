// The running state of one animator controller: parameter values, and per layer the current
// state, the one it fades from, and their times. Updating advances the times and takes the
// transitions whose conditions hold; evaluating samples and blends the layers into a pose.
// The Animator owns one; each controller node of an animation graph owns its own.
#pragma once

#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/pose.h"

namespace engine {

class AnimationClip;
struct HumanBoneMap;

struct AnimatorStateInfo {
    int nameHash = 0;
    float normalizedTime = 0;  // 1 per play of the state; keeps rising past 1
    float length = 0;  // seconds of one play
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view name) const { return nameHash == AnimatorStringToHash(name); }
};

// A clip that took part in a frame's pose: its play time before and after the frame (for
// events and root motion) and its weight in the pose.
struct ClipContribution {
    const AnimationClip* clip = nullptr;
    double fromTime = 0, toTime = 0;
    float weight = 0;
    int layer = 0;
};

// Blend-tree weights, adding to one.
void BlendWeights1D(const std::vector<float>& thresholds, float x, std::vector<float>& out);
// Gradient-band weights of 2D sample points for the point p.
void BlendWeights2D(const std::vector<Vector2>& points, Vector2 p, std::vector<float>& out);

class ControllerState {
public:
    ControllerState() = default;
    explicit ControllerState(const CompiledController* controller);

    const CompiledController* controller() const noexcept { return c_; }
    bool valid() const noexcept { return c_ != nullptr; }

    // Parameters by hashed name; unknown names and wrong kinds are refused (false).
    int ParameterIndex(int hash) const;
    bool SetFloat(int hash, float value);
    bool SetInteger(int hash, int value);
    bool SetBool(int hash, bool value);
    bool SetTrigger(int hash);
    bool ResetTrigger(int hash);
    float GetFloat(int hash) const;
    int GetInteger(int hash) const;
    bool GetBool(int hash) const;

    // Advances every layer by dt seconds and takes due transitions.
    void Update(float dt);
    // Samples and blends the layers; the pose starts as the skeleton's bind pose.
    void Evaluate(const Skeleton& skeleton, const HumanBoneMap* humans, Pose& out,
                  std::vector<ClipContribution>* clips);

    // By hashed state name; false when the layer has no such state. normalizedTime < 0 keeps
    // the current time when the state is already playing, else starts it at 0.
    bool Play(int stateHash, int layer, float normalizedTime);
    bool CrossFade(int stateHash, float seconds, int layer, float normalizedTime);

    int layerCount() const { return static_cast<int>(layers_.size()); }
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    AnimatorStateInfo CurrentStateInfo(int layer) const;
    AnimatorStateInfo NextStateInfo(int layer) const;  // the state faded to (nameHash 0 when none)
    bool IsInTransition(int layer) const;
    // Seconds the first layer's current state has played; setting it moves that state.
    double time() const;
    void SetTime(double seconds);

private:
    struct Run {
        int state = -1;
        double normalized = 0, prevNormalized = 0;
    };
    struct LayerRun {
        Run current, previous;
        bool fading = false;
        float fade = 0, fadeDuration = 0;
        float weight = 1;
        std::vector<float> mask;
        const Skeleton* maskSkeleton = nullptr;
    };
    struct ParamValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };

    AnimatorStateInfo InfoOf(int layer, bool next) const;
    const CompiledController::State* StateOf(const LayerRun& l, const Run& r, int layer) const;
    float Duration(const CompiledController::State& s) const;
    float Speed(const CompiledController::State& s) const;
    void Weights(const CompiledController::State& s, std::vector<float>& out) const;
    void Advance(Run& r, const CompiledController::State& s, float dt) const;
    bool ConditionsHold(const CompiledController::Transition& t) const;
    void Start(LayerRun& l, int state, float normalizedTime, float fadeSeconds);
    void SampleRun(const Run& r, const CompiledController::State& s, const Pose& bind, const Pose& below,
                   const Skeleton& skeleton, Pose& out, float weight, int layer, std::vector<ClipContribution>* clips);

    const CompiledController* c_ = nullptr;
    std::vector<ParamValue> params_;
    std::vector<LayerRun> layers_;
    // Scratch poses reused from frame to frame.
    Pose bind_, layerPose_, fromPose_, motionPose_;
    mutable std::vector<float> weights_;
    std::vector<float> sampleWeights_;
};

}  // namespace engine
