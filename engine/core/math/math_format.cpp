// Stream output of the math types, for logs and test failure messages: "(1, 2, 3)".
#include <ostream>

#include "engine/core/math/math.h"

namespace engine {

// Writes math values as readable text into the caller's stream and returns that stream, so calls
// can be chained. Numbers follow the precision and format flags already set on the stream, so the
// text may be rounded and is not an exact record. Bounds, Ray and Plane print their vectors
// through the Vector3 overload, so a change to it alters their output too.
std::ostream& operator<<(std::ostream& os, const Vector2& v) { return os << '(' << v.x << ", " << v.y << ')'; }

std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

std::ostream& operator<<(std::ostream& os, const Vector4& v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& m) {
    for (int r = 0; r < 4; ++r) {
        // Rows after the first start with a space to line up under the bracket; no newline follows
        // the closing one.
        os << (r == 0 ? "[" : " ");
        for (int c = 0; c < 4; ++c) os << m(r, c) << (c < 3 ? ", " : (r < 3 ? "\n" : "]"));
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

std::ostream& operator<<(std::ostream& os, const Color32& c) {
    // Without the int casts the bytes would print as characters, 65 as "A".
    return os << "RGBA(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ')';
}

std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(x:" << r.x << ", y:" << r.y << ", width:" << r.width << ", height:" << r.height << ')';
}

std::ostream& operator<<(std::ostream& os, const Bounds& b) {
    // Extents are half the size: a box 2 wide shows 1.
    return os << "Center: " << b.center << ", Extents: " << b.extents;
}

std::ostream& operator<<(std::ostream& os, const Ray& r) {
    return os << "Origin: " << r.origin << ", Dir: " << r.direction;
}

std::ostream& operator<<(std::ostream& os, const Plane& p) {
    return os << "(normal:" << p.normal << ", distance:" << p.distance << ')';
}

}  // namespace engine
