// Shared set-up for animator tests: an engine stepped at a fixed dt, the generated humanoid,
// controllers written in code, and a behaviour that records the clip events it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/model_asset.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace animation_test {

class EventRecorder : public engine::Behaviour {
    ENGINE_OBJECT(EventRecorder, engine::Behaviour)
public:
    // One received event: which step it was, the clip weight at that moment (-1 outside an event)
    // and the engine time.
    struct Call {
        std::string name;
        float weight;
        float time;
    };
    std::vector<Call> calls;
    void Record(const char* what);
    void LeftStep() { Record("L"); }
    void RightStep() { Record("R"); }
};

// Joins the model path and clip name with '#', so Clip("Walk") gives
// "models/humanoid.model.json#Walk".
inline std::string Clip(const char* name) { return std::string("models/humanoid.model.json#") + name; }

engine::AnimatorStateDesc ClipState(const char* name, const char* clip);
engine::AnimatorParameter Param(const char* name, engine::AnimatorParameterType type);
engine::AnimatorLayerDesc Layer(const char* name, std::vector<engine::AnimatorStateDesc> states,
                                std::vector<engine::AnimatorTransition> transitions = {},
                                engine::AvatarMask* mask = nullptr, float weight = 1);
// With the defaults a transition depends on its conditions alone and has no fade; exit is a
// normalized time and counts only when exitTime is true.
engine::AnimatorTransition Transition(const char* from, const char* to,
                                      std::vector<engine::AnimatorCondition> conditions, bool exitTime = false,
                                      float exit = 1, float duration = 0);

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override;
    engine::ModelAsset* Humanoid();
    // A humanoid with an Animator playing the controller.
    engine::Animator* Hero(engine::AnimatorController* controller, const char* name = "Hero");
    engine::ObjectPtr<engine::AnimatorController> Controller(std::vector<engine::AnimatorParameter> params,
                                                             std::vector<engine::AnimatorLayerDesc> layers);
    // Runs the given number of separate engine updates, not one long one: Step(9, 0.1) is nine
    // frames that add up to 0.9 s. At the default dt, 50 frames make one second.
    void Step(int frames = 1, double dt = 0.02);

    engine::Engine engine;
    // Objects held until the test ends. Being declared after engine, this list is destroyed before
    // it, so the references are released while the engine still exists; keep that order.
    std::vector<engine::ObjectPtr<engine::Object>> keep;
};

}  // namespace animation_test
