// The first-person motor.
#include "framework/camera/camera_motor_first_person.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/time.h"
#include "engine/render/cursor.h"
#include "engine/render/mesh_renderer.h"
#include "framework/characters/animation/character_animator.h"
#include "framework/core/hooks.h"

namespace Orvane::Camera {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// Turns player input into a smoothed first-person view and keeps a record of what it changes on
// the character and the pointer. EnableMotor has to run first: it seeds the angles from the player
// and notes the pointer's lock mode. While enabled, UpdateMotor moves the target angles by input,
// eases the current ones after them and sets the strength of the head bob. GetPosition and
// GetDirection only read that state, so they show the result of the latest update. DisableMotor,
// also reached through OnDestroy, undoes the recorded changes.
ENGINE_DEFINE_TYPE(CameraMotorTypeFirstPerson, "Orvane.Camera.CameraMotorTypeFirstPerson") {}

Characters::PlayerCharacter* CameraMotorTypeFirstPerson::Player() {
    if (Characters::PlayerCharacter* set = player.Get()) return set;
    if (Core::HookPlayer* hook = Core::HookPlayer::Instance())
        if (auto* found = hook->Get<Characters::PlayerCharacter>()) return found;
    return nullptr;
}

void CameraMotorTypeFirstPerson::EnableMotor() {
    if (Characters::PlayerCharacter* p = Player()) {
        const Vector3 euler = p->transform()->eulerAngles();
        // Current and target angles start equal, so the view opens facing the player's way instead
        // of sweeping there from where it was last left.
        targetRotationX = rotationX = euler.y;
        targetRotationY = rotationY = 0;
    }
    rotationXVelocity = rotationYVelocity = 0;
    enabled_ = true;
    lockOnEnable_ = static_cast<int>(engine::Cursor::lockState());
    // Seeded with the real lock state, because OrbitInputReader::Read drops the input of a frame
    // in which it sees this flag differ.
    cursorLock = lockOnEnable_ != static_cast<int>(engine::CursorLockMode::None);
    ApplyModelManipulator(true);
}

void CameraMotorTypeFirstPerson::DisableMotor() {
    enabled_ = false;
    // A script that locked the pointer for the view does not leave it locked after it.
    engine::Cursor::SetLockState(static_cast<engine::CursorLockMode>(lockOnEnable_));
    ApplyModelManipulator(false);
}

void CameraMotorTypeFirstPerson::OnDestroy() {
    // An idle motor has nothing to undo, and disabling it would write its stored lock mode over
    // the pointer's present one.
    if (enabled_) DisableMotor();
}

void CameraMotorTypeFirstPerson::ApplyModelManipulator(bool firstPerson) {
    if (!firstPerson) {
        // Undoing goes by what was recorded, not by modelManipulator or Player(), so it still
        // reaches the right objects if either changed during the view.
        if (Characters::CharacterAnimator* a = hiddenModel_.Get()) a->SetVisibility(true);
        if (Characters::CharacterAnimator* a = stiffened_.Get()) a->SetStiffBody(false);
        for (auto& ref : hidden_)
            if (engine::Renderer* r = ref.Get()) r->SetEnabled(true);
        hiddenModel_ = {};
        stiffened_ = {};
        hidden_.clear();
        return;
    }
    Characters::PlayerCharacter* p = Player();
    if (!p) return;
    Characters::CharacterAnimator* animator = p->GetCharacterAnimator();
    switch (modelManipulator) {
        case ModelManipulator::Hide3DModel:
            // The animated model is a child object that can be switched off; without one, every
            // renderer of the character that shows now is turned off instead.
            if (animator && animator->model() && animator->model() != p->gameObject()) {
                animator->SetVisibility(false);
                hiddenModel_ = engine::Ref<Characters::CharacterAnimator>(animator);
                break;
            }
            for (engine::Renderer* r : p->gameObject()->GetComponentsInChildren<engine::Renderer>()) {
                // Renderers that were already off are not recorded, otherwise the undo would
                // switch them on.
                if (!r->enabled()) continue;
                r->SetEnabled(false);
                hidden_.emplace_back(r);
            }
            break;
        case ModelManipulator::StiffSpineAnimation:
            if (animator) {
                animator->SetStiffBody(true);
                stiffened_ = engine::Ref<Characters::CharacterAnimator>(animator);
            }
            break;
        case ModelManipulator::None: break;
    }
}

void CameraMotorTypeFirstPerson::UpdateMotor() {
    if (!enabled_) return;
    const float dt = engine::Time::deltaTime();
    const Vector2 input = OrbitInputReader::Read(static_cast<int>(rotateInput), sensitivity.GetValue(gameObject()), cursorLock);
    // Yaw wraps at 360: 350 plus 20 becomes 10, and SmoothDampAngle still takes the short way
    // across the seam.
    targetRotationX = Mathf::Repeat(targetRotationX + input.x, 360);
    // maxPitch is the whole vertical range, so 120 allows -60 to 60 degrees.
    targetRotationY = Mathf::Clamp(targetRotationY + input.y, -maxPitch / 2, maxPitch / 2);
    rotationX = Mathf::SmoothDampAngle(rotationX, targetRotationX, rotationXVelocity, smoothRotation, Mathf::Infinity, dt);
    rotationY = Mathf::SmoothDampAngle(rotationY, targetRotationY, rotationYVelocity, smoothRotation, Mathf::Infinity, dt);
    // Each step feeds on the previous angle and velocity, so one NaN or infinity would stay for
    // good; snapping to the target restarts the damping.
    if (!std::isfinite(rotationX) || !std::isfinite(rotationXVelocity)) rotationX = targetRotationX, rotationXVelocity = 0;
    if (!std::isfinite(rotationY) || !std::isfinite(rotationYVelocity)) rotationY = targetRotationY, rotationYVelocity = 0;

    Characters::PlayerCharacter* p = Player();
    float blend = 0;
    if (p) {
        const Vector3 v = p->characterState.forwardSpeed;
        // Vertical speed is left out: (3, -5, 4) counts as 5. With a runSpeed of 4, the bob sets
        // in above 2, on the ground only.
        const float speed = std::sqrt(v.x * v.x + v.z * v.z);
        if (p->IsGrounded() && speed > p->characterLocomotion.runSpeed * 0.5f) blend = 1;
    }
    headbobLerpAmount = Mathf::SmoothDamp(headbobLerpAmount, blend, headbobLerpVelocity, HEADBOB_SMOOTH, Mathf::Infinity, dt);
}

Vector3 CameraMotorTypeFirstPerson::HeadBob() {
    // The negated comparison also rejects a NaN period, which a plain "less than" test would let
    // through to the division.
    if (!Player() || !(std::abs(headbobPeriod) >= 1e-5f) || !std::isfinite(headbobPeriod)) return Vector3::zero;
    // One full swing per headbobPeriod seconds: 0.25 gives four a second. The axes share this
    // sine, so the head moves back and forth along one line.
    const float s = std::sin(engine::Time::time() * 6.28318531f / headbobPeriod);
    return headbobAmount * (s * headbobLerpAmount);
}

Vector3 CameraMotorTypeFirstPerson::GetPosition(CameraController* camera) {
    Characters::PlayerCharacter* p = Player();
    if (!p) return ICameraMotorType::GetPosition(camera);
    const engine::Transform* t = p->transform();
    // Offset and bob turn with the player, but the player's scale does not stretch them.
    return t->position() + t->rotation() * (positionOffset + HeadBob());
}

Vector3 CameraMotorTypeFirstPerson::GetDirection(CameraController*) {
    // Pitch is applied first, then yaw. The other way round, at a yaw of 90 the view would lie
    // along the pitch axis and pitch would no longer move it.
    const Quaternion rotation = Quaternion::AngleAxis(rotationX, Vector3::up) * Quaternion::AngleAxis(rotationY, Vector3::left);
    return rotation * Vector3::forward;
}

}  // namespace Orvane::Camera
