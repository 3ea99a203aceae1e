// The Camera component: a view of the world (the transform's position and rotation, looking along
// its forward; scale is ignored), a projection, and a viewport on the screen. Converts between
// world, viewport (0..1 over the camera's rect) and screen (pixels, origin bottom-left) points.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/core/math/matrix4x4.h"
#include "engine/core/math/ray.h"
#include "engine/core/math/rect.h"
#include "engine/core/math/vector3.h"
#include "engine/render/frustum.h"

namespace engine {

// Stored as numbers in scene files, hence the fixed values.
enum class CameraClearFlags : int { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A Rect that scene files can author as {"x", "y", "width", "height"}.
struct ViewportRect : Rect {
    constexpr ViewportRect() : Rect(0, 0, 1, 1) {}
    constexpr ViewportRect(const Rect& r) : Rect(r) {}
    constexpr ViewportRect(float x_, float y_, float width_, float height_) : Rect(x_, y_, width_, height_) {}

    template <class V> void Reflect(V& v) {
        v("x", x);
        v("y", y);
        v("width", width);
        v("height", height);
    }
};

class Camera : public Behaviour {
    ENGINE_OBJECT(Camera, Behaviour)
public:
    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    int cullingMask = -1;  // every layer
    bool orthographic = false;
    // Half the vertical extent of the view, in world units.
    float orthographicSize = 5.0f;
    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Where on the screen the camera draws, normalised (0..1); parts outside the screen are cut.
    ViewportRect rect;
    // Cameras draw from low depth to high.
    float depth = 0.0f;
    int targetDisplay = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("clearFlags", clearFlags);
        v("backgroundColor", backgroundColor);
        v("cullingMask", cullingMask);
        v("orthographic", orthographic);
        v("orthographicSize", orthographicSize);
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("rect", rect);
        v("depth", depth);
        v("targetDisplay", targetDisplay);
    }

    // The viewport in screen pixels: rect clipped to the screen, times the screen size.
    Rect pixelRect() const;
    // Sets rect from a rect in pixels.
    void SetPixelRect(const Rect& pixels);
    int pixelWidth() const;
    int pixelHeight() const;

    // Width over height of the pixel rect (1 when it has no height), unless set explicitly.
    float aspect() const;
    void SetAspect(float value);
    void ResetAspect() { aspectOverride_ = 0.0f; }

    // Camera space: origin at the camera, +Z forward, +Y up, +X right, world units.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    // Camera space to OpenGL clip space (near at z = -1, far at z = +1).
    Matrix4x4 projectionMatrix() const;
    Frustum frustum() const;

    // Rays start on the near plane. z of the point is ignored.
    Ray ScreenPointToRay(Vector3 screenPoint) const;
    Ray ViewportPointToRay(Vector3 viewportPoint) const;
    // z of the result is the depth in front of the camera in world units (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
    Vector3 WorldToViewportPoint(Vector3 worldPoint) const;
    // z of the point is the depth in front of the camera in world units.
    Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
    Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;
    // z passes through.
    Vector3 ScreenToViewportPoint(Vector3 screenPoint) const;
    Vector3 ViewportToScreenPoint(Vector3 viewportPoint) const;

    // The first enabled camera whose object is tagged "MainCamera" (the one enabled earliest
    // when several are); none without one.
    static Camera* main();
    // Enabled cameras by depth (ties in the order they were enabled).
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();
    // The camera being drawn while a renderer draws; none otherwise.
    static Camera* current();
    static void SetCurrent(Camera* camera);

    void OnEnable() override;
    void OnDisable() override;

private:
    // Camera-space point under normalised device coordinates (-1..1) at a depth.
    Vector3 CameraPointAt(float ndcX, float ndcY, float depth) const;
    float TanHalfFov() const;
    float OrthoSize() const;

    float aspectOverride_ = 0.0f;  // 0: from the pixel rect
};

}  // namespace engine
