// Mesh data and the generated primitives.
#include "engine/render/mesh.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/math/mathf.h"

namespace engine {

// Stores triangle data and generates the built-in shapes. Each accepted change to an array raises
// version_, and the bounds follow the vertices. For a built-in shape, Primitive() checks its
// cache, CreatePrimitive() has Build() fill a Builder, and the finished arrays move into a new
// mesh through the public setters. The Builder helpers append vertices and wind their triangles
// clockwise as seen from outside.
ENGINE_DEFINE_TYPE(Mesh, "Mesh") {
    type.Method("RecalculateNormals", &Mesh::RecalculateNormals);
    type.Method("RecalculateBounds", &Mesh::RecalculateBounds);
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    RecalculateBounds();
    ++version_;
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    normals_ = std::move(normals);
    ++version_;
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    ++version_;
}

void Mesh::SetTriangles(std::vector<uint32_t> triangles) {
    const std::string label = "Mesh \"" + name + "\"";
    if (triangles.size() % 3 != 0) {
        Debug::LogError(label + ": the index count " + std::to_string(triangles.size()) + " is not a multiple of 3");
        return;
    }
    // The whole list is checked before anything is stored, so a refused list changes neither
    // triangles_ nor version_. With 4 vertices, indices 0 to 3 pass and a single 4 refuses the
    // list.
    for (uint32_t i : triangles) {
        if (i >= vertices_.size()) {
            Debug::LogError(label + ": index " + std::to_string(i) + " is out of range (" +
                            std::to_string(vertices_.size()) + " vertices)");
            return;
        }
    }
    triangles_ = std::move(triangles);
    ++version_;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    triangles_.clear();
    bounds_ = Bounds();
    // Counts on rather than starting again, so a cleared mesh is not mistaken for an earlier
    // state.
    ++version_;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3::zero);
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        uint32_t a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        // Clockwise from the front: this cross product points out of the front face.
        Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        // The cross product's length is twice the triangle's area, so adding it before normalizing
        // lets large faces weigh more. Triangles that share a vertex index are smoothed together;
        // corners stored as separate vertices keep a hard edge.
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (Vector3& v : n) v = v.normalized();
    normals_ = std::move(n);
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starts from a real vertex, not zero, or a mesh lying away from the origin would get a box
    // stretched to reach it.
    Vector3 mn = vertices_[0], mx = vertices_[0];
    for (const Vector3& v : vertices_) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    bounds_.SetMinMax(mn, mx);
}

namespace {

// Collects the vertex arrays and indices of one shape. The three vertex arrays grow together
// through Add(), so one index is valid in all of them, and several helpers can append to the same
// shape.
struct Builder {
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;

