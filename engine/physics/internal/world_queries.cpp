// Scene queries of the Bullet world: rays, convex sweeps and overlaps, with our own layer and
// trigger filtering, and a final distance refinement so that shape casts report exact travel.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/physics_world.h"

namespace engine::physics_internal {

namespace {

// Runs rays, convex sweeps and overlap probes through Bullet and turns its raw reports into hits
// on colliders. Filtering happens twice: NeedsObject drops whole objects before Bullet's narrow
// phase, then addSingleResult resolves the collider that was struck and asks the filter again,
// because a body can carry several. RayCast and ShapeCast record positions as fractions of the
// cast, correct them with exact geometry where the shapes allow it and sort them last. Overlap
// gathers distinct colliders instead. The callbacks hold references to the filter and the output
// vector, so both must outlive the Bullet call.
bool NeedsObject(const PhysicsWorld& w, const QueryFilter& f, const btCollisionObject* obj) {
    if (obj == f.ignoreObject) return false;
    if (obj->getUserIndex() == KIND_BODY) return true;  // its colliders are filtered one by one
    return f.Accepts(w.Resolve(obj, -1));
}

// Keeps the nearest hit of each collider.
void Merge(std::vector<QueryHit>& hits, const QueryHit& h) {
    // A linear scan keeps one entry per collider, since Bullet may report several triangles or
    // parts of the same one. Fractions 0.6, 0.4 and 0.5 for one collider leave 0.4.
    for (QueryHit& e : hits)
        if (e.collider == h.collider) {
            if (h.fraction < e.fraction) e = h;
            return;
        }
    hits.push_back(h);
}

// Exact entry of a ray into a box collider, as a fraction of the ray; false when the ray starts
// inside or the slabs disagree with Bullet's hit.
bool RayIntoBox(const ColliderState& s, const btVector3& from, const btVector3& to, float& fraction,
                btVector3& normal) {
    // The cast is valid only because the caller has already checked for BOX_SHAPE_PROXYTYPE.
    const auto* box = static_cast<const btBoxShape*>(s.shape.get());
    btTransform t = s.ShapeWorldTransform();
    btTransform inv = t.inverse();
    // The direction is left unnormalised, so slab parameters run from 0 at the start to 1 at the
    // end and can be returned as the ray fraction directly.
    btVector3 o = inv * from, d = inv * to - o;
    btVector3 h = box->getHalfExtentsWithMargin();
    // Only a slab entered after the start sets the axis. A ray starting inside the box never
    // raises tNear above 0, so the axis stays -1 and the function returns false.
    float tNear = 0, tFar = 1;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this slab would divide by almost zero. It either misses outright or is
        // not limited by this axis.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        // With half extent 1 and a ray from x = -5 to 5, o is -5 and d is 10, giving 0.4 and 0.6
        // and a normal of -X. The reverse ray gives 0.6 and 0.4, so the swap also flips the normal
        // to +X.
        float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        float s1 = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s1 = 1;
        }
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
            sign = s1;
        }
        tFar = std::min(tFar, t2);
        // The ray leaves one slab before entering another, so it misses. As tFar starts at 1, a
        // box beyond the end of the ray is refused here too.
        if (tNear > tFar) return false;
    }
    if (axis < 0) return false;
    fraction = tNear;
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    normal = t.getBasis() * n;
    return true;
}

// Collects ray hits in one of two modes. With all set, m_closestHitFraction is left alone so
// Bullet goes on reporting farther objects; otherwise each accepted hit shortens the ray and
// replaces the single entry in out.
struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const PhysicsWorld& w, const QueryFilter& f, bool all, std::vector<QueryHit>& out, btVector3 from,
                btVector3 to)
        : world(w), filter(f), all(all), out(out), from(from), to(to) {
        // Triangles are one-sided, as mesh colliders are in engines.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return NeedsObject(world, filter, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Bullet uses m_triangleIndex for the child number of a compound as well as for a triangle
        // number. For a body it therefore selects the collider; other objects are resolved with
        // -1.
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        bool body = r.m_collisionObject->getUserIndex() == KIND_BODY;
        ColliderState* s = world.Resolve(r.m_collisionObject, body ? index : -1);
        // Returning the current fraction unchanged keeps a filtered collider from shortening the
        // ray, so an accepted one behind it can still be found.
        if (!filter.Accepts(s)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        float fraction = r.m_hitFraction;
        if (s->shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            float exact;
            btVector3 exactNormal;
            // The exact slab result replaces Bullet's only when both agree to within 0.05 units.
            // On a ray of length 100, fractions 0.5 and 0.5004 differ by 0.04 units and the exact
            // one is taken; 0.5006 differs by 0.06 and Bullet's stays.
            if (RayIntoBox(*s, from, to, exact, exactNormal) &&
                std::fabs(exact - fraction) * (to - from).length() < 0.05f) {
                fraction = exact;
                n = exactNormal;
            }
        }
        QueryHit h;
        h.collider = s;
        h.fraction = fraction;
        // The point is computed from the final fraction, so it stays consistent with the distance
        // even after the box correction.
        h.point = FromBt(from.lerp(to, fraction));
        h.normal = FromBt(n.safeNormalize());
        // For shapes that are not concave the index may be a child number, which must not reach
        // callers as a triangle.
        h.triangleIndex = s->concave ? index : -1;
        if (all) {
            Merge(out, h);
            return m_closestHitFraction;
        }
        m_closestHitFraction = fraction;
        m_collisionObject = r.m_collisionObject;
        if (out.empty()) out.push_back(h);
        else out[0] = h;
        return fraction;
    }
    const PhysicsWorld& world;
    const QueryFilter& filter;
    bool all;
    std::vector<QueryHit>& out;
    btVector3 from, to;
};

