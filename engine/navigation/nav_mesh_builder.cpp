// Build sources, the collector registry, and the voxel build (Recast) of one scene's tile.
#include "engine/navigation/nav_mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <utility>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/navigation_world.h"

namespace engine {

// Turns scene objects into a single packed Detour tile. CollectSources gathers boxes and meshes
// from navigation-static objects, first from their colliders and then from the registered
// collectors. BuildTile has AppendTriangles flatten those sources into one world-space triangle
// list, marks each triangle walkable by slope and area, and sends the list through the Recast
// stages. Each stage reads what an earlier one produced, so their order is fixed. The collector
// list and its key counter are function-local statics shared by every caller. A failed build
// returns false with a message in error and leaves out untouched.
NavMeshBuildSource NavMeshBuildSource::Box(const Matrix4x4& transform, Vector3 size, int area) {
    NavMeshBuildSource s;
    s.shape = NavMeshBuildSourceShape::Box;
    s.transform = transform;
    s.size = size;
    s.area = area;
    return s;
}

// The arrays are taken by value and moved in, so a caller passing temporaries pays for no copy.
// Indices are not checked here; AppendTriangles drops triangles that point outside the vertices.
NavMeshBuildSource NavMeshBuildSource::Mesh(const Matrix4x4& transform, std::vector<Vector3> vertices,
                                            std::vector<int> indices, int area) {
    NavMeshBuildSource s;
    s.shape = NavMeshBuildSourceShape::Mesh;
    s.transform = transform;
    s.vertices = std::move(vertices);
    s.indices = std::move(indices);
    s.area = area;
    return s;
}

namespace {

struct CollectorEntry {
    int key;
    NavMeshBuilder::Collector fn;
};

// A function-local static is built on first use, so a collector can register even during another
// file's static initialization.
std::vector<CollectorEntry>& Collectors() {
    static std::vector<CollectorEntry> list;
    return list;
}

// Starts at 0 and is incremented before use, so the first key handed out is 1. Removing a
// collector does not give its key back.
int& NextCollectorKey() {
    static int key = 0;
    return key;
}

// Recast's walkable test takes cross(b - a, c - a) as the face normal.
Vector3 FaceNormal(Vector3 a, Vector3 b, Vector3 c) { return Vector3::Cross(b - a, c - a); }

// Emits a box centred on the local origin as six separate faces with four vertices each: 24
// vertices and 36 indices. The source's transform is not applied here; AppendTriangles does that.
void AppendBox(const NavMeshBuildSource& s, std::vector<Vector3>& verts, std::vector<int>& idx) {
    Vector3 h = s.size * 0.5f;
    const Vector3 axes[3] = {{h.x, 0, 0}, {0, h.y, 0}, {0, 0, h.z}};
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            Vector3 n = axes[axis] * static_cast<float>(sign);
            Vector3 u = axes[(axis + 1) % 3], w = axes[(axis + 2) % 3];
            // The corner order below gives a normal along cross(u, w). For the face on the
            // negative side that points inward, so swapping u and w turns it outward and the top
            // face passes the slope test.
            if (Vector3::Dot(Vector3::Cross(u, w), n) < 0) std::swap(u, w);
            int base = static_cast<int>(verts.size());
            verts.push_back(n - u - w);
            verts.push_back(n + u - w);
            verts.push_back(n + u + w);
            verts.push_back(n - u + w);
            for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
        }
}

}  // namespace

int NavMeshBuilder::AddCollector(Collector collector) {
    int key = ++NextCollectorKey();
    Collectors().push_back({key, std::move(collector)});
    return key;
}

// A key that is not in the list removes nothing.
void NavMeshBuilder::RemoveCollector(int key) {
    std::erase_if(Collectors(), [key](const CollectorEntry& e) { return e.key == key; });
}

