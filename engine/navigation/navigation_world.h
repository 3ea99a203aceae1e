// Per-engine navigation state: one detour mesh holding a tile per scene (scenes overlap
// freely: each tile sits on its own layer), the query object, the crowd and the agents in it.
// Internal to engine/navigation and its benchmark; Detour types are only forward-declared.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/navigation/nav_mesh_builder.h"
#include "engine/navigation/nav_mesh_settings.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;
struct dtCrowdAgentParams;

namespace engine {

class Engine;
class GameObject;
class NavMeshAgent;

namespace navigation_detail {

// A built tile for the shared mesh; the memory comes from dtAlloc and the mesh frees it.
struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
};

// The voxel build of one scene's geometry. False with a message when nothing walkable came out.
bool BuildTile(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings, int layer,
               TileData& out, std::string& error);

// The built-in collector: the object's enabled, non-trigger physics colliders.
void CollectColliders(GameObject& object, std::vector<NavMeshBuildSource>& out);

// Crowd and agent configuration, shared with the benchmark's bare crowd so both do the same work.
void ConfigureCrowd(dtCrowd& crowd);
void FillAgentParams(float radius, float height, float speed, float acceleration, int obstacleAvoidanceType,
                     int filterIndex, void* userData, dtCrowdAgentParams& out);
// The polygon nearest p whose nearest point lies inside the box p +- ext (Detour alone also
// answers polygons that merely have their bounds in the box).
bool FindNearestPoly(const dtNavMeshQuery& query, const float p[3], const float ext[3], const dtQueryFilter& filter,
                     unsigned int& ref, float nearest[3]);
// Detour turns coordinates into tile indices: NaN and infinite input must not reach it.
inline bool Finite(const float* p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// Areas of a mask as the include flags of a query filter (bit a set: area a allowed).
void SetupFilter(int areaMask, dtQueryFilter& filter);

class NavigationWorld {
public:
    // Created on first use per engine and destroyed with it.
    static NavigationWorld* Get(Engine* engine, bool create = true);
    static NavigationWorld* Current(bool create = true);

    explicit NavigationWorld(Engine& engine);
    ~NavigationWorld();
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    dtNavMesh* mesh() const noexcept { return mesh_; }
    dtNavMeshQuery* query() const noexcept { return query_; }
    // Bumped whenever a tile comes or goes: cached polygon paths older than this are stale.
    uint64_t meshVersion() const noexcept { return meshVersion_; }

    NavMeshBuildSettings& settings();
    void SetSettings(const NavMeshBuildSettings& s) {
        settings_ = s;
        settingsReady_ = true;
    }
    // Half extents for snapping query end points and agents onto the mesh.
    void QueryExtents(float radius, float height, float out[3]) const;

    // Scene meshes, keyed by scene handle.
    int LayerFor(int sceneHandle);  // -1 when every layer is taken
    bool SetSceneTile(int sceneHandle, int layer, TileData tile, std::string& error);
    void RemoveScene(int sceneHandle);
    int PolygonCount(int sceneHandle) const;

    // Crowd membership; agents off the mesh wait in the list until a mesh appears under them.
    void Join(NavMeshAgent* agent);
    void Leave(NavMeshAgent* agent);
    // Puts a listed agent into the crowd at pos (already on the mesh); false when it is full.
    int AddToCrowd(NavMeshAgent* agent, const float pos[3]);
    void RemoveFromCrowd(NavMeshAgent* agent);
    dtCrowd* crowd() const noexcept { return crowd_; }
    float crowdRadius() const noexcept { return crowdRadius_; }
    int FilterIndex(int areaMask);
    size_t agentCount() const noexcept { return agents_.size(); }

    void Step(float dt);

private:
    struct SceneTile {
        int layer = 0;
        unsigned int ref = 0;
        int polygons = 0;
    };
    void EnsureCrowd(int needed, float radius);
    void MeshChanged();

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    uint64_t meshVersion_ = 1;
    std::map<int, SceneTile> scenes_;
    NavMeshBuildSettings settings_;
    bool settingsReady_ = false;

    dtCrowd* crowd_ = nullptr;
    int crowdCapacity_ = 0;
    float crowdRadius_ = 0;
    int crowdCount_ = 0;
    std::vector<int> filterMasks_;
    std::vector<NavMeshAgent*> agents_;  // every enabled agent, in the crowd or waiting
};

}  // namespace navigation_detail
}  // namespace engine
