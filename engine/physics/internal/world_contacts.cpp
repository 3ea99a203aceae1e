// Contact bookkeeping of the Bullet world: after each step the manifolds become the set of
// touching collider pairs, compared with the previous step's to make enter / stay / exit
// messages, which are delivered once the step is over.
#include <algorithm>
#include <unordered_set>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics_internal {

namespace {
// Solid contacts closer than this count as touching (Bullet keeps points a little apart).
constexpr float CONTACT_OFFSET = 0.01f;
}  // namespace

// Runs after a step. It merges Bullet's contact points into one Current per collider pair, then
// compares those with active_, the pairs of the previous step, and fills events_ for Dispatch to
// deliver. active_ must be up to date at the end, since the next step's enter, stay and exit all
// depend on it.
void PhysicsWorld::CollectContacts() {
    struct Current {
        uint64_t key;
        ColliderState* a;
        ColliderState* b;
        bool trigger;
        std::vector<ContactPoint> contacts;
        Vector3 impulse;
    };
    std::vector<Current> current;
    std::unordered_map<uint64_t, size_t> index;
    auto isDynamic = [](const ColliderState* s) { return s->body && !s->body->kinematic && s->kind == KIND_BODY; };

    // One pair can appear in several manifolds, and a manifold of a compound body can hold points
    // of different child colliders. So colliders are resolved per point, not per manifold.
    int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderState* c0 = Resolve(o0, pt.m_index0);
            ColliderState* c1 = Resolve(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool trigger = c0->trigger || c1->trigger;
            // Distance is negative when the shapes overlap. A gap of 0.005 counts as touching for
            // two solid colliders but not when one of them is a trigger.
            if (pt.getDistance() > (trigger ? 0.0f : CONTACT_OFFSET)) continue;
            if (!trigger) {
                // Solid contacts are reported for bodies only (controllers report their own hits).
                if (c0->kind == KIND_CONTROLLER || c1->kind == KIND_CONTROLLER) continue;
                // At least one side must be a non-kinematic body: static against kinematic, or
                // kinematic against kinematic, gives no collision messages.
                if (!isDynamic(c0) && !isDynamic(c1)) continue;
            }
            int id0 = c0->collider->GetInstanceID(), id1 = c1->collider->GetInstanceID();
            uint64_t key = PairKey(id0, id1);
            // The stored position is right only because a new key is followed at once by the
            // push_back below. Later points of the same pair find that entry and add to it.
            auto [it, inserted] = index.emplace(key, current.size());
            if (inserted) {
                // Side a is the collider with the lower instance id, whichever order Bullet used,
                // so sides stay the same from step to step. Ids 7 and 3 make 3 side a.
                Current cur{key, id0 < id1 ? c0 : c1, id0 < id1 ? c1 : c0, trigger, {}, {}};
                current.push_back(std::move(cur));
            }
            Current& cur = current[it->second];
            // A trigger pair only needs to be known as touching; it carries no contact points or
            // impulse.
            if (trigger) continue;
            // Bullet's normal points from body 1 to body 0; ours point towards side a.
            Vector3 normal = FromBt(pt.m_normalWorldOnB);
            if (cur.a != c0) normal = -normal;
            ContactPoint cp;
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = normal;
            cp.thisCollider = cur.a->collider;
            cp.otherCollider = cur.b->collider;
            cp.separation = pt.getDistance();
            cur.contacts.push_back(cp);
            // Sums the normal impulses as a vector acting on side a; friction is not part of it.
            // Two points with an upward normal and impulses 2 and 3 give (0, 5, 0).
            cur.impulse += normal * pt.getAppliedImpulse();
        }
    }
    // Gives messages an order that depends on the ids, not on Bullet's manifold order. The
    // positions held in index are no longer valid from here on.
    std::sort(current.begin(), current.end(), [](const Current& x, const Current& y) { return x.key < y.key; });

    auto velocityOf = [](const ColliderState* s) -> Vector3 {
        // The solver has already changed a dynamic body's velocity in response to this contact, so
        // the value kept in preStepVelocity is used to report the speed of the impact. Colliders
        // with neither body nor controller count as at rest.
        if (s->body) return s->body->kinematic ? FromBt(s->body->body->getLinearVelocity()) : s->body->preStepVelocity;
        if (s->controller) return s->controller->velocity();
        return {};
    };
    // Records all that a later exit message needs, because exits are made from the stored pair
    // alone, without looking at any ColliderState.
    auto makePair = [](const ColliderState* a, const ColliderState* b, bool trigger) {
        ActivePair p;
        p.trigger = trigger;
        p.a = ObjectPtr<Collider>(a->collider);
        p.b = ObjectPtr<Collider>(b->collider);
        p.goA = ObjectPtr<GameObject>(a->collider->gameObject());
        p.goB = ObjectPtr<GameObject>(b->collider->gameObject());
        if (a->body) p.bodyA = ObjectPtr<Rigidbody>(a->body->rb);
        if (b->body) p.bodyB = ObjectPtr<Rigidbody>(b->body->rb);
        return p;
    };

    // Only events_ is reset. Exits queued by DropPairsOf between steps sit in pendingExits_ and
    // must survive until Dispatch.
    events_.clear();
    std::unordered_set<uint64_t> seen;
    seen.reserve(current.size());
    for (Current& cur : current) {
        seen.insert(cur.key);
        auto it = active_.find(cur.key);
        PendingEvent ev;
        ev.pair = makePair(cur.a, cur.b, cur.trigger);
        ev.contacts = std::move(cur.contacts);
        ev.velocityA = velocityOf(cur.a);
        ev.velocityB = velocityOf(cur.b);
        ev.impulseOnA = cur.impulse;
        // A pair continues only if it is still of the same kind, trigger or solid.
        if (it != active_.end() && it->second.trigger == cur.trigger) {
            ev.type = cur.trigger ? PendingEvent::TRIGGER_STAY : PendingEvent::COLLISION_STAY;
            it->second = ev.pair;  // the body of a collider may have changed
        } else {
            // The pair changed kind while touching, so the old kind ends before the new one
            // starts: a solid collider turned into a trigger gives COLLISION_EXIT, then
            // TRIGGER_ENTER.
            if (it != active_.end()) {
                PendingEvent exit;
                exit.type = it->second.trigger ? PendingEvent::TRIGGER_EXIT : PendingEvent::COLLISION_EXIT;
                exit.pair = it->second;
                events_.push_back(std::move(exit));
            }
            ev.type = cur.trigger ? PendingEvent::TRIGGER_ENTER : PendingEvent::COLLISION_ENTER;
            active_[cur.key] = ev.pair;
        }
        events_.push_back(std::move(ev));
    }
    // Keys are gathered first because erasing inside a range-for over active_ would invalidate its
    // iterator. Sorting them hides the map's unspecified order.
    std::vector<uint64_t> gone;
    for (auto& [key, pair] : active_)
        if (!seen.count(key)) gone.push_back(key);
    std::sort(gone.begin(), gone.end());
    for (uint64_t key : gone) {
        PendingEvent exit;
        exit.pair = std::move(active_[key]);
        exit.type = exit.pair.trigger ? PendingEvent::TRIGGER_EXIT : PendingEvent::COLLISION_EXIT;
        active_.erase(key);
        events_.push_back(std::move(exit));
    }
}

