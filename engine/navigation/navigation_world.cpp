// The per-engine navigation state: its registry, the shared mesh's tiles and the crowd.
#include "engine/navigation/navigation_world.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/serialization/asset_registry.h"

namespace engine::navigation_detail {

namespace {

// Every scene's tile sits at tile (0, 0) on its own layer, so tiles cover a world this wide.
constexpr float WORLD_SIZE = 200000.0f;
constexpr int MAX_SCENE_TILES = 32;
// A 32-bit polygon reference is split into salt, tile and polygon bits: 32 tiles take 5, 131072
// polygons take 17, and 10 remain. Detour's init fails with fewer salt bits, so neither limit can
// be raised alone.
constexpr int MAX_POLYS_PER_TILE = 1 << 17;  // with 32 tiles this leaves Detour its 10 salt bits
constexpr int QUERY_NODES = 8192;
constexpr int FIRST_CROWD_CAPACITY = 64;

}  // namespace

NavigationWorld* NavigationWorld::Get(Engine* engine, bool create) {
    if (!engine) return nullptr;
    return create ? engine->Local<NavigationWorld>() : engine->FindLocal<NavigationWorld>();
}

NavigationWorld* NavigationWorld::Current(bool create) { return Get(Engine::Current(), create); }

NavigationWorld::NavigationWorld(Engine& engine) {
    mesh_ = dtAllocNavMesh();
    dtNavMeshParams p{};
    // Centres tile (0, 0) on the world origin: it spans -100000 to 100000 on x and z.
    p.orig[0] = -WORLD_SIZE * 0.5f;
    p.orig[1] = 0;
    p.orig[2] = -WORLD_SIZE * 0.5f;
    p.tileWidth = WORLD_SIZE;
    p.tileHeight = WORLD_SIZE;
    p.maxTiles = MAX_SCENE_TILES;
    p.maxPolys = MAX_POLYS_PER_TILE;
    if (!mesh_ || dtStatusFailed(mesh_->init(&p))) Debug::LogError("Navigation: could not set up the navigation mesh");
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, QUERY_NODES)))
        Debug::LogError("Navigation: could not set up navigation mesh queries");
    // The hook keeps a bare this, so the phase must not run once this world is destroyed.
    engine.AddPhaseHook(FramePhase::AfterUpdate, [this] { Step(Time::deltaTime()); });
}

NavigationWorld::~NavigationWorld() {
    // Agents may outlive the world, so their links to it are cut first. The crowd and the query
    // both point at the mesh, which is therefore freed last.
    for (NavMeshAgent* a : agents_) {
        a->world_ = nullptr;
        a->listIndex_ = -1;
        a->crowdIndex_ = -1;
    }
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

NavMeshBuildSettings& NavigationWorld::settings() {
    if (!settingsReady_) {
        // Set before loading, so a missing or broken file is tried and logged once, not on each
        // call. SetSettings raises the same flag, which keeps the file from replacing its values.
        settingsReady_ = true;
        std::error_code ec;
        const std::string path = (AssetRegistry::Root() / NavMesh::DEFAULT_SETTINGS_PATH).string();
        if (std::filesystem::exists(path, ec)) {
            std::string error;
            if (!NavMeshBuildSettings::LoadFile(path, settings_, error))
                Debug::LogError("Navigation settings not loaded, using the defaults: " + error);
        }
    }
    return settings_;
}

void NavigationWorld::QueryExtents(float radius, float height, float out[3]) const {
    // The floors keep the search box useful for small agents: radius 0.5 and height 2 give 1, 2,
    // 1, and radius 0.8 widens x and z to 1.6.
    out[0] = std::max(1.0f, radius * 2.0f);
    out[1] = std::max(2.0f, height);
    out[2] = out[0];
}

// ---- scene tiles ----------------------------------------------------------------------------

int NavigationWorld::LayerFor(int sceneHandle) {
    // A scene that already has a tile keeps its layer; otherwise the lowest free one is returned,
    // so with 0 and 2 taken the answer is 1. Nothing is reserved: the layer counts as taken only
    // after SetSceneTile has stored it.
    auto it = scenes_.find(sceneHandle);
    if (it != scenes_.end()) return it->second.layer;
    for (int layer = 0; layer < MAX_SCENE_TILES; ++layer) {
        bool used = false;
        for (auto& [h, t] : scenes_) used |= t.layer == layer;
        if (!used) return layer;
    }
    return -1;
}

// Takes over tile.data whatever the outcome: the mesh frees it later, or it is freed here when
// addTile fails. The layer must be the one the tile was built with, since Detour reads its own
// copy from the tile data.
bool NavigationWorld::SetSceneTile(int sceneHandle, int layer, TileData tile, std::string& error) {
    auto it = scenes_.find(sceneHandle);
    if (it != scenes_.end()) {
        // The old tile goes first because Detour refuses a second tile at the same position and
        // layer. If the new one then fails, the scene is left without a mesh.
        mesh_->removeTile(it->second.ref, nullptr, nullptr);
        scenes_.erase(it);
    }
    dtTileRef ref = 0;
    dtStatus status = mesh_->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, &ref);
    if (dtStatusFailed(status)) {
        dtFree(tile.data);
        error = (status & DT_OUT_OF_MEMORY) ? "out of memory" : "the mesh refused the tile";
        // Needed on failure too, as agents may have stood on the tile just removed.
        MeshChanged();
        return false;
    }
    scenes_[sceneHandle] = SceneTile{layer, ref, tile.polygons};
    MeshChanged();
    return true;
}

