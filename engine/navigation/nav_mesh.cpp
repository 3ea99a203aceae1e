// NavMesh queries over every loaded scene's mesh, per-scene builds, and the build that runs
// when a scene loads.
#include "engine/navigation/nav_mesh.h"

#include <algorithm>
#include <cmath>

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/navigation/navigation_world.h"

namespace engine {

using navigation_detail::NavigationWorld;

namespace {

// A corridor longer than this is cut off by findPath at its far end; its last polygon is then not
// the target's, so CalculatePath reports it as partial.
constexpr int MAX_PATH_POLYS = 4096;
constexpr int MAX_PATH_CORNERS = 1024;
// Larger search boxes only cost time: the shared mesh is no wider than this.
constexpr float MAX_QUERY_REACH = 1e5f;

Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }

// Gates the automatic build on load, so that scenes without active navigation-static objects don't
// log BuildForScene's "not built" warning. Calling BuildForScene directly skips this check.
bool SceneHasNavigationContent(const Scene* scene) {
    for (GameObject* go : scene->GetAllGameObjects())
        if (go->navigationStatic && go->activeInHierarchy()) return true;
    return false;
}

// Meshes follow their scenes: built when one loads, dropped when it unloads. The listeners
// hold no state; the per-engine world is looked up (or made) when there is work.
struct SceneHooks {
    SceneHooks() {
        SceneManager::sceneLoaded().AddListener([](Scene* scene, LoadSceneMode) {
            if (!scene || !SceneHasNavigationContent(scene)) return;
            NavMesh::BuildForScene(scene);
        });
        SceneManager::sceneUnloaded().AddListener([](Scene* scene) {
            if (!scene) return;
            // Passing false keeps an unload from making a world merely to remove a scene from it.
            if (NavigationWorld* w = NavigationWorld::Current(false)) w->RemoveScene(scene->handle());
        });
    }
};
// Constructing this object is what registers the two listeners, during static initialisation;
// nothing else refers to it.
const SceneHooks SCENE_HOOKS;

// Logs when it returns null, so callers just return their failure value.
NavigationWorld* RequireWorld(const char* what) {
    NavigationWorld* w = NavigationWorld::Current();
    if (!w) Debug::LogError(std::string("NavMesh.") + what + " needs a running engine");
    return w;
}

bool FindNearest(NavigationWorld& w, Vector3 p, const float ext[3], const dtQueryFilter& filter, dtPolyRef& ref,
                 float nearest[3]) {
    return navigation_detail::FindNearestPoly(*w.query(), &p.x, ext, filter, ref, nearest);
}

// Area 0 gives 1 and area 3 gives 8; a reference the mesh rejects gives 0, which matches no area.
int AreaMaskOf(NavigationWorld& w, dtPolyRef ref) {
    unsigned char area = 0;
    if (dtStatusFailed(w.mesh()->getPolyArea(ref, &area))) return 0;
    return 1 << area;
}

}  // namespace

bool NavMesh::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    NavigationWorld* w = RequireWorld("SamplePosition");
    // Written as a negated comparison so that a NaN distance is refused along with negative ones.
    if (!w || !(maxDistance >= 0)) return false;
    dtQueryFilter filter;
    navigation_detail::SetupFilter(areaMask, filter);
    const float reach = std::min(maxDistance, MAX_QUERY_REACH);
    const float ext[3] = {reach, reach, reach};
    dtPolyRef ref;
    float nearest[3];
    if (!FindNearest(*w, sourcePosition, ext, filter, ref, nearest)) return false;
    float d = Vector3::Distance(V(nearest), sourcePosition);
    // The search box reaches further than the radius at its corners: with maxDistance 2, a point
    // offset by (1.5, 1.5, 0) lies in the box but is 2.12 away, so it is refused here.
    if (d > maxDistance) return false;
    hit.position = V(nearest);
    hit.normal = Vector3::up;
    hit.distance = d;
    hit.mask = AreaMaskOf(*w, ref);
    hit.hit = true;
    return true;
}

