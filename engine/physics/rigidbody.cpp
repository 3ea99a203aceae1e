// Rigidbody: registration with the world and the calls that read or push the Bullet body.
#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/physics_world.h"

namespace engine {

using physics_internal::BodyState;
using physics_internal::FromBt;
using physics_internal::PhysicsWorld;
using physics_internal::ToBt;

// Forwards the component's calls to the Bullet body that the physics world keeps for it in state_.
// OnEnable registers the component with the world, and OnDisable or the destructor removes it.
// Most calls that change the body first go through Ready, so edits to the component's fields take
// effect before the body is used. Without a state, position and rotation calls fall back to the
// transform, while velocities read as zero and forces do nothing.
ENGINE_DEFINE_TYPE(Rigidbody, "Rigidbody") {
    type.Method("WakeUp", &Rigidbody::WakeUp);
    type.Method("Sleep", &Rigidbody::Sleep);
}

namespace {

// The body with this frame's field changes applied; none while the component is not in a world.
btRigidBody* Ready(BodyState* s) {
    if (!s) return nullptr;
    s->world->ApplyBodyFields(*s);
    return s->body.get();
}

// World inertia tensor (the inverse of Bullet's inverse, axis by axis for frozen axes).
btVector3 TimesInertia(const btRigidBody& body, const btVector3& v) {
    const btVector3& inv = body.getInvInertiaDiagLocal();
    btMatrix3x3 r = body.getWorldTransform().getBasis();
    btVector3 local = r.transpose() * v;
    for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
    return r * local;
}

}  // namespace

// Covers a component destroyed while still registered, so the world is not left with a pointer to
// it.
Rigidbody::~Rigidbody() {
    if (state_ && state_->world) state_->world->RemoveBody(this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddBody(this);
}

void Rigidbody::OnDisable() {
    if (state_ && state_->world) state_->world->RemoveBody(this);
}

// Reads the body as it stands, without applying pending field changes.
Vector3 Rigidbody::velocity() const { return state_ ? FromBt(state_->body->getLinearVelocity()) : Vector3{}; }

void Rigidbody::SetVelocity(Vector3 value) {
    btRigidBody* body = Ready(state_);
    if (!body || state_->kinematic) return;
    // Bullet stores the velocity as given, so the per-axis factor is applied here. With a factor
    // of (1, 0, 1), a value of (3, 4, 5) becomes (3, 0, 5).
    body->setLinearVelocity(ToBt(value) * body->getLinearFactor());
    // Bullet does not wake a body when its velocity is set, and a sleeping one would not move.
    // Setting zero leaves a sleeper asleep.
    if (value != Vector3::zero) body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return state_ ? FromBt(state_->body->getAngularVelocity()) : Vector3{}; }

void Rigidbody::SetAngularVelocity(Vector3 value) {
    btRigidBody* body = Ready(state_);
    if (!body || state_->kinematic) return;
    body->setAngularVelocity(ToBt(value) * body->getAngularFactor());
    if (value != Vector3::zero) body->activate(true);
}

// While registered, the answer comes from the Bullet body, not from the transform.
Vector3 Rigidbody::position() const {
    if (!state_) return transform() ? transform()->position() : Vector3{};
    return FromBt(state_->body->getWorldTransform().getOrigin());
}

Quaternion Rigidbody::rotation() const {
    if (!state_) return transform() ? transform()->rotation() : Quaternion::identity;
    return FromBt(state_->body->getWorldTransform().getRotation());
}

void Rigidbody::SetPosition(Vector3 value) {
    if (!Ready(state_)) {
        if (transform()) transform()->SetPosition(value);
        return;
    }
    // Passes the body's current rotation along, so only the position changes.
    state_->world->TeleportBody(*state_, value, rotation());
}

void Rigidbody::SetRotation(Quaternion value) {
    if (!Ready(state_)) {
        if (transform()) transform()->SetRotation(value);
        return;
    }
    state_->world->TeleportBody(*state_, position(), value);
}

// Only records the target while registered; the body does not move in this call, and a second call
// before the target is used replaces the first. Without a state the transform is moved at once.
void Rigidbody::MovePosition(Vector3 target) {
    if (!state_) {
        if (transform()) transform()->SetPosition(target);
        return;
    }
    state_->hasMovePosition = true;
    state_->movePosition = target;
}

void Rigidbody::MoveRotation(Quaternion target) {
    if (!state_) {
        if (transform()) transform()->SetRotation(target);
        return;
    }
    state_->hasMoveRotation = true;
    state_->moveRotation = target;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    btRigidBody* body = Ready(state_);
    if (!body || state_->kinematic || force == Vector3::zero) return;
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: body->applyCentralForce(f); break;
        // Bullet divides forces by mass, so multiplying first cancels it: with mass 2, an
        // acceleration of 10 is applied as a force of 20. The lower limit keeps the factor
        // positive for a zero or negative mass.
        case ForceMode::Acceleration: body->applyCentralForce(f * std::max(mass, 1e-7f)); break;
        case ForceMode::Impulse: body->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange:
            // Writes the velocity directly, so the linear factor must be applied by hand; Bullet's
            // force and impulse calls apply it themselves.
            body->setLinearVelocity(body->getLinearVelocity() + f * body->getLinearFactor());
            break;
    }
    body->activate(true);
}

// Turns the vector from the body's local axes to world axes, which AddForce expects.
void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* body = Ready(state_);
    if (!body || state_->kinematic || torque == Vector3::zero) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: body->applyTorque(t); break;
        // Bullet multiplies torque by the inverse inertia, so the wanted angular acceleration is
        // multiplied by the inertia first. The angular factor goes in before that, to drop locked
        // axes from the request.
        case ForceMode::Acceleration: body->applyTorque(TimesInertia(*body, t * body->getAngularFactor())); break;
        case ForceMode::Impulse: body->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
            break;
    }
    body->activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 point, ForceMode mode) {
    btRigidBody* body = Ready(state_);
    if (!body || state_->kinematic || force == Vector3::zero) return;
    btVector3 f = ToBt(force);
    // Bullet takes the point as an offset from the centre of mass in world axes. A force whose
    // line misses the centre also adds spin.
    btVector3 rel = ToBt(point) - body->getCenterOfMassPosition();
    float m = std::max(mass, 1e-7f);
    switch (mode) {
        case ForceMode::Force: body->applyForce(f, rel); break;
        case ForceMode::Acceleration: body->applyForce(f * m, rel); break;
        case ForceMode::Impulse: body->applyImpulse(f, rel); break;
        // The linear velocity changes by f whatever the mass, but the spin still depends on the
        // body's inertia.
        case ForceMode::VelocityChange: body->applyImpulse(f * m, rel); break;
    }
    body->activate(true);
}