    uint32_t Add(Vector3 p, Vector3 n, Vector2 uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<uint32_t>(positions.size() - 1);
    }
    // Orders the triangle so that it is clockwise seen from the side `outward` points to.
    void Triangle(uint32_t a, uint32_t b, uint32_t c, Vector3 outward) {
        Vector3 face = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        // Exchanging two corners reverses the winding, so callers may pass corners in either
        // order.
        if (Vector3::Dot(face, outward) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // A rectangle facing `normal`, with `right` along its width.
    void Face(Vector3 center, Vector3 normal, Vector3 right, float width, float height) {
        // Needs right and normal to be perpendicular unit vectors. For the quad, right is +X and
        // normal is -Z, which makes up +Y.
        Vector3 up = Vector3::Cross(right, normal);
        Vector3 r = right * (width * 0.5f), u = up * (height * 0.5f);
        // Each face gets four vertices of its own, so neighbouring cube faces share no normals and
        // each shows the whole texture.
        uint32_t bl = Add(center - r - u, normal, {0, 0});
        uint32_t tl = Add(center - r + u, normal, {0, 1});
        uint32_t tr = Add(center + r + u, normal, {1, 1});
        uint32_t br = Add(center + r - u, normal, {1, 0});
        indices.insert(indices.end(), {bl, tl, tr, bl, tr, br});
    }
    // Rings of (polar angle, vertical offset) around the Y axis, joined by quads.
    void Revolve(const std::vector<std::pair<float, float>>& rings, float radius, int segments, float totalHeight) {
        // Indices are counted from here, as the builder may already hold other parts.
        uint32_t first = static_cast<uint32_t>(positions.size());
        for (const auto& [theta, offset] : rings) {
            // Runs one step past the last segment: the seam column is stored twice, with u = 1 at
            // the start and u = 0 at the end. With 16 segments a ring has 17 vertices; sharing the
            // seam would squeeze the whole texture backwards into the last quad.
            for (int i = 0; i <= segments; ++i) {
                float phi = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * Mathf::PI;
                // Theta 0 points straight up, half of PI sideways and PI straight down.
                Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
                Vector3 p = n * radius + Vector3(0, offset, 0);
                Add(p, n, {1.0f - static_cast<float>(i) / static_cast<float>(segments), p.y / totalHeight + 0.5f});
            }
        }
        auto at = [&](size_t ring, int i) { return first + static_cast<uint32_t>(ring * (segments + 1) + i); };
        for (size_t r = 0; r + 1 < rings.size(); ++r) {
            for (int i = 0; i < segments; ++i) {
                uint32_t a = at(r, i), b = at(r, i + 1), c = at(r + 1, i + 1), d = at(r + 1, i);
                // The average normal of two opposite corners points away from the axis side, which
                // is all Triangle() needs to pick the winding.
                Vector3 out = (normals[a] + normals[c]).normalized();
                // At the top pole the ring shrinks to a point, so a and b coincide and this
                // triangle would have no area; the quad is drawn by the other one alone.
                if (positions[a] != positions[b]) Triangle(a, b, c, out);
                if (positions[c] != positions[d]) Triangle(a, c, d, out);
            }
        }
    }
    void Disc(float y, float radius, int segments, Vector3 normal) {
        uint32_t center = Add({0, y, 0}, normal, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(positions.size());
        // The first rim vertex is repeated at the end so that i + 1 needs no wrapping. The texture
        // coordinates map the disc onto the circle that fits inside the texture.
        for (int i = 0; i <= segments; ++i) {
            float phi = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * Mathf::PI;
            float c = std::cos(phi), s = std::sin(phi);
            Add({c * radius, y, s * radius}, normal, {c * 0.5f + 0.5f, s * 0.5f + 0.5f});
        }
        for (int i = 0; i < segments; ++i)
            Triangle(center, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>(i + 1), normal);
    }
};

constexpr int SEGMENTS = 16;
constexpr int RINGS = 12;

Builder Build(PrimitiveType type) {
    Builder b;
    switch (type) {
        case PrimitiveType::Cube: {
            const Vector3 faces[6][2] = {{Vector3::forward, Vector3::up}, {Vector3::back, Vector3::up},
                                         {Vector3::right, Vector3::up},   {Vector3::left, Vector3::up},
                                         {Vector3::up, Vector3::forward}, {Vector3::down, Vector3::back}};
            // f[0] is the way the face looks and f[1] where the top of its texture points. This
            // cross product is the right vector from which Face() gets f[1] back as its up.
            for (const auto& f : faces) b.Face(f[0] * 0.5f, f[0], Vector3::Cross(f[0], f[1]), 1, 1);
            break;
        }
        case PrimitiveType::Sphere: {
            std::vector<std::pair<float, float>> rings;
            for (int j = 0; j <= RINGS; ++j) rings.emplace_back(static_cast<float>(j) / RINGS * Mathf::PI, 0.0f);
            b.Revolve(rings, 0.5f, SEGMENTS, 1.0f);
            break;
        }
        case PrimitiveType::Capsule: {
            std::vector<std::pair<float, float>> rings;
            // The equator ring is made twice, at y = 0.5 here and at y = -0.5 below, and the quads
            // between the two form the straight side. The half spheres then reach y = 1 and y =
            // -1.
            for (int j = 0; j <= RINGS / 2; ++j) rings.emplace_back(static_cast<float>(j) / RINGS * Mathf::PI, 0.5f);
            for (int j = RINGS / 2; j <= RINGS; ++j)
                rings.emplace_back(static_cast<float>(j) / RINGS * Mathf::PI, -0.5f);
            b.Revolve(rings, 0.5f, SEGMENTS, 2.0f);
            break;
        }
        case PrimitiveType::Cylinder: {
            // Two rings at the equator angle give a straight wall with sideways normals. The discs
            // bring their own rim vertices, which keeps the edges hard.
            b.Revolve({{Mathf::PI * 0.5f, 1.0f}, {Mathf::PI * 0.5f, -1.0f}}, 0.5f, SEGMENTS, 2.0f);
            b.Disc(1.0f, 0.5f, SEGMENTS, Vector3::up);
            b.Disc(-1.0f, 0.5f, SEGMENTS, Vector3::down);
            break;
        }
        case PrimitiveType::Plane: {
            constexpr int CELLS = 10;
            // Runs from the corner (5, 0, 5) with texture coordinate (1, 1) to (-5, 0, -5) with
            // (0, 0), giving 121 vertices for 200 triangles.
            for (int z = 0; z <= CELLS; ++z)
                for (int x = 0; x <= CELLS; ++x)
                    b.Add({5.0f - static_cast<float>(x), 0, 5.0f - static_cast<float>(z)}, Vector3::up,
                          {1.0f - static_cast<float>(x) / CELLS, 1.0f - static_cast<float>(z) / CELLS});
            for (int z = 0; z < CELLS; ++z)
                for (int x = 0; x < CELLS; ++x) {
                    auto at = [](int cx, int cz) { return static_cast<uint32_t>(cz * (CELLS + 1) + cx); };
                    b.Triangle(at(x, z), at(x + 1, z), at(x + 1, z + 1), Vector3::up);
                    b.Triangle(at(x, z), at(x + 1, z + 1), at(x, z + 1), Vector3::up);
                }
            break;
        }
        case PrimitiveType::Quad: b.Face(Vector3::zero, Vector3::back, Vector3::right, 1, 1); break;
        case PrimitiveType::None: break;
    }
    return b;
}

const char* PrimitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere: return "Sphere";
        case PrimitiveType::Capsule: return "Capsule";
        case PrimitiveType::Cylinder: return "Cylinder";
        case PrimitiveType::Cube: return "Cube";
        case PrimitiveType::Plane: return "Plane";
        case PrimitiveType::Quad: return "Quad";
        case PrimitiveType::None: break;
    }
    return "";
}

}  // namespace

ObjectPtr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    if (type == PrimitiveType::None) return {};
    int index = static_cast<int>(type);
    // The type can come from a number in a scene file, so values outside the enum are turned away
    // too.
    if (index < 0 || index > static_cast<int>(PrimitiveType::Quad)) return {};
    Builder b = Build(type);
    auto mesh = MakeObject<Mesh>();
    mesh->name = PrimitiveName(type);
    // Vertices must go in before triangles, because SetTriangles() checks indices against the
    // vertices already held.
    mesh->SetVertices(std::move(b.positions));
    mesh->SetNormals(std::move(b.normals));
    mesh->SetUVs(std::move(b.uvs));
    mesh->SetTriangles(std::move(b.indices));
    return mesh;
}

Mesh* Mesh::Primitive(PrimitiveType type) {
    int index = static_cast<int>(type);
    if (index < 0 || index > static_cast<int>(PrimitiveType::Quad)) return nullptr;
    // One slot for each type from Sphere (0) to Quad (5), filled on first use and kept. Every
    // caller gets the same mesh, so editing it changes all its users; CreatePrimitive() gives a
    // separate one.
    static ObjectPtr<Mesh> cache[6];
    auto& slot = cache[index];
    if (!slot) slot = CreatePrimitive(type);
    return slot.get();
}

}  // namespace engine
