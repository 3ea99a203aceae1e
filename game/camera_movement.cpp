// CameraMovement: the touch and mouse controls of the level camera.
#include "game/camera_movement.h"

#include <cmath>

#include "engine/core/math/mathf.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/screen.h"

using engine::Input;
using engine::Mathf;
using engine::Touch;
using engine::Vector2;
using engine::Vector3;

// Each frame Update polls the input and moves a chain of objects: the rig pans, the rotor turns,
// the tilter pitches and the camera slides in depth. The touch and mouse handlers share Drag,
// SetTilt and TurnRotor but keep separate pan anchors and tilt angles. Gestures that span frames
// rest on the scan flags, which make the next frame record a fresh starting point instead of
// moving. Start must run before the first touch tilt, because it seeds rotX from the scene.
ENGINE_DEFINE_TYPE(CameraMovement, "CameraMovement") {
    type.Method("MobileCameraDrag", &CameraMovement::MobileCameraDrag);
    type.Method("MobileCameraZoom", &CameraMovement::MobileCameraZoom);
    type.Method("MobileCameraTilt", &CameraMovement::MobileCameraTilt);
    type.Method("MobileCameraRotate", &CameraMovement::MobileCameraRotate);
    type.Method("EditorCameraDrag", &CameraMovement::EditorCameraDrag);
    type.Method("EditorCameraZoom", &CameraMovement::EditorCameraZoom);
    type.Method("EditorCameraTilt", &CameraMovement::EditorCameraTilt);
    type.Method("EditorCameraRotate", &CameraMovement::EditorCameraRotate);
}

float CameraMovement::Normalized(float pixels) {
    const int height = engine::Screen::height();
    // A 20-pixel move on a 2160-pixel-high screen counts as 10. A height of zero leaves the
    // distance unscaled and avoids the division.
    return height > 0 ? pixels / static_cast<float>(height) * REFERENCE_SCREEN_HEIGHT : pixels;
}

void CameraMovement::Start() {
    // Any angle with the tilter's pitch equal to -rotX will do; the signed pitch keeps the
    // clamp range of the tilt meaningful.
    if (engine::GameObject* t = tilter.Get()) {
        float pitch = t->transform()->localEulerAngles().x;
        // Angles above 180 become negative: 330 turns into -30 and gives rotX 30, while a pitch of
        // 60 gives rotX -60.
        if (pitch > 180) pitch -= 360;
        rotX = -pitch;
    }
}

void CameraMovement::Update() {
    if (mobileMovement) {
        MobileCameraDrag();
        MobileCameraZoom();
        MobileCameraTilt();
        MobileCameraRotate();
    }
    // The mouse waits while a finger is down: the first finger also drives the mouse.
    if (Input::touchCount() == 0) {
        EditorCameraDrag();
        EditorCameraZoom();
        EditorCameraTilt();
        EditorCameraRotate();
    }
}

// ---- helpers ------------------------------------------------------------------------------

bool CameraMovement::Drag(Vector2 screenPoint, bool& scan, Vector3& anchor, float speed) {
    engine::Camera* camera = cam.Get();
    if (!camera) return false;
    const engine::Ray ray = camera->ScreenPointToRay(Vector3(screenPoint));
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit, Mathf::Infinity, terrainLayer)) return false;
    // The first hit of a gesture becomes the anchor, so d is zero and that frame does not move the
    // rig. A ray that misses returns earlier and leaves the flag set for the next frame.
    if (scan) {
        anchor = hit.point;
        scan = false;
    }
    // The anchor stays where the pan began: the farther the finger is from it, the faster.
    Vector3 d = hit.point - anchor;
    // Height differences of the terrain must not lift the rig.
    d.y = 0;
    engine::Transform* rig = transform();
    rig->Translate(-d * (smoot * speed), engine::Space::Self);
    const Vector3 p = rig->position();
    // The Y limits bound the world z, and the height is put back to 0 on each pan step. With both
    // limits of an axis at 0 the rig is pinned there.
    rig->SetPosition({Mathf::Clamp(p.x, minXpos, maxXpos), 0, Mathf::Clamp(p.z, minYpos, maxYpos)});
    return true;
}

void CameraMovement::SetTilt(float rot) {
    // This sets an absolute pitch, so rot -60 gives 60 degrees, and it zeroes the tilter's other
    // two local angles.
    if (engine::GameObject* t = tilter.Get()) t->transform()->SetLocalEulerAngles({-rot, 0, 0});
}

void CameraMovement::TurnRotor(float degrees) {
    if (engine::GameObject* r = rotor.Get()) r->transform()->Rotate(Vector3(0, degrees, 0), engine::Space::Self);
}

// ---- touch --------------------------------------------------------------------------------

void CameraMovement::MobileCameraDrag() {
    const int touches = Input::touchCount();
    if (touches == 1) {
        Drag(Input::GetTouch(0).position, scanOldRay, oldRayPos, mobileMoveSpeed);
    } else if (touches >= 2) {
        // Re-arming here makes the pan start from a new anchor when one of the two fingers lifts;
        // the old anchor would make the rig jump.
        scanOldRay = true;
    } else {
        scanOldRay = true;
        oldRayPos = Vector3::zero;
    }
}

