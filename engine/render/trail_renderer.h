// Trails and lines drawn as camera-facing ribbons: a TrailRenderer leaves the path its object
// moved along for `time` seconds (tracers, sparks' streaks), narrowing and fading toward its tail;
// a LineRenderer joins authored points.
#pragma once

#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace engine {

struct TrailPoint {
    Vector3 position;
    float age = 0;
};

class TrailRenderer : public Renderer {
    ENGINE_OBJECT(TrailRenderer, Renderer)
public:
    float time = 0.25f;  // seconds a point of the path stays
    float minVertexDistance = 0.1f;  // a new point only this far from the last
    float widthStart = 0.2f, widthEnd = 0;
    Color colorStart = Color::white;
    Color colorEnd = Color(1, 1, 1, 0);
    ParticleBlend blend = ParticleBlend::Additive;
    bool emitting = true;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("time", time);
        v("minVertexDistance", minVertexDistance);
        v("widthStart", widthStart);
        v("widthEnd", widthEnd);
        v("colorStart", colorStart);
        v("colorEnd", colorEnd);
        v("blend", blend);
        v("emitting", emitting);
    }

    void OnEnable() override;
    void LateUpdate() override;
    Bounds bounds() const override;
    void Clear() { points_.clear(); }

    // Head first: the object's place now, then older points.
    std::vector<TrailPoint> Points() const;
    // 0 at the head, 1 at a point as old as `time`.
    float Fraction(const TrailPoint& p) const { return time > 0 ? std::min(1.0f, p.age / time) : 1.0f; }

private:
    std::vector<TrailPoint> points_;  // oldest first
};

class LineRenderer : public Renderer {
    ENGINE_OBJECT(LineRenderer, Renderer)
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = false;
    float widthStart = 0.1f, widthEnd = 0.1f;
    Color colorStart = Color::white;
    Color colorEnd = Color::white;
    ParticleBlend blend = ParticleBlend::Alpha;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("positions", positions);
        v("useWorldSpace", useWorldSpace);
        v("widthStart", widthStart);
        v("widthEnd", widthEnd);
        v("colorStart", colorStart);
        v("colorEnd", colorEnd);
        v("blend", blend);
    }

    Bounds bounds() const override;
    std::vector<Vector3> WorldPositions() const;
};

// A ribbon's vertices: two a point, across the view direction, as triangle pairs (six vertices a
// segment). Shared by the trail and line drawing and its tests.
struct RibbonVertex {
    Vector3 position;
    Color color;
};
void BuildRibbon(const std::vector<Vector3>& points, const std::vector<float>& widths, const std::vector<Color>& colors,
                 Vector3 cameraPosition, std::vector<RibbonVertex>& out);

}  // namespace engine
