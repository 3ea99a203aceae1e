// Igniters fired by colliders entering, leaving or staying in the trigger volume of their
// object: the player's, a chosen collider's or any collider's, or one carrying a tag.
#pragma once

#include <string>

#include "engine/input/key_code.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_receiver.h"
#include "framework/core/igniter.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Core {

// The engine reports a volume only when one side has a body, so before the first frame a
// kinematic one is added to an object without any. Contacts also reach disabled behaviours;
// a disabled igniter keeps its tracking state but does not fire (so that only the igniter
// its trigger chose for the platform fires).
class VolumeIgniter : public Igniter, public engine::IPhysicsReceiver {
    ENGINE_OBJECT(VolumeIgniter, Igniter)
public:
    void Start() override;

protected:
    VolumeIgniter() = default;
    bool Listening() const { return isActiveAndEnabled(); }
    // The player's object when the collider belongs to it, else none.
    engine::GameObject* PlayerObjectOf(const engine::Collider& collider) const;
};

class IgniterPlayerEnter : public VolumeIgniter {
    ENGINE_OBJECT(IgniterPlayerEnter, VolumeIgniter)
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

class IgniterPlayerExit : public VolumeIgniter {
    ENGINE_OBJECT(IgniterPlayerExit, VolumeIgniter)
public:
    void OnTriggerExit(engine::Collider& other) override;
};

class IgniterPlayerEnterPressKey : public VolumeIgniter {
    ENGINE_OBJECT(IgniterPlayerEnterPressKey, VolumeIgniter)
public:
    engine::KeyCode keyCode = engine::KeyCode::E;
    bool playerInside = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("keyCode", keyCode);
        v("playerInside", playerInside);
    }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Update() override;
};

// Fires once per stay of the player longer than duration; leaving and entering again re-arms it.
class IgniterPlayerStayTimeout : public VolumeIgniter {
    ENGINE_OBJECT(IgniterPlayerStayTimeout, VolumeIgniter)
public:
    float duration = 2;
    float startTime = 0;
    bool hasBeenExecuted = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("duration", duration);
        v("startTime", startTime);
        v("hasBeenExecuted", hasBeenExecuted);
    }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

// The stores are written for every entering collider; the firing is limited to otherCollider's
// object when it is set.
class IgniterTriggerEnter : public VolumeIgniter {
    ENGINE_OBJECT(IgniterTriggerEnter, VolumeIgniter)
public:
    engine::Ref<engine::Collider> otherCollider;
    Orvane::Variables::VariableProperty storeSelf;
    Orvane::Variables::VariableProperty storeCollider;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("otherCollider", otherCollider);
        v("storeSelf", storeSelf);
        v("storeCollider", storeCollider);
    }

    void OnTriggerEnter(engine::Collider& other) override;
};

// The stores are written before the tag test. Unlike the exit one, an empty tag matches no
// object (none carries it).
class IgniterTriggerEnterTag : public VolumeIgniter {
    ENGINE_OBJECT(IgniterTriggerEnterTag, VolumeIgniter)
public:
    std::string objectWithTag;
    Orvane::Variables::VariableProperty storeSelf;
    Orvane::Variables::VariableProperty storeCollider;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("objectWithTag", objectWithTag);
        v("storeSelf", storeSelf);
        v("storeCollider", storeCollider);
    }

    void OnTriggerEnter(engine::Collider& other) override;
};

// The stores are written only when it fires.
class IgniterTriggerExit : public VolumeIgniter {
    ENGINE_OBJECT(IgniterTriggerExit, VolumeIgniter)
public:
    engine::Ref<engine::Collider> otherCollider;
    Orvane::Variables::VariableProperty storeSelf;
    Orvane::Variables::VariableProperty storeCollider;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("otherCollider", otherCollider);
        v("storeSelf", storeSelf);
        v("storeCollider", storeCollider);
    }

    void OnTriggerExit(engine::Collider& other) override;
};

// The stores are written only when it fires. An empty tag lets every object through.
class IgniterTriggerExitTag : public VolumeIgniter {
    ENGINE_OBJECT(IgniterTriggerExitTag, VolumeIgniter)
public:
    std::string objectWithTag;
    Orvane::Variables::VariableProperty storeSelf;
    Orvane::Variables::VariableProperty storeCollider;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("objectWithTag", objectWithTag);
        v("storeSelf", storeSelf);
        v("storeCollider", storeCollider);
    }

    void OnTriggerExit(engine::Collider& other) override;
};

// The stay timeout of otherCollider's object, or of any collider when it is unset; the stores
// are written when it fires.
class IgniterTriggerStayTimeout : public VolumeIgniter {
    ENGINE_OBJECT(IgniterTriggerStayTimeout, VolumeIgniter)
public:
    engine::Ref<engine::Collider> otherCollider;
    float duration = 2;
    float startTime = 0;
    bool hasBeenExecuted = false;
    Orvane::Variables::VariableProperty storeSelf;
    Orvane::Variables::VariableProperty storeCollider;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("otherCollider", otherCollider);
        v("duration", duration);
        v("startTime", startTime);
        v("hasBeenExecuted", hasBeenExecuted);
        v("storeSelf", storeSelf);
        v("storeCollider", storeCollider);
    }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace Orvane::Core