// The path is filled in after the last query has succeeded, so every false return leaves it
// without corners and with PathInvalid.
bool NavMesh::CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) {
    path.ClearCorners();
    NavigationWorld* w = RequireWorld("CalculatePath");
    if (!w) return false;
    dtQueryFilter filter;
    navigation_detail::SetupFilter(areaMask, filter);
    const NavMeshBuildSettings& s = w->settings();
    float ext[3];
    // Both ends are searched with the agent size of the engine-wide settings, even in a scene
    // built with its own NavMeshSettings.
    w->QueryExtents(s.agentRadius, s.agentHeight, ext);
    dtPolyRef startRef, endRef;
    float start[3], end[3];
    if (!FindNearest(*w, source, ext, filter, startRef, start) || !FindNearest(*w, target, ext, filter, endRef, end))
        return false;
    std::vector<dtPolyRef> polys(MAX_PATH_POLYS);
    int n = 0;
    dtStatus status = w->query()->findPath(startRef, endRef, start, end, &filter, polys.data(), &n, MAX_PATH_POLYS);
    if (dtStatusFailed(status) || n == 0) return false;
    // The last polygon is compared as well as the flag, which also catches a corridor cut short by
    // the buffer.
    bool partial = (status & DT_PARTIAL_RESULT) != 0 || polys[n - 1] != endRef;
    if (partial) {
        // The path ends at the point of its last polygon nearest the target.
        float closest[3];
        // Without moving the end, the corners would be computed towards a point outside the
        // corridor's last polygon.
        if (dtStatusSucceed(w->query()->closestPointOnPoly(polys[n - 1], end, closest, nullptr))) dtVcopy(end, closest);
    }
    std::vector<float> verts(MAX_PATH_CORNERS * 3);
    int count = 0;
    if (dtStatusFailed(w->query()->findStraightPath(start, end, polys.data(), n, verts.data(), nullptr, nullptr, &count,
                                                    MAX_PATH_CORNERS, 0)) ||
        count == 0)
        return false;
    for (int i = 0; i < count; ++i) path.corners.push_back(V(&verts[i * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    // The corridor, mesh version and area mask let NavMeshAgent::SetPath tell whether it can
    // follow these polygons as they are or must search again.
    path.polygons_.assign(polys.begin(), polys.begin() + n);
    path.meshVersion_ = w->meshVersion();
    path.areaMask_ = areaMask;
    return true;
}

bool NavMesh::Raycast(Vector3 source, Vector3 target, NavMeshHit& hit, int areaMask) {
    hit = NavMeshHit{};
    NavigationWorld* w = RequireWorld("Raycast");
    if (!w) return false;
    dtQueryFilter filter;
    navigation_detail::SetupFilter(areaMask, filter);
    const NavMeshBuildSettings& s = w->settings();
    float ext[3];
    w->QueryExtents(s.agentRadius, s.agentHeight, ext);
    dtPolyRef startRef;
    float start[3];
    // Tested before the lookup because a failed lookup below counts as a hit; a non-finite source
    // returns false with the default hit instead.
    if (!navigation_detail::Finite(&source.x)) return false;
    if (!FindNearest(*w, source, ext, filter, startRef, start)) {
        // The hit keeps distance 0 and mask 0, since no polygon was found to measure from.
        hit.position = source;
        hit.hit = true;
        return true;
    }
    std::vector<dtPolyRef> visited(MAX_PATH_POLYS);
    int n = 0;
    float t = 0, normal[3] = {0, 0, 0};
    if (!navigation_detail::Finite(&target.x)) return false;
    if (dtStatusFailed(
            w->query()->raycast(startRef, start, &target.x, &filter, &t, normal, visited.data(), &n, MAX_PATH_POLYS)))
        return false;
    // Detour reports a t above 1 when the line reaches its target, otherwise the fraction
    // travelled: from x = 0 to x = 10, t = 0.4 stops at x = 4.
    const bool blocked = t <= 1.0f;
    Vector3 a = V(start);
    Vector3 p = blocked ? a + (target - a) * t : target;
    if (n > 0) {
        // Detour's raycast works in the xz plane, so the interpolated y can lie above or below the
        // ground. It is replaced by the surface height, and kept if that query fails.
        float h = p.y;
        if (dtStatusSucceed(w->query()->getPolyHeight(visited[n - 1], &p.x, &h))) p.y = h;
        hit.mask = AreaMaskOf(*w, visited[n - 1]);
    }
    hit.position = p;
    hit.normal = blocked ? V(normal) : Vector3::zero;
    // Measured from the source's nearest point on the mesh, not from the source as passed in.
    hit.distance = Vector3::Distance(a, p);
    hit.hit = blocked;
    return blocked;
}

bool NavMesh::BuildForScene(Scene* scene, const std::vector<NavMeshBuildSource>& extraSources) {
    // A null scene is fine here: it yields the default settings, and the overload called next
    // reports the error.
    return BuildForScene(scene, extraSources, SettingsForScene(scene));
}

bool NavMesh::BuildForScene(Scene* scene, const std::vector<NavMeshBuildSource>& extraSources,
                            const NavMeshBuildSettings& settings) {
    if (!scene) {
        Debug::LogError("NavMesh.BuildForScene: no scene given");
        return false;
    }
    NavigationWorld* w = RequireWorld("BuildForScene");
    if (!w) return false;
    std::vector<NavMeshBuildSource> sources = NavMeshBuilder::CollectSources(scene);
    sources.insert(sources.end(), extraSources.begin(), extraSources.end());
    const int layer = w->LayerFor(scene->handle());
    std::string error;
    navigation_detail::TileData tile;
    // The three steps run in order and stop at the first failure, each leaving its reason in error
    // for the warning below.
    if (layer < 0) {
        error = "too many scenes have a navigation mesh (at most 32)";
    } else if (navigation_detail::BuildTile(sources, settings, layer, tile, error) &&
               w->SetSceneTile(scene->handle(), layer, tile, error)) {
        return true;
    }
    // A failed rebuild also drops the mesh the scene had before, so queries don't answer from
    // outdated geometry.
    w->RemoveScene(scene->handle());
    Debug::LogWarning("Navigation mesh of scene '" + scene->name() + "' not built: " + error);
    return false;
}

void NavMesh::RemoveForScene(Scene* scene) {
    if (!scene) return;
    if (NavigationWorld* w = NavigationWorld::Current(false)) w->RemoveScene(scene->handle());
}

bool NavMesh::HasMesh(const Scene* scene) { return PolygonCount(scene) > 0; }

int NavMesh::PolygonCount(const Scene* scene) {
    NavigationWorld* w = scene ? NavigationWorld::Current(false) : nullptr;
    return w ? w->PolygonCount(scene->handle()) : 0;
}

bool NavMesh::LoadSettings(const std::string& path) {
    NavigationWorld* w = RequireWorld("LoadSettings");
    if (!w) return false;
    // Loading goes into a copy, so a file that fails halfway can't leave the world with mixed
    // settings.
    NavMeshBuildSettings s = w->settings();
    std::string error;
    if (!NavMeshBuildSettings::LoadFile(path, s, error)) {
        Debug::LogError("Navigation settings not loaded: " + error);
        return false;
    }
    w->SetSettings(s);
    return true;
}

NavMeshBuildSettings NavMesh::GetSettings() {
    // Unlike the other settings calls this one logs nothing without an engine; it falls back to
    // the built-in defaults.
    NavigationWorld* w = NavigationWorld::Current();
    return w ? w->settings() : NavMeshBuildSettings{};
}

void NavMesh::SetSettings(const NavMeshBuildSettings& settings) {
    // Validate returns an empty string for acceptable settings, otherwise the reason for refusing
    // them.
    std::string invalid = settings.Validate();
    if (!invalid.empty()) {
        Debug::LogError("NavMesh.SetSettings refused: " + invalid);
        return;
    }
    if (NavigationWorld* w = RequireWorld("SetSettings")) w->SetSettings(settings);
}

NavMeshBuildSettings NavMesh::SettingsForScene(const Scene* scene) {
    NavMeshBuildSettings s = GetSettings();
    if (!scene) return s;
    for (GameObject* go : scene->GetAllGameObjects()) {
        if (!go->activeInHierarchy()) continue;
        // The component replaces the defaults as a whole rather than field by field. The cast
        // copies just its settings part, and the first match in the scene's object order wins.
        if (auto* own = go->GetComponent<NavMeshSettings>()) return static_cast<const NavMeshBuildSettings&>(*own);
    }
    return s;
}

}  // namespace engine
