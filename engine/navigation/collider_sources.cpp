// Navigation build sources from physics colliders: the built-in collector that turns the
// enabled, solid colliders of navigation-static objects into triangles.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/terrain_collider.h"

namespace engine {

namespace {

// Round shapes are cut into this many sides: plenty for a voxel build at agent scale.
constexpr int ROUND_SEGMENTS = 12;
constexpr int HALF_RINGS = 3;

void Quad(std::vector<int>& tris, int a, int b, int c, int d) { tris.insert(tris.end(), {a, b, c, a, c, d}); }

// A capsule along local Y (radius r, straight part 2 * half); a sphere when half is 0. The
// rings run from the bottom pole to the top one; faces turn outward.
void Capsule(float r, float half, std::vector<Vector3>& verts, std::vector<int>& tris) {
    const int rings = 2 * HALF_RINGS;  // ring 0 at the bottom pole, ring `rings` at the top
    for (int ring = 0; ring <= rings + 1; ++ring) {
        // Two equators (one for each cap) with the straight part between.
        int capRing = ring <= HALF_RINGS ? ring : ring - 1;
        float phi = Mathf::PI * (static_cast<float>(capRing) / rings - 0.5f);
        float y = r * std::sin(phi) + (ring <= HALF_RINGS ? -half : half);
        float ringRadius = r * std::cos(phi);
        for (int s = 0; s < ROUND_SEGMENTS; ++s) {
            float theta = 2 * Mathf::PI * s / ROUND_SEGMENTS;
            verts.push_back({ringRadius * std::sin(theta), y, ringRadius * std::cos(theta)});
        }
    }
    for (int ring = 0; ring <= rings; ++ring)
        for (int s = 0; s < ROUND_SEGMENTS; ++s) {
            int a = ring * ROUND_SEGMENTS + s, b = ring * ROUND_SEGMENTS + (s + 1) % ROUND_SEGMENTS;
            // Clockwise seen from outside: along the lower ring, then up.
            Quad(tris, a, b, b + ROUND_SEGMENTS, a + ROUND_SEGMENTS);
        }
}

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

namespace navigation_detail {

void CollectColliders(GameObject& go, std::vector<NavMeshBuildSource>& out) {
    Transform* t = go.transform();
    const Vector3 scale = t->lossyScale();
    const Matrix4x4 world = Matrix4x4::TRS(t->position(), t->rotation(), scale);
    for (Collider* c : go.GetComponents<Collider>()) {
        if (!c->enabled() || c->isTrigger) continue;
        const Matrix4x4 shape = world * Matrix4x4::Translate(c->center);
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            out.push_back(NavMeshBuildSource::Box(shape, box->size));
        } else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
            // Scales by the largest axis: built unscaled, placed by position and rotation only.
            float r = sphere->radius * std::max(std::fabs(scale.x), MaxAbs(scale.y, scale.z));
            NavMeshBuildSource s = NavMeshBuildSource::Mesh(
                Matrix4x4::TRS(world.MultiplyPoint3x4(c->center), t->rotation(), Vector3::one), {}, {});
            Capsule(r, 0, s.vertices, s.indices);
            out.push_back(std::move(s));
        } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(c)) {
            const int axis = std::clamp(capsule->direction, 0, 2);
            const float along = std::fabs(scale[axis]);
            const float across = MaxAbs(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float r = capsule->radius * across;
            const float half = std::max(0.0f, capsule->height * along * 0.5f - r);
            // The mesh runs along Y; turn it onto the capsule's axis.
            Quaternion toAxis = axis == 0   ? Quaternion::Euler(0, 0, 90)
                                : axis == 2 ? Quaternion::Euler(90, 0, 0)
                                            : Quaternion::identity;
            NavMeshBuildSource s = NavMeshBuildSource::Mesh(
                Matrix4x4::TRS(world.MultiplyPoint3x4(c->center), t->rotation() * toAxis, Vector3::one), {}, {});
            Capsule(r, half, s.vertices, s.indices);
            out.push_back(std::move(s));
        } else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
            out.push_back(NavMeshBuildSource::Mesh(shape, mesh->vertices(), mesh->triangles()));
        } else if (auto* terrain = dynamic_cast<TerrainCollider*>(c)) {
            const int nx = terrain->resolutionX, nz = terrain->resolutionZ;
            if (nx < 2 || nz < 2 || static_cast<int>(terrain->heights.size()) < nx * nz) continue;
            NavMeshBuildSource s = NavMeshBuildSource::Mesh(shape, {}, {});
            s.vertices.reserve(static_cast<size_t>(nx) * nz);
            for (int z = 0; z < nz; ++z)
                for (int x = 0; x < nx; ++x)
                    s.vertices.push_back({terrain->width * x / (nx - 1), terrain->heights[z * nx + x] * terrain->height,
                                          terrain->length * z / (nz - 1)});
            for (int z = 0; z + 1 < nz; ++z)
                for (int x = 0; x + 1 < nx; ++x) {
                    int a = z * nx + x;
                    // (x, z), (x, z + 1), (x + 1, z + 1), (x + 1, z): clockwise seen from above.
                    Quad(s.indices, a, a + nx, a + nx + 1, a + 1);
                }
            out.push_back(std::move(s));
        }
    }
}

}  // namespace navigation_detail

}  // namespace engine