void CameraMovement::MobileCameraZoom() {
    if (Input::touchCount() < 2) return;
    engine::Camera* camera = cam.Get();
    if (!camera) return;
    const Touch a = Input::GetTouch(0);
    const Touch b = Input::GetTouch(1);
    const Vector2 aBefore = a.position - a.deltaPosition;
    const Vector2 bBefore = b.position - b.deltaPosition;
    const float change = (aBefore - bBefore).magnitude() - (a.position - b.position).magnitude();
    auto steady = [this](float dy) { return dy > -maxMovementY && dy < maxMovementY; };
    // Both thresholds compare raw pixels; the scaling to the reference height comes after this
    // test.
    if (!(std::fabs(change) > minMovement && (steady(a.deltaPosition.y) || steady(b.deltaPosition.y)))) return;
    engine::Transform* t = camera->transform();
    // Fingers closing (a positive change) move the camera back.
    t->Translate(Vector3(0, 0, -(Normalized(change) * smoot * mobileZoomSpeed)), engine::Space::Self);
    // The clamp works on negative depth: zoom limits 30 and 100 keep z between -100 and -30. It
    // also recentres x and y.
    t->SetLocalPosition({0, 0, Mathf::Clamp(t->localPosition().z, -maxZoom, -minZoom)});
}

void CameraMovement::MobileCameraTilt() {
    if (Input::touchCount() < 2) {
        scanOld = true;
        return;
    }
    const Touch a = Input::GetTouch(0);
    const Touch b = Input::GetTouch(1);
    const bool up = a.deltaPosition.y > 0 && b.deltaPosition.y > 0;
    const bool down = a.deltaPosition.y < 0 && b.deltaPosition.y < 0;
    // Fingers moving in opposite vertical directions, or one at rest, are left to the rotation.
    if (!up && !down) return;
    const Vector2 mid = (a.position + b.position) * 0.5f;
    if (scanOld) {
        oldMidPoint = mid;
        scanOld = false;
    }
    const float dy = (mid - oldMidPoint).y;
    oldMidPoint = mid;
    // With the default factors, 10 reference pixels upwards add 10 * 0.04 * 4 = 1.6 to rotX, which
    // lowers the pitch by 1.6 degrees.
    rotX += Normalized(dy) * smoot * mobileTiltSpeed;
    rotX = Mathf::Clamp(rotX, -maxRot, -minRot);
    SetTilt(rotX);
}

void CameraMovement::MobileCameraRotate() {
    if (Input::touchCount() < 2) return;
    const Touch a = Input::GetTouch(0);
    const Touch b = Input::GetTouch(1);
    if (a.position.x == b.position.x) return;  // no left and right finger
    const Touch& left = a.position.x < b.position.x ? a : b;
    const Touch& right = a.position.x < b.position.x ? b : a;
    const float l = left.deltaPosition.y;
    const float r = right.deltaPosition.y;
    const float amount = Normalized(std::fabs(l) + std::fabs(r)) * smoot * mobileRotSpeed;
    // Left finger up 5 and right finger down 3 give 8 * 0.04 * 2.4 = 0.768 degrees, applied
    // negatively. Two fingers moving the same way match neither branch.
    if (l >= 0 && r <= 0) TurnRotor(-amount);
    else if (l <= 0 && r >= 0) TurnRotor(amount);
}

// ---- mouse --------------------------------------------------------------------------------

void CameraMovement::EditorCameraDrag() {
    if (Input::GetMouseButton(0)) {
        const Vector3 mouse = Input::mousePosition();
        Drag({mouse.x, mouse.y}, editorScanOldRay, editorOldRayPos, editorMoveSpeed);
    } else {
        editorScanOldRay = true;
        editorOldRayPos = Vector3::zero;
    }
}

void CameraMovement::EditorCameraZoom() {
    engine::Camera* camera = cam.Get();
    if (!camera) return;
    const float wheel = Input::GetAxis("Mouse ScrollWheel");
    engine::Transform* t = camera->transform();
    const float z = t->localPosition().z;
    // The wheel's sign picks the direction; its size does not matter, as the step is fixed.
    if (wheel < 0 && z > -maxZoom) t->Translate(Vector3(0, 0, -editorZoomSpeed), engine::Space::Self);
    else if (wheel > 0 && z < -minZoom) t->Translate(Vector3(0, 0, editorZoomSpeed), engine::Space::Self);
}

void CameraMovement::EditorCameraTilt() {
    if (!Input::GetMouseButton(1)) return;
    mRotY += Input::GetAxis("Mouse Y") * smoot * editorTiltSpeed * 100;
    // The mouse keeps its own angle here, apart from rotX, within the same limits.
    mRotY = Mathf::Clamp(mRotY, -maxRot, -minRot);
    SetTilt(mRotY);
}

void CameraMovement::EditorCameraRotate() {
    if (!Input::GetMouseButton(1)) return;
    // With default factors, two frames of 0.1 make the sum 0.1 and then 0.2, so the rotor turns
    // 1.6 and then 3.2 degrees.
    mRotX += Input::GetAxis("Mouse X");
    // The accumulated value, every frame the button is held: the longer the drag, the faster.
    TurnRotor(mRotX * smoot * editorRotSpeed * 100);
}
