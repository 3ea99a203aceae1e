// The fixed, railway, follow, target and tween motors.
#include "framework/camera/camera_motor_types.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/time.h"

namespace Orvane::Camera {

using Core::OffsetSpace;
using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

// Computes where simple cameras stand and which way they look. The railway and tween motors leave
// their own transform in place and move a child head, which Awake creates and GetPosition reports;
// their own transform is the start of the path. The follow and target motors move their own
// transform instead, and stay put without a usable anchor. UpdateMotor does the moving, so
// directions asked for afterwards are taken from the new place.
ENGINE_DEFINE_TYPE(CameraMotorTypeFixed, "Orvane.Camera.CameraMotorTypeFixed") {}
ENGINE_DEFINE_TYPE(IMotorWithHead, "Orvane.Camera.IMotorWithHead") {}
ENGINE_DEFINE_TYPE(CameraMotorTypeRailway, "Orvane.Camera.CameraMotorTypeRailway") {}
ENGINE_DEFINE_TYPE(CameraMotorTypeFollow, "Orvane.Camera.CameraMotorTypeFollow") {}
ENGINE_DEFINE_TYPE(CameraMotorTypeTarget, "Orvane.Camera.CameraMotorTypeTarget") {}
ENGINE_DEFINE_TYPE(CameraMotorTypeTween, "Orvane.Camera.CameraMotorTypeTween") {}

// ---- fixed ----------------------------------------------------------------------------------

Vector3 CameraMotorTypeFixed::GetDirection(CameraController*) { return lookAt.GetDirection(gameObject(), OffsetSpace::World); }

// ---- motors with a head ---------------------------------------------------------------------

void IMotorWithHead::Awake() {
    // A head that is already set is kept, so no second child is made.
    if (cameraHead) return;
    engine::GameObject* head = engine::GameObject::Create(HEAD_NAME);
    // Parented without keeping its world placement; the zeroed local values then put the head
    // exactly on the motor.
    head->transform()->SetParent(transform(), false);
    head->transform()->SetLocalPosition(Vector3::zero);
    head->transform()->SetLocalRotation(Quaternion::identity);
    cameraHead = engine::Ref<engine::Transform>(head->transform());
}

engine::Transform* IMotorWithHead::Head() { return cameraHead.Get(); }

Vector3 IMotorWithHead::GetPosition(CameraController* camera) {
    engine::Transform* head = Head();
    return head ? head->position() : ICameraMotorType::GetPosition(camera);
}

// ---- railway --------------------------------------------------------------------------------

float CameraMotorTypeRailway::RailFraction(Vector3 point) const {
    if (targetPoints.size() < 2) return 0;
    // Rail points are in the motor's space and `point` is in world space, so the rail is brought
    // into world space before they are compared.
    const Vector3 a = transform()->TransformPoint(targetPoints[0]);
    const Vector3 line = transform()->TransformPoint(targetPoints[1]) - a;
    const float length = line.magnitude();
    // Coinciding points would mean a division by zero below; the negated test catches a NaN length
    // as well.
    if (!(length > 1e-6f)) return 0;
    const Vector3 p = Vector3::Project(point - a, line);
    // The magnitude drops the side, so the sign of the dot product restores it: on a rail 5 long,
    // 2 along gives 0.4 and 1 before the start gives -0.2.
    return Mathf::Sign(Vector3::Dot(p, line)) * p.magnitude() / length;
}

void CameraMotorTypeRailway::UpdateMotor() {
    engine::Transform* head = Head();
    if (!head) return;
    // Clamped here so that the head stops at the ends of its path when the target runs past the
    // rail. A fraction of 0.4 towards an end point 5 away puts it 2 along.
    const float f = Mathf::Clamp01(RailFraction(target.GetPosition(gameObject(), OffsetSpace::World)));
    head->SetPosition(Vector3::Lerp(transform()->position(), transform()->TransformPoint(cameraEndPoint), f));
}

Vector3 CameraMotorTypeRailway::GetDirection(CameraController* camera) {
    engine::Transform* head = Head();
    return head ? lookAt.GetDirection(head->gameObject(), OffsetSpace::World) : ICameraMotorType::GetDirection(camera);
}

// ---- follow ---------------------------------------------------------------------------------

void CameraMotorTypeFollow::UpdateMotor() {
    engine::GameObject* to = anchor.GetGameObject(gameObject());
    if (!to || to == gameObject()) return;
    // The offset is along world axes: the camera does not swing round when the anchor turns,
    // unlike in the target motor.
    transform()->SetPosition(to->transform()->position() + anchorOffset);
    const Vector3 direction = lookAt.GetDirection(gameObject(), OffsetSpace::World);
    // A direction shorter than about 0.001 gives no usable heading, so the last rotation is kept.
    if (direction.sqrMagnitude() > 1e-6f) transform()->SetRotation(Quaternion::LookRotation(direction));
}

Vector3 CameraMotorTypeFollow::GetDirection(CameraController*) {
    return lookAt.GetDirection(gameObject(), OffsetSpace::World);
}

// ---- target ---------------------------------------------------------------------------------

void CameraMotorTypeTarget::UpdateMotor() {
    engine::GameObject* to = anchor.GetGameObject(gameObject());
    if (!to || to == gameObject()) return;
    engine::Transform* t = transform();
    // This offset turns with the anchor, so it stays at the same place on its body.
    const Vector3 a = to->transform()->position() + to->transform()->rotation() * anchorOffset;
    const Vector3 aim = target.GetPosition(gameObject(), OffsetSpace::World);
    t->SetPosition(a);
    // Aimed from the anchor point before stepping back and aside, so that right() is square to the
    // line from anchor to aim. With the anchor at the origin, the aim at (0, 0, 10), a distance of
    // 3 and an offset of 0.5, the camera ends at (0.5, 0, -3), still looking parallel to that
    // line.
    t->LookAt(aim);
    t->SetPosition(a + (a - aim).normalized() * anchorDistance);
    t->SetPosition(t->position() + t->right() * horizontalOffset);
}

// ---- tween ----------------------------------------------------------------------------------

float CameraMotorTypeTween::Progress() const {
    if (!(duration > 0)) return 1;
    // Not clamped here: 1 second into a move of 2 gives 0.5, 3 seconds give 1.5, and UpdateMotor
    // passes that on as it is.
    return (engine::Time::time() - beginTime) / duration;
}

// Each enabling restarts the move from the beginning.
void CameraMotorTypeTween::EnableMotor() { beginTime = engine::Time::time(); }

void CameraMotorTypeTween::UpdateMotor() {
    engine::Transform* head = Head();
    if (!head) return;
    const float t = Progress();
    // Both ends are worked out anew every frame, so the path goes along if the motor itself is
    // moved or turned.
    const Vector3 from = transform()->position();
    const Vector3 to = transform()->TransformPoint(cameraEndPoint);
    head->SetPosition(Vector3(Core::Easing::GetEase(easing, from.x, to.x, t), Core::Easing::GetEase(easing, from.y, to.y, t),
                              Core::Easing::GetEase(easing, from.z, to.z, t)));
}

Vector3 CameraMotorTypeTween::GetDirection(CameraController* camera) {
    engine::Transform* head = Head();
    return head ? lookAt.GetDirection(head->gameObject(), OffsetSpace::World) : ICameraMotorType::GetDirection(camera);
}

}  // namespace Orvane::Camera
