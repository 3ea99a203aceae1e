// Mesh colliders: the primitive meshes by name, or triangles given in code.
#include "engine/physics/mesh_collider.h"

#include "engine/core/debug.h"
#include "engine/physics/internal/physics_world.h"

namespace engine {

using physics_internal::ShapeDesc;

// Supplies the triangles of a mesh collider, either set in code or built on demand from a
// primitive name, and hands them to the physics side through DescribeShape. Custom data takes
// precedence while custom_ is set; otherwise the accessors call Resolve, which rebuilds its cache
// when the name has changed. Each change of data takes a new version number, which travels with
// the shape description.
ENGINE_DEFINE_TYPE(MeshCollider, "MeshCollider") {}

namespace {
// One counter serves all mesh colliders, so two sets of data never share a number. It starts at 1,
// leaving 0 for data that was never set.
uint64_t NextVersion() {
    static uint64_t version = 0;
    return ++version;
}
}  // namespace

// Both outputs are cleared first, so an unknown name leaves them empty.
bool MeshCollider::PrimitiveMesh(const std::string& name, std::vector<Vector3>& v, std::vector<int>& t) {
    v.clear();
    t.clear();
    // Each quad (a, b, c, d) is listed clockwise as seen from its front.
    auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        int i = static_cast<int>(v.size());
        v.insert(v.end(), {a, b, c, d});
        // The quad is split along its a-c diagonal, and both halves keep the clockwise order.
        // Vertices are not shared between quads: the cube has 24 vertices and 36 indices.
        t.insert(t.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
    };
    if (name == "Cube") {
        const float h = 0.5f;
        quad({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // -Z
        quad({h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});  // +Z
        quad({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});  // +X
        quad({-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});  // -X
        quad({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});  // +Y
        quad({-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // -Y
        return true;
    }
    if (name == "Plane") {
        // 10 x 10 cells of one unit, facing +Y.
        for (int z = 0; z < 10; ++z)
            for (int x = 0; x < 10; ++x) {
                float x0 = -5.0f + x, z0 = -5.0f + z;
                quad({x0, 0, z0}, {x0, 0, z0 + 1}, {x0 + 1, 0, z0 + 1}, {x0 + 1, 0, z0});
            }
        return true;
    }
    if (name == "Quad") {
        quad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});  // faces -Z
        return true;
    }
    return false;
}

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    // All checks come before the first assignment, which is what leaves the old mesh intact on
    // failure.
    if (triangles.size() % 3 != 0) {
        Debug::LogError("MeshCollider.SetMesh: the triangle list must hold three indices per triangle", this);
        return false;
    }
    for (int i : triangles)
        if (i < 0 || i >= static_cast<int>(vertices.size())) {
            Debug::LogError("MeshCollider.SetMesh: triangle index " + std::to_string(i) + " is out of range (" +
                                std::to_string(vertices.size()) + " vertices)",
                            this);
            return false;
        }
    customVertices_ = std::move(vertices);
    customTriangles_ = std::move(triangles);
    custom_ = true;
    customVersion_ = NextVersion();
    return true;
}

void MeshCollider::ClearMesh() {
    custom_ = false;
    customVertices_.clear();
    customTriangles_.clear();
    customVersion_ = NextVersion();
}

// The resolved_ flag is needed because an empty name would otherwise match the initial
// resolvedName_. The name is stored before the lookup, so an unknown one is logged once and not on
// each access.
void MeshCollider::Resolve() const {
    if (resolved_ && resolvedName_ == mesh) return;
    resolved_ = true;
    resolvedName_ = mesh;
    primitiveVersion_ = NextVersion();
    if (!PrimitiveMesh(mesh, primitiveVertices_, primitiveTriangles_) && !mesh.empty() && !custom_)
        Debug::LogError("MeshCollider: unknown mesh '" + mesh + "' (expected Cube, Plane or Quad)", this);
}

const std::vector<Vector3>& MeshCollider::vertices() const {
    if (custom_) return customVertices_;
    Resolve();
    return primitiveVertices_;
}

const std::vector<int>& MeshCollider::triangles() const {
    if (custom_) return customTriangles_;
    Resolve();
    return primitiveTriangles_;
}

// The description points into this collider's own vectors, so it is valid only until the mesh
// changes.
void MeshCollider::DescribeShape(ShapeDesc& d) const {
    d.kind = convex ? ShapeDesc::CONVEX_MESH : ShapeDesc::TRIANGLE_MESH;
    d.vertices = &vertices();
    d.triangles = &triangles();
    // Must come after the accessor calls above: they may run Resolve, which changes
    // primitiveVersion_.
    d.dataVersion = custom_ ? customVersion_ : primitiveVersion_;
}

}  // namespace engine
