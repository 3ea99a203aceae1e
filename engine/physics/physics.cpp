// The Physics facade: settings of the current engine's world and the scene queries.
#include "engine/physics/physics.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/physics_world.h"

namespace engine {

using physics_internal::ColliderState;
using physics_internal::FromBt;
using physics_internal::PhysicsSettings;
using physics_internal::PhysicsWorld;
using physics_internal::QueryFilter;
using physics_internal::QueryHit;
using physics_internal::ToBt;

namespace {

// Puts a static interface over the current physics world. Ray and shape queries pass through
// QueryWorld, which refuses degenerate requests and prepares the world, then run on a range cut to
// what the world can contain, and their fractions are scaled back to distances. Overlap queries
// prepare the world themselves and return colliders only. Setters do nothing without a world,
// while settings reads fall back to the defaults.
const PhysicsSettings& Settings() {
    if (PhysicsWorld* w = PhysicsWorld::Existing()) return w->settings();
    return PhysicsWorld::DefaultSettings();
}

// An explicit Collide overrides the world's setting, UseGlobal follows it, and any other value
// leaves triggers out. The remaining filter fields keep their defaults.
QueryFilter MakeFilter(const PhysicsWorld& w, int layerMask, QueryTriggerInteraction qti) {
    QueryFilter f;
    f.layerMask = layerMask;
    f.hitTriggers = qti == QueryTriggerInteraction::Collide ||
                    (qti == QueryTriggerInteraction::UseGlobal && w.settings().queriesHitTriggers);
    return f;
}

// The length must be the one the cast really used, not the caller's maxDistance: a fraction of
// 0.25 on a cast of 40 units is a distance of 10.
RaycastHit ToHit(const QueryHit& h, float length) {
    RaycastHit hit;
    hit.collider = h.collider->collider;
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.fraction * length;
    hit.triangleIndex = h.triangleIndex;
    return hit;
}

// A world ready for a query, or none (no engine, nothing to hit, or a degenerate request).
PhysicsWorld* QueryWorld(Vector3 direction, float maxDistance) {
    // Written as a negation so that a NaN distance is refused along with zero and negative ones.
    if (!(maxDistance > 0) || direction.normalized() == Vector3::zero) return nullptr;
    PhysicsWorld* w = PhysicsWorld::Current();
    // Preparation has to come first, because callers go on to read the world's bounds and then
    // query it.
    if (w) w->PrepareQuery();
    return w;
}

// Shared by all ray queries. With all false the result has at most one entry, the nearest;
// otherwise it has one entry per collider, nearest first.
std::vector<RaycastHit> Rays(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                             QueryTriggerInteraction qti, bool all) {
    std::vector<RaycastHit> out;
    PhysicsWorld* w = QueryWorld(direction, maxDistance);
    if (!w) return out;
    Vector3 dir = direction.normalized();
    // An infinite maxDistance would give a useless end point. If the farthest corner of the world
    // is 50 away, the ray becomes 51 long, while a maxDistance of 10 stays 10.
    float length = std::min(maxDistance, w->ReachFrom(origin, 1.0f));
    std::vector<QueryHit> hits;
    w->RayCast(origin, origin + dir * length, MakeFilter(*w, layerMask, qti), all, hits);
    out.reserve(hits.size());
    for (const QueryHit& h : hits) out.push_back(ToHit(h, length));
    return out;
}

// The counterpart of Rays for a convex shape, which keeps the same orientation along the whole
// sweep. The padding should cover the shape's extent around its origin.
std::vector<RaycastHit> Cast(const btConvexShape& shape, Vector3 origin, Quaternion orientation, float padding,
                             Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction qti,
                             bool all) {
    std::vector<RaycastHit> out;
    PhysicsWorld* w = QueryWorld(direction, maxDistance);
    if (!w) return out;
    Vector3 dir = direction.normalized();
    // The shape's own size is added to the reach, so shortening the sweep does not cut off
    // contacts at the far side of the world.
    float length = std::min(maxDistance, w->ReachFrom(origin, padding + 1.0f));
    std::vector<QueryHit> hits;
    w->ShapeCast(&shape, ToBt(origin, orientation), ToBt(origin + dir * length, orientation),
                 MakeFilter(*w, layerMask, qti), all, hits);
    out.reserve(hits.size());
    for (const QueryHit& h : hits) out.push_back(ToHit(h, length));
    return out;
}

// A capsule between two sphere centres: its centre, orientation and Bullet shape.
struct CapsuleSpec {
    Vector3 center;
    Quaternion rotation;
    btCapsuleShape shape;
    // Bullet's capsule lies along Y and its height is the distance between the sphere centres,
    // without the caps. Points (0,0,0) and (0,0,2) with radius 0.5 give centre (0,0,1), height 2
    // and a total length of 3. Nearly coincident points define no axis, so the rotation is then
    // identity. The radius is kept at 1e-4 or more.
    CapsuleSpec(Vector3 p1, Vector3 p2, float radius)
        : center((p1 + p2) * 0.5f),
          rotation((p2 - p1).magnitude() > 1e-6f ? Quaternion::FromToRotation(Vector3::up, p2 - p1)
                                                 : Quaternion::identity),
          shape(std::max(radius, 1e-4f), (p2 - p1).magnitude()) {}
};

// Shared by the Overlap and Check functions. Results come in instance ID order. With firstOnly the
// search may stop early, so callers should only ask whether the list is empty.
std::vector<Collider*> Overlaps(btCollisionShape& shape, Vector3 center, Quaternion rotation, int layerMask,
                                QueryTriggerInteraction qti, bool firstOnly) {
    std::vector<Collider*> out;
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) return out;
    w->PrepareQuery();
    std::vector<ColliderState*> found;
    w->Overlap(&shape, ToBt(center, rotation), MakeFilter(*w, layerMask, qti), found, firstOnly);
    out.reserve(found.size());
    for (ColliderState* s : found) out.push_back(s->collider);
    return out;
}

// Negative extents are taken by size, and flat or zero ones are raised to 1e-4 so the box keeps
// some thickness.
btBoxShape MakeBox(Vector3 halfExtents) {
    Vector3 h(std::max(std::fabs(halfExtents.x), 1e-4f), std::max(std::fabs(halfExtents.y), 1e-4f),
              std::max(std::fabs(halfExtents.z), 1e-4f));
    btBoxShape box(ToBt(h));
    // Bullet carves the margin out of the box's half extents, so it must stay smaller than the
    // thinnest side. Half extents (1, 1, 0.1) get 0.025, while a box of (1, 1, 1) gets the cap of
    // 0.04.
    box.setMargin(std::min(0.04f, 0.25f * std::min({h.x, h.y, h.z})));
    return box;
}

}  // namespace

