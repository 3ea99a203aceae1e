// The touch camera of the levels: a rig moved over the ground (this object), a rotor turned
// about the vertical axis, a tilter pitched, and the camera at the end of the chain moved along
// its local depth to zoom. One finger pans, two fingers pinch, tilt and rotate; the mouse does
// the same while no finger is on the screen.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/input/touch.h"
#include "engine/render/camera.h"

class CameraMovement : public engine::Behaviour {
    ENGINE_OBJECT(CameraMovement, engine::Behaviour)
public:
    // Finger distances count as on a screen of this height.
    static constexpr float REFERENCE_SCREEN_HEIGHT = 1080;

    engine::Ref<engine::Camera> cam;  // local position (0, 0, -zoom)
    engine::Ref<engine::GameObject> rotor;
    engine::Ref<engine::GameObject> tilter;

    bool mobileMovement = true;
    bool editorMovement = true;  // kept for scenes; the mouse controls always run
    float smoot = 0.04f;  // common factor of every movement

    float mobileMoveSpeed = 7;
    float editorMoveSpeed = 7;
    int terrainLayer = 0;  // layer mask a pan ray may hit
    float minXpos = 0;
    float maxXpos = 0;
    float minYpos = 0;  // limits of the rig's z
    float maxYpos = 0;
    bool scanOldRay = true;
    bool editorScanOldRay = true;
    engine::Vector3 oldRayPos;
    engine::Vector3 editorOldRayPos;

    float mobileRotSpeed = 2.4f;
    float editorRotSpeed = 4;
    float mRotX = 0;
    float mRotY = 0;

    float mobileZoomSpeed = 1.3f;
    float editorZoomSpeed = 4;
    float minZoom = 30;
    float maxZoom = 100;
    float minMovement = 0;  // pinch changes at or below this are ignored
    float maxMovementY = 1000;  // a pinch counts while a finger moves vertically by less than this

    float mobileTiltSpeed = 4;
    float editorTiltSpeed = 1;
    float minRot = 30;
    float maxRot = 90;
    float rotX = 0;  // the tilter's pitch is -rotX; set from the tilter before the first frame
    engine::Vector2 oldMidPoint;
    bool scanOld = true;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("cam", cam);
        v("rotor", rotor);
        v("tilter", tilter);
        v("mobileMovement", mobileMovement);
        v("editorMovement", editorMovement);
        v("smoot", smoot);
        v("mobileMoveSpeed", mobileMoveSpeed);
        v("editorMoveSpeed", editorMoveSpeed);
        v("terrainLayer", terrainLayer);
        v("minXpos", minXpos);
        v("maxXpos", maxXpos);
        v("minYpos", minYpos);
        v("maxYpos", maxYpos);
        v("scanOldRay", scanOldRay);
        v("editorScanOldRay", editorScanOldRay);
        v("oldRayPos", oldRayPos);
        v("editorOldRayPos", editorOldRayPos);
        v("mobileRotSpeed", mobileRotSpeed);
        v("editorRotSpeed", editorRotSpeed);
        v("mRotX", mRotX);
        v("mRotY", mRotY);
        v("mobileZoomSpeed", mobileZoomSpeed);
        v("editorZoomSpeed", editorZoomSpeed);
        v("minZoom", minZoom);
        v("maxZoom", maxZoom);
        v("minMovement", minMovement);
        v("maxMovementY", maxMovementY);
        v("mobileTiltSpeed", mobileTiltSpeed);
        v("editorTiltSpeed", editorTiltSpeed);
        v("minRot", minRot);
        v("maxRot", maxRot);
        v("rotX", rotX);
        v("oldMidPoint", oldMidPoint);
        v("scanOld", scanOld);
    }

    void Start() override;
    // Touch controls (pan, zoom, tilt, rotate) when mobileMovement is on, then the mouse ones.
    void Update() override;

    void MobileCameraDrag();
    void MobileCameraZoom();
    void MobileCameraTilt();
    void MobileCameraRotate();
    void EditorCameraDrag();
    void EditorCameraZoom();
    void EditorCameraTilt();
    void EditorCameraRotate();

    // A distance in screen pixels as on a 1080-pixel-high screen.
    static float Normalized(float pixels);

private:
    // One pan step towards a screen point; false when the ray meets no terrain.
    bool Drag(engine::Vector2 screenPoint, bool& scan, engine::Vector3& anchor, float speed);
    void SetTilt(float rot);
    void TurnRotor(float degrees);
};