void NavigationWorld::RemoveScene(int sceneHandle) {
    auto it = scenes_.find(sceneHandle);
    if (it == scenes_.end()) return;
    mesh_->removeTile(it->second.ref, nullptr, nullptr);
    scenes_.erase(it);
    MeshChanged();
}

int NavigationWorld::PolygonCount(int sceneHandle) const {
    auto it = scenes_.find(sceneHandle);
    return it == scenes_.end() ? 0 : it->second.polygons;
}

void NavigationWorld::MeshChanged() {
    ++meshVersion_;
    // Agents whose polygon went away are placed again (or wait); waiting ones may now be on a mesh.
    auto agents = agents_;
    for (NavMeshAgent* a : agents) {
        // The loop walks a copy of the list, so an agent may have left since the copy was made.
        if (a->world_ != this) continue;
        if (a->crowdIndex_ >= 0) {
            const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
            // Removing a tile changes its salt, so references into it stay invalid even when a
            // rebuilt tile takes its slot. Agents on untouched tiles pass this test and keep their
            // path and velocity.
            if (query_->isValidPolyRef(ag->corridor.getFirstPoly(), crowd_->getFilter(ag->params.queryFilterType)))
                continue;
            RemoveFromCrowd(a);
        }
        a->TryPlace();
    }
}

// ---- crowd ---------------------------------------------------------------------------------

bool FindNearestPoly(const dtNavMeshQuery& query, const float p[3], const float ext[3], const dtQueryFilter& filter,
                     unsigned int& ref, float nearest[3]) {
    // ref is 0 after each failure, but nearest may have been written, so callers must go by the
    // result.
    ref = 0;
    if (!Finite(p) || !Finite(ext)) return false;
    if (dtStatusFailed(query.findNearestPoly(p, ext, &filter, &ref, nearest)) || !ref) return false;
    // With p at height 0 and a vertical extent of 2, a nearest point at height 2.5 is rejected and
    // one at exactly 2 is kept.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(nearest[i] - p[i]) > ext[i]) {
            ref = 0;
            return false;
        }
    return true;
}

void SetupFilter(int areaMask, dtQueryFilter& filter) {
    // Detour flags are 16 bits wide, so higher mask bits are dropped: 0x10001 acts like 1. The
    // filter works only if polygons carry the bit of their area in their flags.
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
}