std::vector<NavMeshBuildSource> NavMeshBuilder::CollectSources(const Scene* scene) {
    std::vector<NavMeshBuildSource> out;
    if (!scene) return out;
    auto collectors = Collectors();  // a collector may add or remove collectors
    for (GameObject* go : scene->GetAllGameObjects()) {
        if (!go->navigationStatic || !go->activeInHierarchy()) continue;
        // Marks where this object's sources begin, so the loop below names only those. A source
        // that a collector has already named keeps its name.
        size_t first = out.size();
        navigation_detail::CollectColliders(*go, out);
        for (auto& c : collectors) c.fn(*go, out);
        for (size_t i = first; i < out.size(); ++i)
            if (out[i].objectName.empty()) out[i].objectName = go->name;
    }
    return out;
}

// Appends to both arrays without clearing them, so BuildTile can gather many sources into one
// list.
void NavMeshBuilder::AppendTriangles(const NavMeshBuildSource& source, std::vector<Vector3>& vertices,
                                     std::vector<int>& indices) {
    std::vector<Vector3> local;
    std::vector<int> tris;
    if (source.shape == NavMeshBuildSourceShape::Box) {
        AppendBox(source, local, tris);
    } else {
        local = source.vertices;
        const int n = static_cast<int>(local.size());
        // One or two leftover indices at the end are ignored: 8 indices give two triangles.
        for (size_t i = 0; i + 2 < source.indices.size(); i += 3) {
            int a = source.indices[i], b = source.indices[i + 1], c = source.indices[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;  // bad index: skip the triangle
            tris.insert(tris.end(), {a, b, c});
        }
    }
    // A mirroring transform turns faces inside out; swap the winding back.
    bool flip = source.transform.determinant() < 0;
    // Local indices are shifted past the vertices already present: with 24 in the array, local
    // index 3 becomes 27.
    int base = static_cast<int>(vertices.size());
    // Every vertex is copied, even one no kept triangle uses, so stray vertices still count in
    // BuildTile's distance check and bounds.
    for (Vector3 v : local) vertices.push_back(source.transform.MultiplyPoint3x4(v));
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        indices.push_back(base + tris[i]);
        // With flip set, triangle (0, 1, 2) is written as (0, 2, 1).
        indices.push_back(base + tris[flip ? i + 2 : i + 1]);
        indices.push_back(base + tris[flip ? i + 1 : i + 2]);
    }
}

