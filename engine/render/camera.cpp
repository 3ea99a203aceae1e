// Camera projection and point conversions, and the per-engine list of enabled cameras behind
// Camera::main and Camera::allCameras.
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/transform.h"
#include "engine/render/pointer_events.h"
#include "engine/render/screen.h"

namespace engine {

// Moves points between world, viewport and screen space, builds the matching matrices, and tracks
// the current engine's enabled cameras. World points pass through camera space to the viewport and
// then to pixels, and the way back reverses those steps; both share aspect(), TanHalfFov() and
// OrthoSize(), which keeps them inverse to each other. OnEnable and OnDisable maintain the
// registry, while main() and allCameras() test its entries again on reading.
ENGINE_DEFINE_TYPE(Camera, "Camera") { type.Method("ResetAspect", &Camera::ResetAspect); }

namespace render_detail {

// Enabled cameras in the order they were enabled, and the cached main camera.
struct CameraRegistry {
    explicit CameraRegistry(Engine&) {}

    std::vector<Ref<Camera>> enabled;
    Ref<Camera> current;
    // The cache holds while no camera is enabled or disabled and the number of objects tagged
    // "MainCamera" stays the same; the cached camera itself is re-checked on every read, which
    // covers it being retagged, destroyed or disabled through its object.
    bool mainKnown = false;
    size_t mainTagCount = 0;
    Ref<Camera> mainCache;

    void Invalidate() { mainKnown = false; }
};

}  // namespace render_detail

using render_detail::CameraRegistry;

namespace {

bool QualifiesAsMain(const Camera* c) {
    return c && c->isActiveAndEnabled() && c->gameObject() && c->gameObject()->CompareTag(Camera::MAIN_CAMERA_TAG);
}

// A depth this small still gives finite results rather than a division by zero.
float GuardNonZero(float v) {
    // The sign is kept, so -1e-9 becomes -1e-7, while an exact zero becomes +1e-7.
    constexpr float TINY = 1e-7f;
    if (Mathf::Abs(v) >= TINY) return v;
    return v < 0.0f ? -TINY : TINY;
}

}  // namespace

// ---- viewport and projection -------------------------------------------------------------

Rect Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    // Clamping the edges, not the size, cuts off only the outside part: x = -0.5 with width 1 on
    // an 800 pixel wide screen gives 0 to 400.
    float x0 = Mathf::Clamp01(rect.xMin()), x1 = Mathf::Clamp01(rect.xMax());
    float y0 = Mathf::Clamp01(rect.yMin()), y1 = Mathf::Clamp01(rect.yMax());
    return Rect::MinMaxRect(x0 * w, y0 * h, x1 * w, y1 * h);
}

void Camera::SetPixelRect(const Rect& pixels) {
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    // Stored unclipped; pixelRect() clips on each read, so a rect reaching past the screen reads
    // back smaller than it was set.
    rect = Rect(pixels.x / w, pixels.y / h, pixels.width / w, pixels.height / h);
}

int Camera::pixelWidth() const { return Mathf::RoundToInt(pixelRect().width); }
int Camera::pixelHeight() const { return Mathf::RoundToInt(pixelRect().height); }

float Camera::aspect() const {
    if (aspectOverride_ > 0.0f) return aspectOverride_;
    Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

// Zero, negative, infinite and NaN values all clear the override, the same as ResetAspect().
void Camera::SetAspect(float value) { aspectOverride_ = (value > 0.0f && std::isfinite(value)) ? value : 0.0f; }

float Camera::TanHalfFov() const {
    // Outside this range the projection degenerates (no view, or a view wrapping behind).
    float fov = Mathf::Clamp(fieldOfView, 1e-5f, 179.0f);
    return Mathf::Tan(fov * 0.5f * Mathf::Deg2Rad);
}

float Camera::OrthoSize() const { return GuardNonZero(orthographicSize); }

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    if (!t) return Matrix4x4::identity;
    // The rightmost factor applies first: the camera's position moves to the origin, then its
    // rotation is undone. The other order would turn the world about the wrong point.
    return Matrix4x4::Rotate(Quaternion::Inverse(t->rotation())) * Matrix4x4::Translate(-t->position());
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform* t = transform();
    if (!t) return Matrix4x4::identity;
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one);
}

Matrix4x4 Camera::projectionMatrix() const {
    float a = aspect();
    if (orthographic) {
        float s = OrthoSize();
        return Matrix4x4::Ortho(-s * a, s * a, -s, s, nearClipPlane, farClipPlane);
    }
    // Must stay the same clamp as in TanHalfFov(), or the matrix and the point conversions would
    // disagree at extreme angles.
    float fov = Mathf::Clamp(fieldOfView, 1e-5f, 179.0f);
    return Matrix4x4::Perspective(fov, a, nearClipPlane, farClipPlane);
}

Frustum Camera::frustum() const { return Frustum::FromMatrix(projectionMatrix() * worldToCameraMatrix()); }

// ---- conversions -------------------------------------------------------------------------
// Done in closed form rather than through inverted matrices: exact at any depth, and a
// degenerate projection still gives finite numbers.

