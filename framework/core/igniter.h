// Igniters listen to one kind of signal on a trigger's object and fire the trigger; the start
// igniter fires once before the first frame.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/value.h"

namespace Orvane::Core {

class Trigger;

class Igniter : public engine::Behaviour {
    ENGINE_OBJECT(Igniter, engine::Behaviour)
public:
    // Shared empty parameter array.
    static const std::vector<engine::Value> NO_OBJECT;

    engine::Ref<Trigger> trigger;
    bool isExitingApplication = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("trigger", trigger);
    }

    virtual void Setup(Trigger* owner);
    void Awake() override {}  // the creation step: nothing in the base
    virtual void ExecuteTrigger();
    virtual void ExecuteTrigger(engine::GameObject* target);
    // A target that is none becomes the igniter's own object.
    virtual void ExecuteTrigger(engine::GameObject* target, const std::vector<engine::Value>& parameters);
    void OnApplicationQuit() override;

    // True when a player hook exists and the collider belongs to the player's object.
    bool IsColliderPlayer(const engine::Component* collider) const;

protected:
    Igniter() = default;
};

class IgniterStart : public Igniter {
    ENGINE_OBJECT(IgniterStart, Igniter)
public:
    void Start() override;
};

}  // namespace Orvane::Core
