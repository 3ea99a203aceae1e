// Angle followers of the model's extra rotation.
#include "framework/characters/animation/character_animator_rotation.h"

#include "engine/core/math/mathf.h"
#include "engine/core/time.h"

namespace Orvane::Characters {

using engine::Quaternion;

// Eases three independent angles toward their targets and combines them into one rotation. The
// setters only store a target and the time it was set; Update moves the values, while the two
// getters read them without moving anything.
float CharacterAnimatorRotation::AnimFloat::Update(float now) {
    // The blend starts from the current value, not from where the turn began. For a turn from 0 to
    // 90, an update 0.05 seconds after Set gives 45, and one at 0.1 seconds gives 90.
    value = engine::Mathf::LerpAngle(value, target, (now - time) / ROTATION_SMOOTH);
    return value;
}

void CharacterAnimatorRotation::SetPitch(float angle) { x.Set(angle, engine::Time::time()); }
void CharacterAnimatorRotation::SetYaw(float angle) { y.Set(angle, engine::Time::time()); }
void CharacterAnimatorRotation::SetRoll(float angle) { z.Set(angle, engine::Time::time()); }

void CharacterAnimatorRotation::SetQuaternion(Quaternion rotation) {
    const engine::Vector3 e = rotation.eulerAngles();
    SetPitch(e.x);
    SetYaw(e.y);
    SetRoll(e.z);
}

Quaternion CharacterAnimatorRotation::Update() {
    const float now = engine::Time::time();
    return Quaternion::Euler(x.Update(now), y.Update(now), z.Update(now));
}

Quaternion CharacterAnimatorRotation::GetCurrentRotation() const {
    return Quaternion::Euler(x.value, y.value, z.value);
}
Quaternion CharacterAnimatorRotation::GetTargetRotation() const {
    return Quaternion::Euler(x.target, y.target, z.target);
}

}  // namespace Orvane::Characters
