// Shared pieces of the physics tests: a fresh engine per test, shape builders, and a
// behaviour that records every contact message it receives with the step it came in.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_receiver.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"

namespace physics_tests {

class ContactRecorder : public engine::Behaviour, public engine::IPhysicsReceiver {
    ENGINE_OBJECT(ContactRecorder, engine::Behaviour)
public:
    struct Entry {
        std::string what;  // "TriggerEnter", "CollisionStay", "ControllerHit", ...
        std::string other;  // name of the other collider's object
        int step;  // Physics::stepCount() when it arrived
        bool simulating;  // Physics::isSimulating() when it arrived
        engine::Vector3 selfPosition;
        engine::Collision collision;
    };
    std::vector<Entry> log;
    std::function<void(ContactRecorder&, const Entry&)> onEntry;

    void OnTriggerEnter(engine::Collider& o) override { Add("TriggerEnter", o); }
    void OnTriggerStay(engine::Collider& o) override { Add("TriggerStay", o); }
    void OnTriggerExit(engine::Collider& o) override { Add("TriggerExit", o); }
    void OnCollisionEnter(const engine::Collision& c) override { Add("CollisionEnter", *c.collider, &c); }
    void OnCollisionStay(const engine::Collision& c) override { Add("CollisionStay", *c.collider, &c); }
    void OnCollisionExit(const engine::Collision& c) override { Add("CollisionExit", *c.collider, &c); }
    void OnControllerColliderHit(const engine::ControllerColliderHit& h) override { Add("ControllerHit", *h.collider); }

    // The kinds of message received, in order, with repeats of the same kind folded.
    std::vector<std::string> Sequence() const {
        std::vector<std::string> out;
        for (const Entry& e : log)
            if (out.empty() || out.back() != e.what) out.push_back(e.what);
        return out;
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const Entry& e : log) n += e.what == what;
        return n;
    }
    const Entry* First(const std::string& what) const {
        for (const Entry& e : log)
            if (e.what == what) return &e;
        return nullptr;
    }

private:
    void Add(const char* what, engine::Collider& other, const engine::Collision* c = nullptr) {
        Entry e{what,
                other.gameObject() ? other.gameObject()->name : "",
                engine::Physics::stepCount(),
                engine::Physics::isSimulating(),
                transform()->position(),
                c ? *c : engine::Collision{}};
        log.push_back(e);
        if (onEntry) onEntry(*this, log.back());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    engine::Engine engine;

    static float Dt() { return engine::Time::fixedDeltaTime(); }
    // One frame of exactly one fixed step per call.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(Dt());
    }

    engine::GameObject* Box(const char* name, engine::Vector3 position, engine::Vector3 size, int layer = 0,
                            bool trigger = false) {
        auto* go = engine::GameObject::Create(name);
        go->layer = layer;
        go->transform()->SetPosition(position);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return go;
    }
    engine::GameObject* Ball(const char* name, engine::Vector3 position, float radius, bool body = true) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<engine::SphereCollider>()->radius = radius;
        if (body) go->AddComponent<engine::Rigidbody>();
        return go;
    }
    // A floor whose top is at y = 0.
    engine::GameObject* Floor(float half = 20) { return Box("Floor", {0, -0.5f, 0}, {2 * half, 1, 2 * half}); }
    static ContactRecorder* Record(engine::GameObject* go) { return go->AddComponent<ContactRecorder>(); }
};

}  // namespace physics_tests
