// The navigation mesh: built per scene from navigation-static geometry when the scene loads
// (or on request), and queried as one surface across every loaded scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/vector3.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "engine/navigation/nav_mesh_settings.h"

namespace engine {

class Scene;

struct NavMeshHit {
    Vector3 position;
    Vector3 normal;
    float distance = 0;
    int mask = 0;  // area bit of the polygon found
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

class NavMeshPath {
public:
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() {
        corners.clear();
        polygons_.clear();
        status = NavMeshPathStatus::PathInvalid;
    }

private:
    friend class NavMesh;
    friend class NavMeshAgent;
    // The polygon corridor behind the corners, valid while the mesh is unchanged; lets an agent
    // follow exactly this path.
    std::vector<uint32_t> polygons_;
    uint64_t meshVersion_ = 0;
    int areaMask_ = -1;
};

class NavMesh {
public:
    static constexpr int AllAreas = -1;
    // Areas 0..15 exist; a polygon of area a has mask bit (1 << a).
    static constexpr int WALKABLE_AREA = 0;
    static constexpr int NOT_WALKABLE_AREA = 1;
    static constexpr int AREA_COUNT = 16;
    static constexpr const char* DEFAULT_SETTINGS_PATH = "navigation.json";  // in the assets folder

    // Nearest point of the mesh within maxDistance of sourcePosition.
    static bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
    // Corners from source to target. True when a path exists (complete or partial); a target
    // that cannot be reached gives the partial path to the closest reachable point.
    static bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path);
    // Traces along the surface; true when an edge stops the line before target (hit says where).
    // A source off the mesh counts as blocked at once.
    static bool Raycast(Vector3 source, Vector3 target, NavMeshHit& hit, int areaMask);

    // (Re)builds the scene's mesh from its navigation-static objects, plus `extraSources`.
    // Returns false (and logs why) when nothing walkable could be built.
    static bool BuildForScene(Scene* scene, const std::vector<NavMeshBuildSource>& extraSources = {});
    static bool BuildForScene(Scene* scene, const std::vector<NavMeshBuildSource>& extraSources,
                              const NavMeshBuildSettings& settings);
    static void RemoveForScene(Scene* scene);
    static bool HasMesh(const Scene* scene);
    static int PolygonCount(const Scene* scene);

    // The engine's default build settings: read from DEFAULT_SETTINGS_PATH on first use (the
    // built-in defaults when the file is absent), replaced by LoadSettings / SetSettings.
    // A bad file is reported with an error naming it, and the settings stay as they were.
    static bool LoadSettings(const std::string& path);
    static NavMeshBuildSettings GetSettings();
    static void SetSettings(const NavMeshBuildSettings& settings);
    // The defaults, overridden by the scene's first active NavMeshSettings component.
    static NavMeshBuildSettings SettingsForScene(const Scene* scene);
};

}  // namespace engine
