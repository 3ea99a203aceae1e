/*
 * Supplies the building blocks of the animator tests: small functions that fill in states,
 * parameters, layers and transitions, and a fixture that joins them into a controller and plays it
 * on the humanoid. A test describes its layers first, passes them to Controller, which checks and
 * retains the result, gives the raw pointer to Hero, and then advances the engine with Step.
 * EventRecorder sits beside the Animator and logs clip events that arrive under the method names
 * registered here.
 */
#include "tests/engine/animation/animation_fixture.h"

#include "engine/core/time.h"
#include "engine/serialization/asset_registry.h"

namespace animation_test {

using namespace engine;

ENGINE_DEFINE_TYPE(EventRecorder, "Tests.EventRecorder") {
    type.Method("Event_LeftStep", &EventRecorder::LeftStep);
    type.Method("Event_RightStep", &EventRecorder::RightStep);
}

void EventRecorder::Record(const char* what) {
    // There is a current event only while one is being delivered; outside that the call is logged
    // with weight -1, which no real blend weight equals.
    const AnimationEventInfo* e = Animator::CurrentEvent();
    calls.push_back({what, e ? e->weight : -1.0f, Time::time()});
}

AnimatorStateDesc ClipState(const char* name, const char* clip) {
    AnimatorStateDesc s;
    s.name = name;
    s.clip = Clip(clip);
    return s;
}

AnimatorParameter Param(const char* name, AnimatorParameterType type) {
    AnimatorParameter p;
    p.name = name;
    p.type_ = type;
    return p;
}

AnimatorLayerDesc Layer(const char* name, std::vector<AnimatorStateDesc> states,
                        std::vector<AnimatorTransition> transitions, AvatarMask* mask, float weight) {
    AnimatorLayerDesc l;
    l.name = name;
    l.states = std::move(states);
    l.transitions = std::move(transitions);
    l.mask = mask;
    l.weight = weight;
    return l;
}

AnimatorTransition Transition(const char* from, const char* to, std::vector<AnimatorCondition> conditions,
                              bool exitTime, float exit, float duration) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    t.conditions = std::move(conditions);
    t.hasExitTime = exitTime;
    t.exitTime = exit;
    t.duration = duration;
    return t;
}

void AnimationTest::SetUp() {}

ModelAsset* AnimationTest::Humanoid() {
    std::string error;
    auto* m =
        dynamic_cast<ModelAsset*>(AssetRegistry::Load("models/humanoid.model.json", ModelAsset::StaticType(), error));
    // The expectation does not stop the test, so a failed load or an asset of another type still
    // returns null to the caller.
    EXPECT_NE(m, nullptr) << error;
    return m;
}

Animator* AnimationTest::Hero(AnimatorController* controller, const char* name) {
    GameObject* go = GameObject::Create(name);
    auto* a = go->AddComponent<Animator>();
    a->avatar = Humanoid();
    a->controller = controller;
    return a;
}

ObjectPtr<AnimatorController> AnimationTest::Controller(std::vector<AnimatorParameter> params,
                                                        std::vector<AnimatorLayerDesc> layers) {
    auto c = MakeObject<AnimatorController>();
    c->name = "test controller";
    c->parameters = std::move(params);
    c->layers = std::move(layers);
    std::string error = c->Check();
    EXPECT_EQ(error, "");
    // The fixture holds its own reference, so the raw pointer given to Hero does not depend on the
    // caller's.
    keep.push_back(c);
    return c;
}

void AnimationTest::Step(int frames, double dt) {
    for (int i = 0; i < frames; ++i) engine.Step(dt);
}

}  // namespace animation_test