// Pushes through the body's position, so it adds no spin. A radius of 0 or less means no range
// limit and no falloff.
void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    btRigidBody* body = Ready(state_);
    if (!body || state_->kinematic) return;
    Vector3 com = position();
    // Distance to the nearest of the body's colliders; to its centre when it has none.
    float distance = (com - explosionPosition).magnitude();
    if (!state_->children.empty() || !state_->triggers.empty()) {
        distance = Mathf::Infinity;
        // Solid and trigger colliders both count, so a large body is in range as soon as its
        // nearest surface is.
        for (auto* list : {&state_->children, &state_->triggers})
            for (auto* c : *list)
                distance =
                    std::min(distance, (c->collider->ClosestPoint(explosionPosition) - explosionPosition).magnitude());
    }
    if (explosionRadius > 0 && distance > explosionRadius) return;
    // Lowering the source tilts the push upwards. The distance above still uses the real explosion
    // position, so the modifier changes direction but not strength.
    Vector3 from = explosionPosition - Vector3::up * upwardsModifier;
    Vector3 dir = (com - from).normalized();
    // With the body exactly at the lowered source there is no direction to normalize, so it is
    // pushed straight up.
    if (dir == Vector3::zero) dir = Vector3::up;
    // Falls off linearly: with force 100, radius 10 and distance 4, the strength is 60; at the
    // edge it is 0.
    float strength = explosionRadius > 0 ? explosionForce * (1.0f - distance / explosionRadius) : explosionForce;
    AddForce(dir * strength, mode);
}

// Includes the part that comes from rotation, so points away from the centre of a spinning body
// differ from velocity().
Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    if (!state_) return {};
    const btRigidBody& body = *state_->body;
    return FromBt(body.getVelocityInLocalPoint(ToBt(worldPoint) - body.getCenterOfMassPosition()));
}

bool Rigidbody::IsSleeping() const { return state_ && state_->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
    if (btRigidBody* body = Ready(state_)) body->activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody* body = Ready(state_);
    if (!body) return;
    // Velocities are cleared first so that the body does not resume its old motion when woken.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->forceActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
