// Axis-aligned 2D rectangle given by its corner (x, y) and size; y grows upwards as in screen
// and UI space. Width or height may be negative; xMin/xMax then swap roles with x.
#pragma once

#include <iosfwd>

#include "engine/core/math/mathf.h"
#include "engine/core/math/vector2.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static const Rect zero;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return Mathf::Min(x, x + width); }
    constexpr float yMin() const { return Mathf::Min(y, y + height); }
    constexpr float xMax() const { return Mathf::Max(x, x + width); }
    constexpr float yMax() const { return Mathf::Max(y, y + height); }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    constexpr void SetPosition(Vector2 p) {
        x = p.x;
        y = p.y;
    }
    constexpr void SetSize(Vector2 s) {
        width = s.x;
        height = s.y;
    }
    // Keeps the size.
    constexpr void SetCenter(Vector2 c) {
        x = c.x - width * 0.5f;
        y = c.y - height * 0.5f;
    }
    // Move one edge and keep the opposite one, as dragging a handle does.
    constexpr void SetXMin(float v) {
        float xmax = x + width;
        x = v;
        width = xmax - v;
    }
    constexpr void SetYMin(float v) {
        float ymax = y + height;
        y = v;
        height = ymax - v;
    }
    constexpr void SetXMax(float v) { width = v - x; }
    constexpr void SetYMax(float v) { height = v - y; }

    // Min edges inclusive, max edges exclusive, so that tiled rects never both contain a point.
    constexpr bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    // True when the interiors share some area; touching edges do not overlap.
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }

    // Point from coordinates in 0..1 across the rect (clamped), and back; a zero extent maps to 0.
    constexpr Vector2 NormalizedToPoint(Vector2 n) const {
        return {x + width * Mathf::Clamp01(n.x), y + height * Mathf::Clamp01(n.y)};
    }
    constexpr Vector2 PointToNormalized(Vector2 p) const {
        return {Mathf::InverseLerp(x, x + width, p.x), Mathf::InverseLerp(y, y + height, p.y)};
    }

    constexpr bool operator==(const Rect&) const = default;
};

inline constexpr Rect Rect::zero{0, 0, 0, 0};

std::ostream& operator<<(std::ostream& os, const Rect& r);

}  // namespace engine
