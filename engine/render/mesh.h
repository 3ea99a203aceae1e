// Triangle meshes (positions, normals, texture coordinates, indices and bounds), the built-in
// primitives that scene files name, and meshes read from glTF files ({"asset": "models/x.glb"}).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math/bounds.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

// Stored as numbers in scene files, hence the fixed values.
enum class PrimitiveType : int { None = -1, Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

class Mesh : public Object {
    ENGINE_OBJECT(Mesh, Object)
public:
    // Setting data bumps version(), which tells the GPU copy to refresh. Triangles are index
    // triples, clockwise when seen from the front.
    const std::vector<Vector3>& vertices() const noexcept { return vertices_; }
    const std::vector<Vector3>& normals() const noexcept { return normals_; }
    const std::vector<Vector2>& uv() const noexcept { return uv_; }
    const std::vector<uint32_t>& triangles() const noexcept { return triangles_; }
    void SetVertices(std::vector<Vector3> vertices);
    void SetNormals(std::vector<Vector3> normals);
    void SetUVs(std::vector<Vector2> uv);
    // Indices past the vertex count are refused with an error and the old triangles stay.
    void SetTriangles(std::vector<uint32_t> triangles);
    void Clear();

    // Smooth normals from the triangles, weighted by face area.
    void RecalculateNormals();
    void RecalculateBounds();
    // Local space; kept up to date by SetVertices.
    const Bounds& bounds() const noexcept { return bounds_; }
    int vertexCount() const noexcept { return static_cast<int>(vertices_.size()); }
    uint64_t version() const noexcept { return version_; }

    // The shared built-in mesh (none for PrimitiveType::None). Sizes: a unit cube, a sphere of
    // diameter 1, a capsule and a cylinder 2 high and 1 wide, a 10x10 plane facing up, a unit
    // quad facing -Z (towards a camera that looks along +Z).
    static Mesh* Primitive(PrimitiveType type);
    static ObjectPtr<Mesh> CreatePrimitive(PrimitiveType type);

    // Every triangle primitive of every mesh node of a .gltf or .glb file, in world space of
    // the file's default scene, merged into one mesh. None with a message when it cannot be read.
    static ObjectPtr<Mesh> LoadGltf(const std::filesystem::path& file, std::string& error);

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<uint32_t> triangles_;
    Bounds bounds_;
    uint64_t version_ = 1;
};

}  // namespace engine