namespace navigation_detail {

namespace {

// Polygons keep the area of their triangles as Recast area codes 1..16 (0 is Recast's "none").
constexpr unsigned char AreaCode(int area) { return static_cast<unsigned char>(area + 1); }
// Beyond this many cells a side a single tile gets slow and its vertex indices overflow.
constexpr int MAX_GRID_CELLS = 8000;
// Fewer cells than this across x or z leave the rasterizer no room (it writes out of its grid),
// and floats beyond this distance from the origin are too coarse for its cell arithmetic.
constexpr int MIN_GRID_CELLS = 3;
constexpr float MAX_COORDINATE = 50000.0f;

// "'Floor', 'Wall'": the objects of the given sources, each once, a few at most.
std::string ObjectNames(const std::vector<const NavMeshBuildSource*>& sources) {
    std::vector<std::string> names;
    for (const NavMeshBuildSource* s : sources) {
        std::string name = s->objectName.empty() ? "(a source given by code)" : "'" + s->objectName + "'";
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    std::string out;
    // With seven distinct names this lists the first five and then adds " and 2 more".
    for (size_t i = 0; i < names.size() && i < 5; ++i) out += (i ? ", " : "") + names[i];
    if (names.size() > 5) out += " and " + std::to_string(names.size() - 5) + " more";
    return out;
}
// Matches Detour's own limit of six vertices per polygon, DT_VERTS_PER_POLYGON.
constexpr int MAX_VERTS_PER_POLY = 6;

// Recast objects must be released by their matching rcFree function. One deleter with an overload
// per type lets unique_ptr do that on every early return in BuildTile.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using RecastPtr = std::unique_ptr<T, RecastFree>;

}  // namespace

bool BuildTile(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings, int layer,
               TileData& out, std::string& error) {
    // Checked first because the cell sizes are used as divisors further down.
    std::string invalid = settings.Validate();
    if (!invalid.empty()) {
        error = "bad settings: " + invalid;
        return false;
    }
    std::vector<Vector3> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    // A face is walkable when its unit normal's y exceeds this cosine. At a 45 degree limit that
    // is about 0.707: a 30 degree ramp (0.866) passes, a 60 degree one (0.5) does not.
    const float walkableCos = std::cos(settings.agentSlope * Mathf::Deg2Rad);
    std::vector<const NavMeshBuildSource*> used, far;
    for (const NavMeshBuildSource& s : sources) {
        size_t first = tris.size();
        size_t firstVertex = verts.size();
        NavMeshBuilder::AppendTriangles(s, verts, tris);
        if (tris.size() > first) used.push_back(&s);
        // The comparison is negated so that NaN, which fails every comparison, also counts as too
        // far. The break lists a source once however many of its vertices are out of range.
        for (size_t v = firstVertex; v < verts.size(); ++v)
            if (!(std::abs(verts[v].x) <= MAX_COORDINATE && std::abs(verts[v].y) <= MAX_COORDINATE &&
                  std::abs(verts[v].z) <= MAX_COORDINATE)) {
                far.push_back(&s);
                break;
            }
        // An unwalkable or out-of-range area does not drop the source. Its triangles are still
        // rasterized as solid, so they keep blocking the space they fill.
        bool walkableArea = s.area != NavMesh::NOT_WALKABLE_AREA && s.area >= 0 && s.area < NavMesh::AREA_COUNT;
        for (size_t i = first; i + 2 < tris.size(); i += 3) {
            Vector3 n = FaceNormal(verts[tris[i]], verts[tris[i + 1]], verts[tris[i + 2]]);
            float len = n.magnitude();
            // The length test comes before the division, so a degenerate triangle is unwalkable
            // instead of giving 0 / 0.
            bool walkable = walkableArea && len > 0 && n.y / len > walkableCos;
            // Exactly one entry per triangle, since the rasterizer reads areas in step with tris.
            areas.push_back(walkable ? AreaCode(s.area) : RC_NULL_AREA);
        }
    }
    // Also guarantees that verts is not empty when its first element's address is taken below.
    if (tris.empty()) {
        error = "no navigation-static geometry";
        return false;
    }
    // Must come before the grid size is computed, as huge or non-finite bounds would not convert
    // to usable cell counts.
    if (!far.empty()) {
        std::ostringstream msg;
        msg << "navigation-static geometry of " << ObjectNames(far) << " lies farther than " << MAX_COORDINATE
            << " m from the origin on some axis (or is not a finite number)";
        error = msg.str();
        return false;
    }

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentSlope;
    // Height and radius round up and climb rounds down, so rounding never grants the agent more
    // than it can do. With 0.3 high cells, a height of 2.0 becomes 7 cells and a climb of 0.4
    // becomes 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are divided by the square of the cell size: with 0.25 cells, the merge area of 20
    // below becomes 320 cells.
    cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = MAX_VERTS_PER_POLY;
    // Unlike the limits above, the two detail values stay in world units.
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    const float* flat = &verts[0].x;
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "vertices are handed to Recast as float triples");
    const int nverts = static_cast<int>(verts.size());
    const int ntris = static_cast<int>(tris.size() / 3);
    rcCalcBounds(flat, nverts, cfg.bmin, cfg.bmax);
    // Room above the highest surface for the agent to stand.
    cfg.bmax[1] += settings.agentHeight;
    // Here width counts cells along x and height counts cells along z, not up.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width < MIN_GRID_CELLS || cfg.height < MIN_GRID_CELLS) {
        std::ostringstream msg;
        msg << "the navigation-static geometry of " << ObjectNames(used) << " spans " << (cfg.bmax[0] - cfg.bmin[0])
            << " x " << (cfg.bmax[2] - cfg.bmin[2]) << " m on x and z, fewer than " << MIN_GRID_CELLS << " cells of "
            << cfg.cs << " m across";
        error = msg.str();
        return false;
    }
    if (cfg.width > MAX_GRID_CELLS || cfg.height > MAX_GRID_CELLS) {
        error = "the level is " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                " cells, more than one tile holds (" + std::to_string(MAX_GRID_CELLS) + " a side): raise cellSize";
        return false;
    }

