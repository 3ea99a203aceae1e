// A scene author's probe: writes every trigger and collision enter and exit of its object to
// the engine log ("Gate: trigger enter Walker"), so that a run shows what touched what.
#pragma once

#include "engine/core/component.h"
#include "engine/physics/physics_receiver.h"

namespace engine {

class ContactLog : public Behaviour, public IPhysicsReceiver {
    ENGINE_OBJECT(ContactLog, Behaviour)
public:
    bool logStay = false;
    bool logCollisions = true;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

    template <class V> void Reflect(V& v) {
        v("logStay", logStay);
        v("logCollisions", logCollisions);
    }

private:
    void Write(const char* what, const Component* other);
};

}  // namespace engine