// ---- settings -----------------------------------------------------------------------------

Vector3 Physics::gravity() { return Settings().gravity; }
// Without a world the value is dropped, not remembered for a later one. The other setters below
// behave the same way.
void Physics::SetGravity(Vector3 value) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(value);
}
bool Physics::queriesHitTriggers() { return Settings().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetQueriesHitTriggers(value);
}
bool Physics::autoSyncTransforms() { return Settings().autoSyncTransforms; }
void Physics::SetAutoSyncTransforms(bool value) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetAutoSync(value);
}
float Physics::bounceThreshold() { return Settings().bounceThreshold; }
void Physics::SetBounceThreshold(float value) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetBounceThreshold(value);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetIgnoreLayerCollision(layer1, layer2, ignore);
}
// The settings store which layers collide, so the answer is inverted here.
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return !Settings().LayersCollide(layer1, layer2); }

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetIgnoreCollision(a, b, ignore);
}
// Without a world no pair can have been ignored, so the answer is false.
bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    PhysicsWorld* w = PhysicsWorld::Existing();
    return w && w->GetIgnoreCollision(a, b);
}

// Replaces the settings as a whole, including the layer collision table.
void Physics::ResetSettings() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetSettings(PhysicsWorld::DefaultSettings());
}

// Acts on an existing world only; without one the call has no effect.
void Physics::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->Sync(true);
}

// Reads 0 while there is no world.
int Physics::stepCount() {
    PhysicsWorld* w = PhysicsWorld::Existing();
    return w ? w->stepCount() : 0;
}

bool Physics::isSimulating() {
    PhysicsWorld* w = PhysicsWorld::Existing();
    return w && w->simulating();
}

// ---- rays ---------------------------------------------------------------------------------

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction qti) {
    auto hits = Rays(origin, direction, maxDistance, layerMask, qti, false);
    // On a miss the caller's hit is reset, so it never keeps data from an earlier query.
    hit = hits.empty() ? RaycastHit{} : hits[0];
    return !hits.empty();
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction qti) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, qti);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction qti) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, qti);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction qti) {
    RaycastHit hit;
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, qti);
}

// The difference serves as both direction and range; Rays normalises the direction, so its length
// is not counted twice. Equal end points give a range of 0 and thus no hit.
bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask, QueryTriggerInteraction qti) {
    return Raycast(start, end - start, hit, (end - start).magnitude(), layerMask, qti);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction qti) {
    return Rays(ray.origin, ray.direction, maxDistance, layerMask, qti, true);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction qti) {
    return Rays(origin, direction, maxDistance, layerMask, qti, true);
}

int Physics::RaycastNonAlloc(const Ray& ray, RaycastHit* results, int capacity, float maxDistance, int layerMask,
                             QueryTriggerInteraction qti) {
    if (!results || capacity <= 0) return 0;
    // With room for one result the nearest-hit mode is enough and spares collecting the rest.
    auto hits = Rays(ray.origin, ray.direction, maxDistance, layerMask, qti, capacity > 1);
    // Hits are sorted by distance, so truncation drops the farthest: five hits with a capacity of
    // 3 return the nearest three. Entries of results beyond the returned count are left untouched.
    int n = std::min(capacity, static_cast<int>(hits.size()));
    std::copy(hits.begin(), hits.begin() + n, results);
    return n;
}

