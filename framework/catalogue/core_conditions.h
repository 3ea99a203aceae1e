// The conditions of the framework's core: a fixed answer, a repeating pattern, tests on a scene
// object (active, existing, tagged, its physics body), a loaded scene, and keys and mouse buttons.
#pragma once

#include <string>
#include <vector>

#include "engine/input/key_code.h"
#include "framework/catalogue/target_game_object.h"
#include "framework/core/icondition.h"

namespace Orvane::Core {

class ConditionSimple : public ICondition {
    ENGINE_OBJECT(ConditionSimple, ICondition)
public:
    using ICondition::Check;

    bool satisfied = true;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("satisfied", satisfied);
    }

    bool Check() override { return satisfied; }
};

// Answers the pattern's values in turn, one per evaluation, starting over after the last.
class ConditionPattern : public ICondition {
    ENGINE_OBJECT(ConditionPattern, ICondition)
public:
    using ICondition::Check;
    enum class Value { True = 0, False = 1 };

    std::vector<Value> pattern{Value::True, Value::False};
    int patternIndex = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("pattern", pattern);
        v("patternIndex", patternIndex);
    }

    // False for an empty pattern. An index outside the pattern is read modulo its length.
    bool Check() override;
};

// The object exists and is active in the scene hierarchy.
class ConditionActiveObject : public ICondition {
    ENGINE_OBJECT(ConditionActiveObject, ICondition)
public:
    using ICondition::Check;

    TargetGameObject target{TargetGameObject::Target::GameObject};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
    }

    bool Check(engine::GameObject* invoker) override;
};

// The object is neither none nor destroyed.
class ConditionExistsObject : public ICondition {
    ENGINE_OBJECT(ConditionExistsObject, ICondition)
public:
    using ICondition::Check;

    TargetGameObject target{TargetGameObject::Target::GameObject};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
    }

    bool Check(engine::GameObject* invoker) override;
};

class ConditionTag : public ICondition {
    ENGINE_OBJECT(ConditionTag, ICondition)
public:
    using ICondition::Check;

    TargetGameObject targetGameObject{TargetGameObject::Target::GameObject};
    std::string conditionTag;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("targetGameObject", targetGameObject);
        v("conditionTag", conditionTag);
    }

    // False without an object.
    bool Check(engine::GameObject* invoker) override;
};

class ConditionRigidbody : public ICondition {
    ENGINE_OBJECT(ConditionRigidbody, ICondition)
public:
    using ICondition::Check;
    enum class Condition { IsKinematic = 0, IsSleeping = 1 };

    TargetGameObject target{TargetGameObject::Target::GameObject};
    Condition condition = Condition::IsKinematic;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("condition", condition);
    }

    // Holds without an object (nothing to object to); fails for an object without a body.
    bool Check(engine::GameObject* invoker) override;
};

// A scene of that name is loaded.
class ConditionSceneLoaded : public ICondition {
    ENGINE_OBJECT(ConditionSceneLoaded, ICondition)
public:
    using ICondition::Check;

    std::string sceneName;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("sceneName", sceneName);
    }

    bool Check(engine::GameObject* invoker) override;
};

// Held, went down this frame, went up this frame.
enum class InputState { BeingPressed = 0, JustPressed = 1, JustReleased = 2 };

class ConditionInputKey : public ICondition {
    ENGINE_OBJECT(ConditionInputKey, ICondition)
public:
    using ICondition::Check;
    using State = InputState;

    engine::KeyCode key = engine::KeyCode::Space;
    State state = State::JustReleased;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("key", key);
        v("state", state);
    }

    bool Check() override;
};

class ConditionInputMouse : public ICondition {
    ENGINE_OBJECT(ConditionInputMouse, ICondition)
public:
    using ICondition::Check;
    using State = InputState;
    enum class Button { LeftButton = 0, RightButton = 1, MiddleButton = 2 };

    Button button = Button::LeftButton;
    State state = State::BeingPressed;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("button", button);
        v("state", state);
    }

    bool Check() override;
};

}  // namespace Orvane::Core
