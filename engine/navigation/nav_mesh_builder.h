// Input geometry of navigation mesh builds: explicit sources (triangle meshes and boxes with a
// transform) and the collectors that turn navigation-static objects into sources.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math/matrix4x4.h"
#include "engine/core/math/vector3.h"

namespace engine {

class GameObject;
class Scene;

enum class NavMeshBuildSourceShape { Mesh = 0, Box = 1 };

struct NavMeshBuildSource {
    NavMeshBuildSourceShape shape = NavMeshBuildSourceShape::Box;
    Matrix4x4 transform = Matrix4x4::identity;  // local to world
    Vector3 size{1, 1, 1};  // Box: full size, centred on the local origin
    // Mesh: local vertices and triangles (three indices each; front faces wind clockwise seen
    // from the front, so a floor faces up when its triangles turn clockwise seen from above).
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    int area = 0;  // NavMesh::NOT_WALKABLE_AREA makes it an obstacle only
    std::string objectName;  // the object it came from, for messages (empty for explicit sources)

    static NavMeshBuildSource Box(const Matrix4x4& transform, Vector3 size, int area = 0);
    static NavMeshBuildSource Mesh(const Matrix4x4& transform, std::vector<Vector3> vertices, std::vector<int> indices,
                                   int area = 0);
};

class NavMeshBuilder {
public:
    // Adds the sources of one navigation-static, active object.
    using Collector = std::function<void(GameObject& object, std::vector<NavMeshBuildSource>& out)>;

    // The physics colliders of the scene's active objects marked navigationStatic, then what
    // every added collector finds on them.
    static std::vector<NavMeshBuildSource> CollectSources(const Scene* scene);
    static int AddCollector(Collector collector);
    static void RemoveCollector(int key);

    // World-space triangles of a source, appended (indices offset to the existing vertices).
    static void AppendTriangles(const NavMeshBuildSource& source, std::vector<Vector3>& vertices,
                                std::vector<int>& indices);
};

}  // namespace engine