// ---- shape casts --------------------------------------------------------------------------

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction qti) {
    // The floor keeps a zero or negative radius from producing a degenerate sphere.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // A sphere looks the same in any orientation, so identity will do, and its radius is its full
    // extent for the padding.
    auto hits = Cast(sphere, origin, Quaternion::identity, radius, direction, maxDistance, layerMask, qti, false);
    hit = hits.empty() ? RaycastHit{} : hits[0];
    return !hits.empty();
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction qti) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, qti);
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                               int layerMask, QueryTriggerInteraction qti) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    return Cast(sphere, origin, Quaternion::identity, radius, direction, maxDistance, layerMask, qti, true);
}

int Physics::SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction, RaycastHit* results, int capacity,
                                float maxDistance, int layerMask, QueryTriggerInteraction qti) {
    if (!results || capacity <= 0) return 0;
    btSphereShape sphere(std::max(radius, 1e-4f));
    // As for rays, a capacity of 1 asks for the nearest hit only; larger ones collect all hits and
    // keep the closest.
    auto hits =
        Cast(sphere, origin, Quaternion::identity, radius, direction, maxDistance, layerMask, qti, capacity > 1);
    int n = std::min(capacity, static_cast<int>(hits.size()));
    std::copy(hits.begin(), hits.begin() + n, results);
    return n;
}

bool Physics::CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit& hit,
                          float maxDistance, int layerMask, QueryTriggerInteraction qti) {
    CapsuleSpec c(point1, point2, radius);
    // A generous bound: the capsule reaches only the radius plus half the distance between the
    // points from its centre. For radius 0.5 and points 2 apart the padding is 2.5, where 1.5
    // would cover it.
    float padding = radius + (point2 - point1).magnitude();
    auto hits = Cast(c.shape, c.center, c.rotation, padding, direction, maxDistance, layerMask, qti, false);
    hit = hits.empty() ? RaycastHit{} : hits[0];
    return !hits.empty();
}

std::vector<RaycastHit> Physics::CapsuleCastAll(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                                float maxDistance, int layerMask, QueryTriggerInteraction qti) {
    CapsuleSpec c(point1, point2, radius);
    float padding = radius + (point2 - point1).magnitude();
    return Cast(c.shape, c.center, c.rotation, padding, direction, maxDistance, layerMask, qti, true);
}

bool Physics::BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit, Quaternion orientation,
                      float maxDistance, int layerMask, QueryTriggerInteraction qti) {
    btBoxShape box = MakeBox(halfExtents);
    // The magnitude is the distance from centre to corner, which bounds the box in any
    // orientation: half extents (1, 2, 2) give 3.
    auto hits = Cast(box, center, orientation, halfExtents.magnitude(), direction, maxDistance, layerMask, qti, false);
    hit = hits.empty() ? RaycastHit{} : hits[0];
    return !hits.empty();
}

// ---- overlaps -----------------------------------------------------------------------------

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction qti) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    return Overlaps(sphere, center, Quaternion::identity, layerMask, qti, false);
}

// The underlying list is ordered by instance ID, so when capacity is too small the colliders with
// the highest IDs are left out, not the farthest ones.
int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int capacity, int layerMask,
                                   QueryTriggerInteraction qti) {
    if (!results || capacity <= 0) return 0;
    auto found = OverlapSphere(center, radius, layerMask, qti);
    int n = std::min(capacity, static_cast<int>(found.size()));
    std::copy(found.begin(), found.begin() + n, results);
    return n;
}

std::vector<Collider*> Physics::OverlapCapsule(Vector3 point1, Vector3 point2, float radius, int layerMask,
                                               QueryTriggerInteraction qti) {
    // The spec owns the shape, so it has to stay alive until Overlaps returns.
    CapsuleSpec c(point1, point2, radius);
    return Overlaps(c.shape, c.center, c.rotation, layerMask, qti, false);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                           QueryTriggerInteraction qti) {
    btBoxShape box = MakeBox(halfExtents);
    return Overlaps(box, center, orientation, layerMask, qti, false);
}

// Passes firstOnly, since a single touching collider settles the answer; OverlapSphere gathers
// them all.
bool Physics::CheckSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction qti) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    return !Overlaps(sphere, center, Quaternion::identity, layerMask, qti, true).empty();
}

// Uses the same capsule construction as OverlapCapsule, so both agree on what is touched, but may
// stop at the first object found.
bool Physics::CheckCapsule(Vector3 point1, Vector3 point2, float radius, int layerMask, QueryTriggerInteraction qti) {
    CapsuleSpec c(point1, point2, radius);
    return !Overlaps(c.shape, c.center, c.rotation, layerMask, qti, true).empty();
}

bool Physics::CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                       QueryTriggerInteraction qti) {
    // Building the box through MakeBox gives this test the same size limits and margin as
    // OverlapBox and BoxCast.
    btBoxShape box = MakeBox(halfExtents);
    return !Overlaps(box, center, orientation, layerMask, qti, true).empty();
}

}  // namespace engine
