// ConfigurableJoint registration; the constraint itself is made by the world.
#include "engine/physics/configurable_joint.h"

#include "engine/physics/internal/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using physics_internal::PhysicsWorld;

ENGINE_DEFINE_TYPE(ConfigurableJoint, "ConfigurableJoint") {}

// Covers a joint released while still registered. If no world exists any more, there is nothing to
// remove it from.
ConfigurableJoint::~ConfigurableJoint() {
    if (state_)
        if (PhysicsWorld* w = PhysicsWorld::Existing()) w->RemoveJoint(this);
}

void ConfigurableJoint::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddJoint(this);
}

void ConfigurableJoint::OnDisable() {
    if (state_)
        if (PhysicsWorld* w = PhysicsWorld::Existing()) w->RemoveJoint(this);
}

// A registered joint can have a state but no constraint, so both are tested.
bool ConfigurableJoint::isConnected() const { return state_ && state_->constraint != nullptr; }

}  // namespace engine
