// TrailRenderer and LineRenderer: the points and the ribbon built across the view.
#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {

// Records a moving object's path as ageing points, and turns lists of points into triangles that
// face the camera. LateUpdate ages, drops and adds trail points; Points puts the live position in
// front of them, and the trail's bounds are built from that list. Lines only bring their authored
// positions into world space. BuildRibbon knows neither component and takes its points, widths and
// colours as parallel arrays.
ENGINE_DEFINE_TYPE(TrailRenderer, "TrailRenderer") { type.Method("Clear", &TrailRenderer::Clear); }
ENGINE_DEFINE_TYPE(LineRenderer, "LineRenderer") {}

void TrailRenderer::OnEnable() {
    Super::OnEnable();
    // A trail does not streak from wherever its object was before it was enabled.
    points_.clear();
}

void TrailRenderer::LateUpdate() {
    const float dt = Time::deltaTime();
    // Ageing and expiry come before the emitting check, so a trail that stops emitting still fades
    // out. A point added below starts at age 0.
    for (TrailPoint& p : points_) p.age += dt;
    std::erase_if(points_, [this](const TrailPoint& p) { return p.age >= time; });
    if (!emitting) return;
    const Vector3 here = transform()->position();
    if (points_.empty() || (here - points_.back().position).magnitude() >= minVertexDistance)
        points_.push_back({here, 0});
}

std::vector<TrailPoint> TrailRenderer::Points() const {
    std::vector<TrailPoint> out;
    out.reserve(points_.size() + 1);
    if (emitting) out.push_back({transform()->position(), 0});
    // Drops a point within 0.0001 units of the one before it (1e-8 is that distance squared), such
    // as a stored point the object still sits on.
    for (auto it = points_.rbegin(); it != points_.rend(); ++it)
        if (out.empty() || (it->position - out.back().position).sqrMagnitude() > 1e-8f) out.push_back(*it);
    return out;
}

Bounds TrailRenderer::bounds() const {
    std::vector<TrailPoint> pts = Points();
    if (pts.empty()) return Bounds(transform()->position(), Vector3::zero);
    Bounds b(pts.front().position, Vector3::zero);
    for (const TrailPoint& p : pts) b.Encapsulate(p.position);
    // The points mark the ribbon's centre line, so the box has to grow by the larger width.
    b.Expand(std::max(widthStart, widthEnd));
    return b;
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vector3> out;
    out.reserve(positions.size());
    for (const Vector3& p : positions) out.push_back(transform()->TransformPoint(p));
    return out;
}

Bounds LineRenderer::bounds() const {
    std::vector<Vector3> pts = WorldPositions();
    if (pts.empty()) return Bounds(transform()->position(), Vector3::zero);
    Bounds b(pts.front(), Vector3::zero);
    for (const Vector3& p : pts) b.Encapsulate(p);
    b.Expand(std::max(widthStart, widthEnd));
    return b;
}

void BuildRibbon(const std::vector<Vector3>& points, const std::vector<float>& widths, const std::vector<Color>& colors,
                 Vector3 cameraPosition, std::vector<RibbonVertex>& out) {
    out.clear();
    // The shortest array sets the count, and fewer than two points leave out empty.
    const size_t n = std::min({points.size(), widths.size(), colors.size()});
    if (n < 2) return;
    std::vector<Vector3> left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
        // The ribbon's direction here: along the neighbouring segments.
        Vector3 along = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
        Vector3 view = cameraPosition - points[i];
        Vector3 side = Vector3::Cross(along, view);
        const float len = side.magnitude();
        // Each edge lies half a width from the centre: a width of 0.2 moves it by 0.1. When the
        // path points straight at the camera the cross product vanishes, and the ribbon pinches to
        // nothing there instead of dividing by zero.
        side = len > 1e-6f ? side * (0.5f * widths[i] / len) : Vector3::zero;
        left[i] = points[i] - side;
        right[i] = points[i] + side;
    }
    out.reserve((n - 1) * 6);
    for (size_t i = 0; i + 1 < n; ++i) {
        const RibbonVertex a{left[i], colors[i]}, b{right[i], colors[i]};
        const RibbonVertex c{left[i + 1], colors[i + 1]}, d{right[i + 1], colors[i + 1]};
        // Both triangles share the edge from b to c and wind the same way.
        out.insert(out.end(), {a, b, c, b, d, c});
    }
}

}  // namespace engine