void ConfigureCrowd(dtCrowd& crowd) {
    // Velocity sampling patterns, from cheapest to finest.
    const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
        // Starts from the crowd's present values, so the parameters not set below keep Detour's
        // defaults.
        dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(i);
        p.velBias = 0.5f;
        p.adaptiveDivs = divs[i];
        p.adaptiveRings = rings[i];
        p.adaptiveDepth = depth[i];
        crowd.setObstacleAvoidanceParams(i, &p);
    }
    SetupFilter(NavMesh::AllAreas, *crowd.getEditableFilter(0));
}

void FillAgentParams(float radius, float height, float speed, float acceleration, int obstacleAvoidanceType,
                     int filterIndex, void* userData, dtCrowdAgentParams& out) {
    out = dtCrowdAgentParams{};
    out.radius = std::max(0.01f, radius);
    out.height = std::max(0.01f, height);
    out.maxAcceleration = std::max(0.0f, acceleration);
    out.maxSpeed = std::max(0.0f, speed);
    // Both ranges follow the clamped radius: 0.5 gives 6 and 15.
    out.collisionQueryRange = out.radius * 12.0f;
    out.pathOptimizationRange = out.radius * 30.0f;
    out.separationWeight = 0;
    out.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (obstacleAvoidanceType > 0) {
        out.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // Types 1 to 4 select presets 0 to 3 of ConfigureCrowd and larger ones use preset 3; type
        // 0 leaves avoidance off.
        out.obstacleAvoidanceType = static_cast<unsigned char>(std::min(obstacleAvoidanceType, 4) - 1);
    }
    out.queryFilterType = static_cast<unsigned char>(filterIndex);
    out.userData = userData;
}

// Maps a mask to a crowd filter slot, comparing only the 16 bits a filter can hold. Slot 0 always
// allows every area and is the fallback when the slots run out; slots are not given back.
int NavigationWorld::FilterIndex(int areaMask) {
    if (filterMasks_.empty()) filterMasks_.push_back(NavMesh::AllAreas);
    int mask = areaMask & 0xffff;
    for (size_t i = 0; i < filterMasks_.size(); ++i)
        if ((filterMasks_[i] & 0xffff) == mask) return static_cast<int>(i);
    if (static_cast<int>(filterMasks_.size()) >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        Debug::LogWarning("Navigation: more than 16 different agent area masks; extra ones walk every area");
        return 0;
    }
    filterMasks_.push_back(areaMask);
    // Without a crowd the mask is just remembered, and EnsureCrowd installs it later.
    if (crowd_) SetupFilter(areaMask, *crowd_->getEditableFilter(static_cast<int>(filterMasks_.size()) - 1));
    return static_cast<int>(filterMasks_.size()) - 1;
}

// A Detour crowd has a fixed capacity and largest radius, so growing means building a new one and
// moving the agents over. Capacity doubles from 64, so 65 agents get 128 slots, and neither limit
// shrinks again. If the new crowd cannot be set up, the old one stays in use. Crowd indices and
// agent pointers fetched before the call may be stale after it.
void NavigationWorld::EnsureCrowd(int needed, float radius) {
    if (crowd_ && needed <= crowdCapacity_ && radius <= crowdRadius_) return;
    int capacity = std::max(crowdCapacity_, FIRST_CROWD_CAPACITY);
    while (capacity < needed) capacity *= 2;
    float maxRadius = std::max({crowdRadius_, radius, 0.5f});
    dtCrowd* next = dtAllocCrowd();
    if (!next || !next->init(capacity, maxRadius, mesh_)) {
        dtFreeCrowd(next);
        Debug::LogError("Navigation: could not set up a crowd of " + std::to_string(capacity) + " agents");
        return;
    }
    ConfigureCrowd(*next);
    for (size_t i = 0; i < filterMasks_.size(); ++i)
        SetupFilter(filterMasks_[i], *next->getEditableFilter(static_cast<int>(i)));
    // Agents move over with their position, velocity and move request; paths are replanned.
    if (crowd_) {
        for (NavMeshAgent* a : agents_) {
            if (a->crowdIndex_ < 0) continue;
            const dtCrowdAgent* old = crowd_->getAgent(a->crowdIndex_);
            int idx = next->addAgent(old->npos, &old->params);
            if (idx < 0) {
                // The agent stays listed as waiting, and the next MeshChanged tries to place it
                // again.
                a->crowdIndex_ = -1;
                continue;
            }
            dtCrowdAgent* ag = next->getEditableAgent(idx);
            dtVcopy(ag->vel, old->vel);
            // For a velocity request Detour keeps the wanted velocity in targetPos, hence the
            // separate call.
            if (old->targetState == DT_CROWDAGENT_TARGET_VELOCITY) next->requestMoveVelocity(idx, old->targetPos);
            else if (old->targetState != DT_CROWDAGENT_TARGET_NONE && old->targetState != DT_CROWDAGENT_TARGET_FAILED)
                next->requestMoveTarget(idx, old->targetRef, old->targetPos);
            a->crowdIndex_ = idx;
        }
        dtFreeCrowd(crowd_);
    }
    // Counted afresh, because some agents may not have made it into the new crowd.
    crowdCount_ = 0;
    for (NavMeshAgent* a : agents_) crowdCount_ += a->crowdIndex_ >= 0 ? 1 : 0;
    crowd_ = next;
    crowdCapacity_ = capacity;
    crowdRadius_ = maxRadius;
}