// Works like RayCallback for a moving convex shape, but stores Bullet's fraction as it is;
// ShapeCast refines it afterwards.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const PhysicsWorld& w, const QueryFilter& f, bool all, std::vector<QueryHit>& out)
        : world(w), filter(f), all(all), out(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return NeedsObject(world, filter, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        bool body = r.m_hitCollisionObject->getUserIndex() == KIND_BODY;
        ColliderState* s = world.Resolve(r.m_hitCollisionObject, body ? index : -1);
        if (!filter.Accepts(s)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Drops surfaces that do not face the cast. With a unit direction, a head-on hit gives -1
        // and is kept, while sliding along a wall gives about 0 and is ignored.
        if (filter.onlyFacing && n.safeNormalize().dot(ToBt(filter.castDirection)) > -1e-3f)
            return m_closestHitFraction;
        QueryHit h;
        h.collider = s;
        h.fraction = r.m_hitFraction;
        // Despite its name, this point is in world space for a convex sweep, so it needs no
        // transform.
        h.point = FromBt(r.m_hitPointLocal);
        h.normal = FromBt(n.safeNormalize());
        h.triangleIndex = s->concave ? index : -1;
        if (all) {
            Merge(out, h);
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        if (out.empty()) out.push_back(h);
        else out[0] = h;
        return r.m_hitFraction;
    }
    const PhysicsWorld& world;
    const QueryFilter& filter;
    bool all;
    std::vector<QueryHit>& out;
};

// Gathers the distinct colliders touching a probe object. Contact points serve only as evidence of
// touching and are not stored.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const PhysicsWorld& w, const QueryFilter& f, const btCollisionObject* self,
                    std::vector<ColliderState*>& out, bool firstOnly)
        : world(w), filter(f), self(self), out(out), firstOnly(firstOnly) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Once something is found, the remaining objects are skipped. The object in progress may
        // still add more colliders, so out can hold more than one even with firstOnly.
        if (firstOnly && !out.empty()) return false;
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return obj != self && NeedsObject(world, filter, obj);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are close but still apart. A distance of exactly 0
        // counts as touching.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the probe as either of the two objects, so the other side and its index
        // are picked by comparison.
        bool selfFirst = w0->getCollisionObject() == self;
        const btCollisionObjectWrapper* other = selfFirst ? w1 : w0;
        int index = selfFirst ? index1 : index0;
        // The user pointer of the struck shape names its collider directly; the index lookup is
        // used only when the pointer is null.
        auto* s = static_cast<ColliderState*>(other->getCollisionShape()->getUserPointer());
        if (!s) s = world.Resolve(other->getCollisionObject(), index);
        if (!filter.Accepts(s)) return 0;
        if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
        return 0;
    }
    const PhysicsWorld& world;
    const QueryFilter& filter;
    const btCollisionObject* self;
    std::vector<ColliderState*>& out;
    bool firstOnly;
};

// Finds the signed distance between two convex shapes. GJK handles separated shapes and EPA
// overlapping ones, for which the distance is negative. The normal points from b towards a.
bool ClosestPoints(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb,
                   btPointCollector& out) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(a, b, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = ta;
    in.m_transformB = tb;
    gjk.getClosestPoints(in, out, nullptr);
    return out.m_hasResult;
}

