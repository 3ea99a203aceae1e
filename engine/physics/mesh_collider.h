// A collider made of triangles: one of the primitive meshes by name ("Cube": the unit cube,
// "Plane": 10 x 10 in XZ facing up, "Quad": 1 x 1 in XY facing -Z), or a triangle list given in
// code. Triangles are hit from their front side (clockwise seen from the front). A convex mesh
// collider uses the hull of the vertices; concave ones are static only: on a Rigidbody they
// act as their hull too (with a warning).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class MeshCollider : public Collider {
    ENGINE_OBJECT(MeshCollider, Collider)
public:
    std::string mesh;  // primitive mesh name; ignored once SetMesh was called
    bool convex = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("mesh", mesh);
        v("convex", convex);
    }

    // Local-space vertices and three indices per triangle. Bad indices are refused with an
    // error and leave the mesh as it was.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    // Back to the primitive named by `mesh`.
    void ClearMesh();

    // The triangles in use (the primitive's when none were given in code).
    const std::vector<Vector3>& vertices() const;
    const std::vector<int>& triangles() const;

    // The primitive meshes; false for an unknown name.
    static bool PrimitiveMesh(const std::string& name, std::vector<Vector3>& vertices, std::vector<int>& triangles);

protected:
    void DescribeShape(physics_internal::ShapeDesc& desc) const override;

private:
    void Resolve() const;

    bool custom_ = false;
    std::vector<Vector3> customVertices_;
    std::vector<int> customTriangles_;
    uint64_t customVersion_ = 0;
    // Cache of the primitive named by `mesh`.
    mutable std::string resolvedName_;
    mutable bool resolved_ = false;
    mutable std::vector<Vector3> primitiveVertices_;
    mutable std::vector<int> primitiveTriangles_;
    mutable uint64_t primitiveVersion_ = 0;
};

}  // namespace engine