    // False turns off Recast's logging and timers; failures are reported through error instead.
    rcContext ctx(false);
    RecastPtr<rcHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the height field";
        return false;
    }
    // The last argument is the merge threshold: where overlapping spans have tops within
    // walkableClimb of each other, the higher area code wins, so walkable beats unwalkable.
    if (!rcRasterizeTriangles(&ctx, flat, nverts, tris.data(), areas.data(), ntris, *hf, cfg.walkableClimb)) {
        error = "could not rasterize the geometry";
        return false;
    }
    // This filter makes low obstacles walkable and would undo the ledge filter's work if it ran
    // after it. All three must finish before the compact field is built, because that keeps only
    // walkable spans.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        error = "could not build the compact height field";
        return false;
    }
    // The compact field holds its own data, so the memory of the solid one is released before the
    // later stages allocate.
    hf.reset();
    // Erosion pulls the area back from walls and edges by the agent's radius, so a path can treat
    // the agent as a point. The regions are grown from the distance field, so that comes second.
    // The 0 is the border size, as this tile has no neighbours to overlap.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "could not partition the walkable area";
        return false;
    }
    RecastPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = "could not trace the walkable area's outlines";
        return false;
    }
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        error = "could not build polygons (too many vertices for one tile? raise cellSize)";
        return false;
    }
    // Heights are sampled from the compact field again, so chf has to live until this call.
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "could not build the height detail";
        return false;
    }
    // Geometry can exist and still leave no polygons, for example when erosion consumes a narrow
    // strip.
    if (pmesh->npolys == 0) {
        std::ostringstream msg;
        msg << "nothing walkable for an agent of radius " << settings.agentRadius << " and height "
            << settings.agentHeight;
        error = msg.str();
        return false;
    }
    // Turns area codes back into area numbers and gives each polygon one flag bit, which Detour's
    // query filters test against a mask. Code 4 becomes area 3 with flag 8.
    for (int i = 0; i < pmesh->npolys; ++i) {
        int area = pmesh->areas[i] - 1;
        // Keeps the shift below within the 16 bits of a polygon's flags.
        if (area < 0 || area >= NavMesh::AREA_COUNT) area = NavMesh::WALKABLE_AREA;
        pmesh->areas[i] = static_cast<unsigned char>(area);
        pmesh->flags[i] = static_cast<unsigned short>(1u << area);
    }

    // The params only point into pmesh and dmesh, so both must outlive dtCreateNavMeshData, which
    // copies what it needs.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes these in world units, so they come from settings and not from the cell counts
    // in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    params.tileX = 0;
    params.tileY = 0;
    // Every tile is built at grid position 0, 0, so the layer is what tells several of them apart
    // in one mesh.
    params.tileLayer = layer;
    // The polygon vertices are stored as cell offsets from this minimum corner.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "could not pack the mesh (" + std::to_string(pmesh->nverts) + " vertices; one tile holds 65535)";
        return false;
    }
    // The block was allocated by Detour and now belongs to whoever holds out; it has to be
    // released with dtFree, not delete.
    out.data = data;
    out.size = size;
    out.polygons = pmesh->npolys;
    return true;
}

}  // namespace navigation_detail
}  // namespace engine