void NavigationWorld::Join(NavMeshAgent* agent) {
    if (agent->world_ == this && agent->listIndex_ >= 0) return;
    agent->world_ = this;
    // The membership fields are set before TryPlace, so the agent is already listed if it enters
    // the crowd there.
    agent->listIndex_ = static_cast<int>(agents_.size());
    agents_.push_back(agent);
    agent->TryPlace();
}

void NavigationWorld::Leave(NavMeshAgent* agent) {
    if (agent->world_ != this) return;
    RemoveFromCrowd(agent);
    int i = agent->listIndex_;
    if (i >= 0 && i < static_cast<int>(agents_.size()) && agents_[i] == agent) {
        // The last agent fills the gap, which keeps removal cheap but changes the order. When the
        // leaving agent is itself the last, it is written over itself and its index is cleared
        // below.
        agents_[i] = agents_.back();
        agents_[i]->listIndex_ = i;
        agents_.pop_back();
    }
    agent->listIndex_ = -1;
    agent->world_ = nullptr;
}

// Returns the crowd slot, or -1 on failure. The caller must store it in crowdIndex_, because
// removal and crowd growth find the agent through that field.
int NavigationWorld::AddToCrowd(NavMeshAgent* agent, const float pos[3]) {
    EnsureCrowd(crowdCount_ + 1, agent->radius);
    if (!crowd_) return -1;
    dtCrowdAgentParams params;
    int filter = FilterIndex(agent->areaMask);
    FillAgentParams(agent->radius, agent->height, agent->speed, agent->acceleration,
                    static_cast<int>(agent->obstacleAvoidanceType), filter, agent, params);
    int idx = crowd_->addAgent(pos, &params);
    if (idx >= 0) ++crowdCount_;
    return idx;
}

void NavigationWorld::RemoveFromCrowd(NavMeshAgent* agent) {
    if (agent->crowdIndex_ < 0 || !crowd_) return;
    crowd_->removeAgent(agent->crowdIndex_);
    agent->crowdIndex_ = -1;
    --crowdCount_;
}

void NavigationWorld::Step(float dt) {
    // Written so that a NaN time step is skipped along with zero and negative ones.
    if (!crowd_ || crowdCount_ == 0 || !(dt > 0)) return;
    // Agents only touch their own crowd slot here, and no user code runs until the loop ends.
    for (size_t i = 0; i < agents_.size(); ++i)
        if (agents_[i]->crowdIndex_ >= 0) agents_[i]->PreStep();
    crowd_->update(dt, nullptr);
    for (size_t i = 0; i < agents_.size(); ++i)
        if (agents_[i]->crowdIndex_ >= 0) agents_[i]->PostStep(dt);
}

}  // namespace engine::navigation_detail