Vector3 Camera::CameraPointAt(float ndcX, float ndcY, float d) const {
    // In perspective the offset grows with depth, in orthographic it doesn't. With 60 degrees,
    // aspect 2 and depth 10, the corner (1, 1) lies at (11.55, 5.77, 10).
    float a = aspect();
    if (orthographic) {
        float s = OrthoSize();
        return {ndcX * s * a, ndcY * s, d};
    }
    float t = TanHalfFov();
    return {ndcX * d * t * a, ndcY * d * t, d};
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
    float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    Vector3 origin = CameraPointAt(nx, ny, nearClipPlane);
    // The perspective direction is the point at depth 1; the origin is that vector times the near
    // distance, so the ray's line passes through the camera.
    Vector3 direction = orthographic ? Vector3::forward : CameraPointAt(nx, ny, 1.0f);
    const Transform* t = transform();
    if (!t) return Ray(origin, direction);
    Quaternion q = t->rotation();
    return Ray(t->position() + q * origin, q * direction);
}

Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    const Transform* t = transform();
    Vector3 c = t ? Quaternion::Inverse(t->rotation()) * (w - t->position()) : w;
    float a = aspect();
    float nx, ny;
    if (orthographic) {
        float s = OrthoSize();
        nx = c.x / (s * a);
        ny = c.y / s;
    } else {
        // Only the divisor is guarded; the returned z stays the true depth. Behind the camera k is
        // negative, which mirrors x and y through the centre, so such a point can land inside 0..1
        // and callers have to check z.
        float k = GuardNonZero(c.z) * TanHalfFov();
        nx = c.x / (k * a);
        ny = c.y / k;
    }
    return {(nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, c.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    // In perspective a z of 0 collapses every viewport point onto the camera's position, so pass a
    // positive depth to tell points apart.
    Vector3 c = CameraPointAt(v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f, v.z);
    const Transform* t = transform();
    return t ? t->position() + t->rotation() * c : c;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    // Not clamped: points outside the rect give values below 0 or above 1. With the rect starting
    // at 400 and 400 wide, s.x = 600 gives 0.5.
    float vx = r.width != 0.0f ? (s.x - r.x) / r.width : 0.0f;
    float vy = r.height != 0.0f ? (s.y - r.y) / r.height : 0.0f;
    return {vx, vy, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

// ---- the enabled cameras -----------------------------------------------------------------

void Camera::OnEnable() {
    CameraRegistry* reg = CurrentLocal<CameraRegistry>();
    if (!reg) return;
    // Appending keeps enable order, which main() relies on for its first match and allCameras()
    // for ties.
    reg->enabled.emplace_back(this);
    reg->Invalidate();
    render_detail::EnsurePointerEvents(Engine::Current());
}

void Camera::OnDisable() {
    CameraRegistry* reg = FindCurrentLocal<CameraRegistry>();
    if (!reg) return;
    std::erase_if(reg->enabled, [this](const Ref<Camera>& c) { return c.SameObject(this) || !c; });
    // Otherwise current() could still hand out a camera that is now disabled.
    if (reg->current.SameObject(this)) reg->current.Reset();
    reg->Invalidate();
}

Camera* Camera::main() {
    CameraRegistry* reg = FindCurrentLocal<CameraRegistry>();
    if (!reg) return nullptr;
    size_t tagged = GameObject::TaggedObjects(MAIN_CAMERA_TAG).size();
    if (reg->mainKnown && reg->mainTagCount == tagged) {
        // An unset cache is also an answer: the last scan found none, and no new scan runs while
        // the cache holds. A set cache whose camera no longer qualifies falls through to a new
        // scan.
        if (!reg->mainCache.IsSet()) return nullptr;
        Camera* cached = reg->mainCache.Get();
        if (QualifiesAsMain(cached)) return cached;
    }
    reg->mainCache.Reset();
    for (const Ref<Camera>& ref : reg->enabled) {
        Camera* c = ref.Get();
        if (QualifiesAsMain(c)) {
            reg->mainCache = Ref<Camera>(c);
            break;
        }
    }
    reg->mainKnown = true;
    reg->mainTagCount = tagged;
    return reg->mainCache.Get();
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    CameraRegistry* reg = FindCurrentLocal<CameraRegistry>();
    if (!reg) return out;
    out.reserve(reg->enabled.size());
    for (const Ref<Camera>& ref : reg->enabled)
        if (Camera* c = ref.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
    // Stability keeps enable order on equal depths: A, B, C with depths 1, 0, 0 come out as B, C,
    // A.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

int Camera::allCamerasCount() { return static_cast<int>(allCameras().size()); }

Camera* Camera::current() {
    CameraRegistry* reg = FindCurrentLocal<CameraRegistry>();
    return reg ? reg->current.Get() : nullptr;
}

void Camera::SetCurrent(Camera* camera) {
    CameraRegistry* reg = CurrentLocal<CameraRegistry>();
    if (reg) reg->current = Ref<Camera>(camera);
}

}  // namespace engine