// Bullet's sweep stops within a millimetre of the surface; close the remaining gap along the
// cast direction with exact distance queries.
void RefineCast(const btConvexShape* cast, const btTransform& from, const btVector3& dir, float length, QueryHit& h) {
    ColliderState* s = h.collider;
    // Distance queries need a convex pair, so hits on concave colliders keep Bullet's result. The
    // negated comparison also rejects a NaN length.
    if (!s->shape || s->concave || !s->shape->isConvex() || !(length > 0)) return;
    // Declared outside the loop because the pointers returned by Exact may refer to shapes stored
    // in them.
    std::optional<btBoxShape> exactTarget, exactCast;
    const btConvexShape* target = Exact(s->shape.get(), exactTarget);
    cast = Exact(cast, exactCast);
    btTransform tb = s->ShapeWorldTransform();
    float t = h.fraction * length;
    for (int iteration = 0; iteration < 4; ++iteration) {
        btTransform at = from;
        at.setOrigin(from.getOrigin() + dir * t);
        btPointCollector out;
        if (!ClosestPoints(cast, at, target, tb, out)) return;
        btVector3 n = out.m_normalOnBInWorld;
        // c is the share of the travel that closes the gap: 1 when head-on, near 0 when grazing.
        float c = -dir.dot(n);
        // Below 0.05 the step would exceed twenty times the distance and could jump far along the
        // surface, so a grazing cast stops and keeps its last point and normal.
        if (std::fabs(out.m_distance) < 1e-6f || c < 0.05f) {
            if (c >= 0.05f) {
                h.point = FromBt(out.m_pointInWorld);
                h.normal = FromBt(n);
            }
            break;
        }
        // A gap of 0.01 with c = 0.5 needs 0.02 of travel. A negative distance moves the shape
        // back out, and the clamp keeps it within the cast.
        t = std::clamp(t + out.m_distance / c, 0.0f, length);
        h.point = FromBt(out.m_pointInWorld);
        h.normal = FromBt(n);
    }
    h.fraction = t / length;
}

// Ties are broken by instance ID, so the order does not depend on Bullet's traversal: two hits at
// 0.3 with IDs 12 and 7 come out as 7, then 12.
void SortHits(std::vector<QueryHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const QueryHit& a, const QueryHit& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.collider->collider->GetInstanceID() < b.collider->collider->GetInstanceID();
    });
}

}  // namespace

// Returns the distance to the farthest corner of the broadphase bounds plus padding, which lets
// callers replace an unlimited range by a finite one. Bounds of -10 to 10 on each axis seen from
// the centre give about 17.32 before padding.
float PhysicsWorld::ReachFrom(Vector3 origin, float padding) const {
    btVector3 mn, mx;
    broadphase_->getBroadphaseAabb(mn, mx);
    btVector3 o = ToBt(origin);
    float reach = 0;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose max or min for x, y and z; i = 5 gives max x, min y, max
        // z.
        btVector3 corner((i & 1) ? mx.x() : mn.x(), (i & 2) ? mx.y() : mn.y(), (i & 4) ? mx.z() : mn.z());
        reach = std::max(reach, (corner - o).length());
    }
    return reach + padding;
}

void PhysicsWorld::RayCast(Vector3 from, Vector3 to, const QueryFilter& filter, bool all, std::vector<QueryHit>& out) {
    out.clear();
    btVector3 f = ToBt(from), t = ToBt(to);
    if ((t - f).length2() <= 0) return;
    RayCallback cb(*this, filter, all, out, f, t);
    world_->rayTest(f, t, cb);
    SortHits(out);
}

// Only the translation counts: equal origins return no hits even if the rotations differ.
void PhysicsWorld::ShapeCast(const btConvexShape* shape, const btTransform& from, const btTransform& to,
                             const QueryFilter& filter, bool all, std::vector<QueryHit>& out) {
    out.clear();
    btVector3 delta = to.getOrigin() - from.getOrigin();
    float length = delta.length();
    if (!(length > 0)) return;
    SweepCallback cb(*this, filter, all, out);
    world_->convexSweepTest(shape, from, to, cb, 0);
    btVector3 dir = delta / length;
    // Refinement changes fractions and can swap the order of close hits, so sorting has to follow
    // it.
    for (QueryHit& h : out) RefineCast(shape, from, dir, length, h);
    SortHits(out);
}

// The probe lives on the stack and is never added to the world. Results are sorted by instance ID,
// not by distance.
void PhysicsWorld::Overlap(btCollisionShape* shape, const btTransform& where, const QueryFilter& filter,
                           std::vector<ColliderState*>& out, bool firstOnly) {
    out.clear();
    btCollisionObject probe;
    probe.setCollisionShape(shape);
    probe.setWorldTransform(where);
    OverlapCallback cb(*this, filter, &probe, out, firstOnly);
    world_->contactTest(&probe, cb);
    std::sort(out.begin(), out.end(), [](const ColliderState* a, const ColliderState* b) {
        return a->collider->GetInstanceID() < b->collider->GetInstanceID();
    });
}

}  // namespace engine::physics_internal