// Ends every active pair of one collider outside the normal comparison. Erasing the pair keeps the
// next CollectContacts from reporting a second exit; if the two touch again, that counts as a new
// enter.
void PhysicsWorld::DropPairsOf(const Collider* c) {
    for (auto it = active_.begin(); it != active_.end();) {
        if (it->second.a.get() == c || it->second.b.get() == c) {
            PendingEvent exit;
            exit.pair = std::move(it->second);
            exit.type = exit.pair.trigger ? PendingEvent::TRIGGER_EXIT : PendingEvent::COLLISION_EXIT;
            pendingExits_.push_back(std::move(exit));
            it = active_.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {

// Receivers on a side: the collider's object and the object of its body.
std::vector<ObjectPtr<Component>> ReceiversOf(GameObject* go, Rigidbody* body) {
    // Builds a full list before any receiver is called, so callbacks that add or remove components
    // don't disturb the walk over components().
    std::vector<ObjectPtr<Component>> out;
    auto add = [&out](GameObject* g) {
        if (!g || g->IsDestroyed() || !g->activeInHierarchy()) return;
        for (const auto& c : g->components())
            if (!c->IsDestroyed() && dynamic_cast<IPhysicsReceiver*>(c.get())) out.push_back(c);
    };
    add(go);
    // With the body on the collider's own object, adding it again would deliver each message
    // twice.
    if (body && !body->IsDestroyed() && body->gameObject() != go) add(body->gameObject());
    return out;
}

// Calls fn for each receiver of one side. An earlier callback may have destroyed or deactivated a
// later receiver, so each is checked again just before its call.
template <class Fn> void Deliver(GameObject* go, Rigidbody* body, Fn&& fn) {
    for (auto& c : ReceiversOf(go, body)) {
        if (c->IsDestroyed() || !c->gameObject() || !c->gameObject()->activeInHierarchy()) continue;
        try {
            // The cast succeeds because ReceiversOf admits only components that implement
            // IPhysicsReceiver.
            fn(*dynamic_cast<IPhysicsReceiver*>(c.get()));
        } catch (const std::exception& e) {
            // A std::exception from one receiver is logged, and the remaining receivers still get
            // the message.
            Debug::LogException(e, c.get());
        }
    }
}

}  // namespace

// Delivers everything queued, first to side a and then to side b, each side being told about the
// other's collider.
void PhysicsWorld::Dispatch() {
    // Both queues are emptied into a local list before any callback runs. A callback that leads to
    // DropPairsOf then appends to pendingExits_ without touching this loop, and its exits go out
    // with the next Dispatch.
    std::vector<PendingEvent> events = std::move(pendingExits_);
    pendingExits_.clear();
    // Earlier exits come first, so a collider removed and added again between steps reports its
    // exit before its new enter.
    for (auto& e : events_) events.push_back(std::move(e));
    events_.clear();
    for (PendingEvent& ev : events) {
        ActivePair& p = ev.pair;
        Collider& a = *p.a;
        Collider& b = *p.b;
        switch (ev.type) {
            case PendingEvent::TRIGGER_ENTER:
                Deliver(p.goA.get(), p.bodyA.get(), [&](IPhysicsReceiver& r) { r.OnTriggerEnter(b); });
                Deliver(p.goB.get(), p.bodyB.get(), [&](IPhysicsReceiver& r) { r.OnTriggerEnter(a); });
                break;
            case PendingEvent::TRIGGER_STAY:
                Deliver(p.goA.get(), p.bodyA.get(), [&](IPhysicsReceiver& r) { r.OnTriggerStay(b); });
                Deliver(p.goB.get(), p.bodyB.get(), [&](IPhysicsReceiver& r) { r.OnTriggerStay(a); });
                break;
            case PendingEvent::TRIGGER_EXIT:
                Deliver(p.goA.get(), p.bodyA.get(), [&](IPhysicsReceiver& r) { r.OnTriggerExit(b); });
                Deliver(p.goB.get(), p.bodyB.get(), [&](IPhysicsReceiver& r) { r.OnTriggerExit(a); });
                break;
            // The three collision kinds share this branch, as they need a Collision seen from each
            // side. For exits the contacts are empty.
            default: {
                Collision onA, onB;
                onA.collider = &b;
                onA.rigidbody = p.bodyB.get();
                onA.gameObject = p.goB.get();
                // Velocity of the other side as seen from this one. If a falls at (0, -5, 0) onto
                // a resting b, a receives (0, 5, 0) and b receives (0, -5, 0).
                onA.relativeVelocity = ev.velocityB - ev.velocityA;
                onA.impulse = ev.impulseOnA;
                onA.contacts = ev.contacts;
                onB.collider = &a;
                onB.rigidbody = p.bodyA.get();
                onB.gameObject = p.goA.get();
                onB.relativeVelocity = ev.velocityA - ev.velocityB;
                onB.impulse = -ev.impulseOnA;
                onB.contacts = ev.contacts;
                // The points were stored from a's point of view, so b's copy gets reversed normals
                // and swapped colliders.
                for (ContactPoint& cp : onB.contacts) {
                    cp.normal = -cp.normal;
                    std::swap(cp.thisCollider, cp.otherCollider);
                }
                if (ev.type == PendingEvent::COLLISION_ENTER) {
                    Deliver(p.goA.get(), p.bodyA.get(), [&](IPhysicsReceiver& r) { r.OnCollisionEnter(onA); });
                    Deliver(p.goB.get(), p.bodyB.get(), [&](IPhysicsReceiver& r) { r.OnCollisionEnter(onB); });
                } else if (ev.type == PendingEvent::COLLISION_STAY) {
                    Deliver(p.goA.get(), p.bodyA.get(), [&](IPhysicsReceiver& r) { r.OnCollisionStay(onA); });
                    Deliver(p.goB.get(), p.bodyB.get(), [&](IPhysicsReceiver& r) { r.OnCollisionStay(onB); });
                } else {
                    Deliver(p.goA.get(), p.bodyA.get(), [&](IPhysicsReceiver& r) { r.OnCollisionExit(onA); });
                    Deliver(p.goB.get(), p.bodyB.get(), [&](IPhysicsReceiver& r) { r.OnCollisionExit(onB); });
                }
                break;
            }
        }
    }
}

}  // namespace engine::physics_internal
