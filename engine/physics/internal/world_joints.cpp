// Joints of the Bullet world: a ConfigurableJoint becomes a six-degree-of-freedom constraint
// once both of its bodies are in the world, and is remade when its fields change.
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cstring>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/internal/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics_internal {

namespace {

// Fingerprint of the fields a constraint is built from.
uint64_t Signature(const ConfigurableJoint& j, const Rigidbody* connected) {
    // Hashes the raw bytes in a fixed order. Any field that BuildJoints starts to use must be
    // mixed in here too, or changing it will not remake the constraint. Body poses are left out,
    // so movement alone never causes a rebuild.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    auto f = [&mix](float v) { mix(&v, sizeof v); };
    auto v3 = [&f](Vector3 v) {
        f(v.x);
        f(v.y);
        f(v.z);
    };
    auto e = [&mix](ConfigurableJointMotion m) {
        int v = static_cast<int>(m);
        mix(&v, sizeof v);
    };
    // The connected body counts by address, null meaning the world, so connecting another body
    // changes the hash.
    mix(&connected, sizeof connected);
    v3(j.anchor);
    v3(j.axis);
    v3(j.secondaryAxis);
    e(j.xMotion);
    e(j.yMotion);
    e(j.zMotion);
    e(j.angularXMotion);
    e(j.angularYMotion);
    e(j.angularZMotion);
    f(j.linearLimit.limit);
    f(j.lowAngularXLimit.limit);
    f(j.highAngularXLimit.limit);
    f(j.angularYLimit.limit);
    f(j.angularZLimit.limit);
    f(j.linearLimit.bounciness);
    f(j.lowAngularXLimit.bounciness);
    f(j.angularYLimit.bounciness);
    f(j.angularZLimit.bounciness);
    bool collide = j.enableCollision;
    mix(&collide, sizeof collide);
    f(j.breakForce);
    f(j.breakTorque);
    return h;
}

// Turns a motion mode into a Bullet limit pair. Limits given in the wrong order are sorted, since
// lower above upper would free the axis: 30 and -20 become -20 to 30.
void Range(ConfigurableJointMotion m, float lo, float hi, float& outLo, float& outHi) {
    switch (m) {
        case ConfigurableJointMotion::Locked: outLo = outHi = 0; break;
        case ConfigurableJointMotion::Limited:
            outLo = std::min(lo, hi);
            outHi = std::max(lo, hi);
            break;
        case ConfigurableJointMotion::Free:
            outLo = 1;
            outHi = -1;
            break;  // lower above upper: free
    }
}

}  // namespace

// A joint that already has a state is ignored. The joint is listed before building, so if its
// bodies are not in the world yet it simply waits for a later BuildJoints. Its raw state_ pointer
// stays valid as joints_ grows because each state is allocated separately.
void PhysicsWorld::AddJoint(ConfigurableJoint* j) {
    if (!j || j->state_) return;
    auto s = std::make_unique<JointState>();
    s->joint = j;
    j->state_ = s.get();
    joints_.push_back(std::move(s));
    BuildJoints();
}

void PhysicsWorld::RemoveJoint(ConfigurableJoint* j) {
    auto it = std::find_if(joints_.begin(), joints_.end(), [j](const auto& s) { return s->joint == j; });
    if (it == joints_.end()) return;
    DestroyJoint(**it);
    j->state_ = nullptr;
    joints_.erase(it);
}

// The world keeps a raw pointer to the constraint, so it must be taken out before it is freed.
// Also works on a joint that was never built.
void PhysicsWorld::DestroyJoint(JointState& j) {
    if (j.constraint) world_->removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.a = j.b = nullptr;
}

// Goes over all joints and builds those with no constraint or with changed fields, so it can be
// called repeatedly at little cost.
void PhysicsWorld::BuildJoints() {
    for (auto& owned : joints_) {
        JointState& s = *owned;
        ConfigurableJoint& j = *s.joint;
        if (j.broken_) continue;
        Rigidbody* rbA = j.GetComponent<Rigidbody>();
        Rigidbody* rbB = j.connectedBody.Get();
        uint64_t signature = Signature(j, rbB);
        if (s.constraint && signature == s.signature) continue;
        // The outdated constraint goes before the bodies are looked up. If one is missing, the
        // joint stays without a constraint and is tried again on the next call.
        DestroyJoint(s);
        auto ia = rbA ? bodies_.find(rbA) : bodies_.end();
        if (ia == bodies_.end()) continue;
        BodyState* a = ia->second.get();
        BodyState* b = nullptr;
        if (rbB) {
            auto ib = bodies_.find(rbB);
            // A joint connected to its own body is not built.
            if (ib == bodies_.end() || ib->second.get() == a) continue;
            b = ib->second.get();
        }
        ApplyBodyFields(*a);
        if (b) ApplyBodyFields(*b);

        Transform* t = j.transform();
        // Builds an orthonormal joint frame in world space. The main axis is kept as given, and a
        // zero axis falls back to the transform's right.
        Vector3 x = t->TransformDirection(j.axis).normalized();
        if (x == Vector3::zero) x = t->right();
        // Only the part of the secondary axis perpendicular to x is used: x (1, 0, 0) with
        // secondary (1, 1, 0) gives y (0, 1, 0).
        Vector3 y = Vector3::ProjectOnPlane(t->TransformDirection(j.secondaryAxis), x).normalized();
        if (y == Vector3::zero) {
            // The secondary axis was zero or parallel to x, so another direction is projected
            // instead. Up would fail in the same way for a nearly vertical x, hence the switch to
            // right.
            Vector3 other = std::fabs(x.y) < 0.9f ? Vector3::up : Vector3::right;
            y = Vector3::ProjectOnPlane(other, x).normalized();
        }
        Vector3 z = Vector3::Cross(x, y);
        // btMatrix3x3 takes its values row by row, which makes x, y and z the columns.
        btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        btTransform frame(basis, ToBt(t->TransformPoint(j.anchor)));
        // The same world frame is expressed in each body's space, so the pose at build time
        // becomes the joint's zero position and limits are measured from there.
        btTransform inA = a->body->getWorldTransform().inverse() * frame;

        std::unique_ptr<btGeneric6DofSpring2Constraint> c;
        if (b) {
            btTransform inB = b->body->getWorldTransform().inverse() * frame;
            c = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, *b->body, inA, inB);
        } else {
            c = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, inA);
        }
        float lo = 0, hi = 0;
        float L = std::fabs(j.linearLimit.limit);
        btVector3 linLo, linHi, angLo, angHi;
        Range(j.xMotion, -L, L, lo, hi);
        linLo.setX(lo);
        linHi.setX(hi);
        Range(j.yMotion, -L, L, lo, hi);
        linLo.setY(lo);
        linHi.setY(hi);
        Range(j.zMotion, -L, L, lo, hi);
        linLo.setZ(lo);
        linHi.setZ(hi);
        // Only this axis has separate low and high limits; -20 and 70 degrees become about -0.35
        // and 1.22 radians. The other two angular axes are symmetric.
        Range(j.angularXMotion, j.lowAngularXLimit.limit * Mathf::Deg2Rad, j.highAngularXLimit.limit * Mathf::Deg2Rad,
              lo, hi);
        angLo.setX(lo);
        angHi.setX(hi);
        // The middle angle of Bullet's default XYZ order is unambiguous only within 90 degrees
        // either way, so a limit of 120 is cut to 89.
        float ay = std::min(std::fabs(j.angularYLimit.limit), 89.0f) * Mathf::Deg2Rad;
        Range(j.angularYMotion, -ay, ay, lo, hi);
        angLo.setY(lo);
        angHi.setY(hi);
        float az = std::fabs(j.angularZLimit.limit) * Mathf::Deg2Rad;
        Range(j.angularZMotion, -az, az, lo, hi);
        angLo.setZ(lo);
        angHi.setZ(hi);
        c->setLinearLowerLimit(linLo);
        c->setLinearUpperLimit(linHi);
        c->setAngularLowerLimit(angLo);
        c->setAngularUpperLimit(angHi);
        // Bullet numbers the linear axes 0 to 2 and the angular ones 3 to 5.
        for (int i = 0; i < 6; ++i) {
            // Stiff limits: the default error reduction lets a swinging ragdoll stretch.
            c->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, i);
            c->setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, i);
        }
        for (int i = 0; i < 3; ++i) c->setBounce(i, std::clamp(j.linearLimit.bounciness, 0.0f, 1.0f));
        c->setBounce(3, std::clamp(j.lowAngularXLimit.bounciness, 0.0f, 1.0f));
        c->setBounce(4, std::clamp(j.angularYLimit.bounciness, 0.0f, 1.0f));
        c->setBounce(5, std::clamp(j.angularZLimit.bounciness, 0.0f, 1.0f));
        // Bullet has one breaking threshold per constraint, so the smaller of force and torque
        // decides. It is an impulse, hence the step time: 500 with a step of 0.02 gives 10. An
        // infinite value leaves Bullet's default threshold in place.
        float breakAt = std::min(j.breakForce, j.breakTorque);
        if (std::isfinite(breakAt)) c->setBreakingImpulseThreshold(std::max(0.0f, breakAt) * Time::fixedDeltaTime());
        // The second argument turns off collisions between the two linked bodies.
        world_->addConstraint(c.get(), !j.enableCollision);
        // A sleeping body would not react to the new constraint until something else woke it.
        a->body->activate(true);
        if (b) b->body->activate(true);
        s.constraint = std::move(c);
        s.a = a;
        s.b = b;
        s.signature = signature;
    }
}

// Bullet disables a constraint whose impulse passes its threshold, and that is how a break is
// noticed here.
void PhysicsWorld::CheckBrokenJoints() {
    for (auto& owned : joints_) {
        JointState& s = *owned;
        if (!s.constraint || s.constraint->isEnabled()) continue;
        ConfigurableJoint* j = s.joint;
        DestroyJoint(s);
        s.signature = 0;
        // Keeps BuildJoints from making the constraint anew while the joint is still listed in
        // joints_.
        j->broken_ = true;
        Object::Destroy(j);
    }
}

}  // namespace engine::physics_internal
