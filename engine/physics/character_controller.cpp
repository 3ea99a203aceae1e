// Character controller movement: collide and slide with convex sweeps of the capsule grown by
// skinWidth, in three passes (up by the step offset, across, down by the step offset plus the
// fall), undoing the step when it landed on a slope too steep to walk.
#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/internal/physics_world.h"
#include "engine/physics/physics.h"

namespace engine {

using physics_internal::ColliderState;
using physics_internal::FromBt;
using physics_internal::PhysicsWorld;
using physics_internal::QueryFilter;
using physics_internal::QueryHit;
using physics_internal::ShapeDesc;
using physics_internal::ToBt;

// Moves an upright capsule by sweeping it through the physics world, ignoring the object's
// rotation. SimpleMove turns a speed plus accumulated gravity into a motion for Move, which sizes
// the capsule and builds a Mover for that one call. The Mover can first push the capsule out of
// overlaps, then runs a pass of sweeps, and Move may repeat the pass without the step. Receivers
// hear about the contacts only after the transform, flags and velocity are up to date, so they see
// a finished move.
ENGINE_DEFINE_TYPE(CharacterController, "CharacterController") {}

void CharacterController::DescribeShape(ShapeDesc& d) const {
    // Hands over the unscaled fields; Move applies the object's scale itself when it sizes its own
    // capsules.
    d.kind = ShapeDesc::CAPSULE;
    d.radius = radius;
    d.height = height;
    d.direction = 1;
}

namespace {

// Gap kept between the grown capsule and what it stops against, so that the next sweep does
// not start in contact.
constexpr float BACK_OFF = 1e-3f;
// Bounds the sweeps per slide; motion still left after the last one is dropped.
constexpr int SLIDE_ITERATIONS = 4;

// Slide climbs only a WalkableFace and treats the other two as walls. For a step, only landing on
// a SteepFace counts against it, so coming to rest on an Edge is accepted.
enum class Surface { WalkableFace, SteepFace, Edge };

struct MoveHit {
    ColliderState* collider = nullptr;
    Vector3 point;
    Vector3 normal;
};

// Outcome of one pass. ground is meaningful only when landed is true, stepUsed is the lift beyond
// the requested rise, and hits are in order of contact and may name a collider twice.
struct PassResult {
    Vector3 end;
    CollisionFlags flags = CollisionFlags::None;
    std::vector<MoveHit> hits;
    bool landed = false;
    MoveHit ground;
    float stepUsed = 0;
};

// Works for a single Move call. The filter points into the world and the controller, so a Mover
// must not outlive either.
class Mover {
public:
    // Bullet's capsule takes the length of its cylinder, not its full height. With radius 0.5,
    // halfCylinder 0.5 and skin 0.08, the core is 2 tall and the grown shape 2.16.
    Mover(PhysicsWorld& world, ColliderState& self, const CharacterController& cc, float radius, float halfCylinder)
        : world_(world),
          shape_(radius + std::max(cc.skinWidth, 0.0f), 2 * halfCylinder),
          core_(radius, 2 * halfCylinder) {
        // Kept as a cosine so that it compares directly with a unit normal's y: a limit of 60
        // degrees gives 0.5, and steeper faces have a smaller y.
        cosLimit_ = std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad);
        const auto& s = world.settings();
        int layer = cc.gameObject()->layer;
        filter_.layerMask = static_cast<int>(layer >= 0 && layer < 32 ? s.collides[layer] : 0xFFFFFFFFu);
        filter_.solidOnly = true;
        filter_.hitTriggers = false;
        filter_.ignoreObject = self.object.get();
        filter_.ignoreGameObject = cc.gameObject();
        filter_.ignoredPairs = &world.ignoredPairs();
        filter_.ignoredPairsOf = cc.GetInstanceID();
        // Goes with castDirection, which Cast sets before each sweep. Recover has no direction and
        // turns this off in its own copy.
        filter_.onlyFacing = true;
    }

    // Sweeps the grown capsule; the distance returned leaves BACK_OFF to the surface.
    bool Cast(Vector3 from, Vector3 delta, float& distance, MoveHit& hit) {
        float length = delta.magnitude();
        // Also avoids dividing by a near-zero length. When the result is false, distance and hit
        // are left unset and the caller may move the full delta.
        if (length < 1e-6f) return false;
        Vector3 dir = delta / length;
        filter_.castDirection = dir;
        std::vector<QueryHit> hits;
        world_.ShapeCast(&shape_, ToBt(from, Quaternion::identity), ToBt(from + delta, Quaternion::identity), filter_,
                         false, hits);
        if (hits.empty()) return false;
        // Only the first hit is used, so ShapeCast has to put the nearest one first.
        const QueryHit& h = hits[0];
        // Converts the gap, measured along the normal, into a distance along the path. Head-on c
        // is 1 and the sweep stops 0.001 short; at 60 degrees from the normal c is 0.5 and it
        // stops 0.002 short. The floor of 0.1 limits this to 0.01 for grazing contacts.
        float c = std::max(-Vector3::Dot(dir, h.normal), 0.1f);
        distance = std::max(0.0f, h.fraction * length - BACK_OFF / c);
        hit.collider = h.collider;
        hit.point = h.point;
        hit.normal = h.normal;
        return true;
    }

    // On a face the contact normal is the face's; on an edge or corner it is not. A short ray
    // straight down just inside the contact (past the rounding Bullet gives box edges) finds
    // the surface there, and tells them apart.
    Surface Classify(const MoveHit& hit) const {
        bool flatEnough = hit.normal.y >= cosLimit_ - 1e-4f;
        ColliderState* c = hit.collider;
        const btCollisionObject* obj = c ? c->BulletObject() : nullptr;
        // With nothing to cast a ray against, the contact normal alone decides.
        if (!obj || !c->shape) return flatEnough ? Surface::WalkableFace : Surface::SteepFace;
        // The horizontal part of the normal points away from the surface, so its opposite leads
        // 0.02 into it. The ray then runs from 0.1 above to 0.1 below that point.
        Vector3 inward = -Vector3(hit.normal.x, 0, hit.normal.z).normalized() * 0.02f;
        Vector3 probe = hit.point + inward;
        btVector3 from = ToBt(probe + Vector3::up * 0.1f), to = ToBt(probe - Vector3::up * 0.1f);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        btCollisionWorld::rayTestSingle(
            btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
            const_cast<btCollisionObject*>(obj), c->shape.get(), c->ShapeWorldTransform(), cb);
        if (!cb.hasHit()) return Surface::Edge;
        Vector3 faceNormal = FromBt(cb.m_hitNormalWorld.safeNormalize());
        // On the rim of a step the contact normal may be (0.7, 0.7, 0) while the ray finds the top
        // at (0, 1, 0); their product of 0.7 marks an edge. On a real face the two agree to within
        // about 8 degrees.
        if (Vector3::Dot(faceNormal, hit.normal) < 0.99f) return Surface::Edge;
        return flatEnough ? Surface::WalkableFace : Surface::SteepFace;
    }

    // With a slope limit of 45 degrees, a normal y of 0.8 gives Below, 0.3 gives Sides and -0.9
    // gives Above. The bound for Above does not depend on the slope limit.
    CollisionFlags FlagFor(Vector3 normal) const {
        if (normal.y >= cosLimit_ - 1e-4f) return CollisionFlags::Below;
        if (normal.y <= -0.7f) return CollisionFlags::Above;
        return CollisionFlags::Sides;
    }

    // Moves until something is hit, then redirects the unused motion along that surface and sweeps
    // again. Each contact is added to r.
    Vector3 Slide(Vector3 pos, Vector3 move, PassResult& r) {
        Vector3 remaining = move;
        Vector3 first = move.normalized();
        Vector3 previous;
        for (int i = 0; i < SLIDE_ITERATIONS; ++i) {
            if (remaining.sqrMagnitude() < 1e-12f) break;
            float distance;
            MoveHit hit;
            if (!Cast(pos, remaining, distance, hit)) {
                pos += remaining;
                break;
            }
            Vector3 dir = remaining.normalized();
            pos += dir * distance;
            r.hits.push_back(hit);
            // Only a walkable face is slid up; edges and steep faces are walls.
            Vector3 n = hit.normal;
            if (Classify(hit) != Surface::WalkableFace) {
                // Flattening the normal to a vertical wall keeps the motion from being deflected
                // upwards: (0.6, 0.8, 0) becomes (1, 0, 0). A normal with almost no horizontal
                // part is used as it is.
                Vector3 flat(n.x, 0, n.z);
                n = flat.sqrMagnitude() > 1e-8f ? flat.normalized() : n;
            }
            // Uses the true normal, not the flattened one, so an edge met from above can still
            // count as Below.
            r.flags |= FlagFor(hit.normal);
            Vector3 rest = remaining - dir * distance;
            remaining = Vector3::ProjectOnPlane(rest, n);
            // Nearly equal normals mean the same plane was hit again, which needs no crease. Walls
            // with normals (1, 0, 0) and (0, 0, 1) have a vertical crease, so horizontal motion
            // into their corner drops to zero and the loop ends.
            if (previous != Vector3::zero && Vector3::Dot(previous, n) < 0.999f) {
                // Between two surfaces: only the line along both is free.
                Vector3 crease = Vector3::Cross(previous, n).normalized();
                remaining = crease * Vector3::Dot(rest, crease);
            }
            previous = n;
            // Stops once the redirected motion no longer leads forward, which prevents bouncing
            // back and forth in a corner.
            if (Vector3::Dot(remaining, first) <= 0) break;
        }
        return pos;
    }

    // stepUp: how far to lift before moving across; snap: how far below the wanted end to look
    // for ground to stay on (walking down stairs and slopes).
    PassResult Pass(Vector3 start, Vector3 across, float vertical, float stepUp, float snap) {
        PassResult r;
        Vector3 pos = start;
        float rise = std::max(vertical, 0.0f);
        float up = rise + stepUp;
        float distance;
        MoveHit hit;
        float rose = up;
        if (up > 0 && Cast(pos, Vector3::up * up, distance, hit)) {
            rose = distance;
            // Only a cut in the requested rise is reported as a ceiling; a low ceiling that merely
            // shortens the step lift is not.
            if (rose < rise - 1e-4f) {
                r.flags |= CollisionFlags::Above;
                r.hits.push_back(hit);
            }
        }
        pos.y += rose;
        // The lift really achieved has to be taken back on the way down, or the character would
        // gain height. A step of 0.3 under a ceiling that allows 0.1 records 0.1.
        r.stepUsed = std::max(0.0f, rose - rise);
        pos = Slide(pos, across, r);
        float down = r.stepUsed + std::max(-vertical, 0.0f);
        if (down + snap > 0) {
            // The sweep reaches further than the fall, but the extra reach counts only if ground
            // is found. With a lift of 0.3, a fall of 0.1 and a snap of 0.3 it searches 0.7 down;
            // on a miss the capsule drops just 0.4 and walks off the ledge.
            if (Cast(pos, Vector3::down * (down + snap), distance, hit)) {
                pos.y -= distance;
                r.flags |= CollisionFlags::Below;
                r.landed = true;
                r.ground = hit;
                r.hits.push_back(hit);
            } else {
                pos.y -= down;
            }
        }
        r.end = pos;
        return r;
    }

    // Pushes the capsule out of whatever it overlaps (something moved into it, or it was placed
    // inside).
    Vector3 Recover(Vector3 pos) {
        // Remembers the deepest contact among those the filter accepts; a contact distance below
        // zero is a penetration.
        struct Deepest : btCollisionWorld::ContactResultCallback {
            Deepest(const PhysicsWorld& w, const QueryFilter& f, const btCollisionObject* self)
                : world(w), filter(f), self(self) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (obj == self || obj == filter.ignoreObject) return false;
                // Bodies are let through unfiltered here; addSingleResult then resolves the
                // collider of each contact and filters that.
                return obj->getUserIndex() == physics_internal::KIND_BODY || filter.Accepts(world.Resolve(obj, -1));
            }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                     const btCollisionObjectWrapper* w1, int, int i1) override {
                bool selfFirst = w0->getCollisionObject() == self;
                const btCollisionObjectWrapper* other = selfFirst ? w1 : w0;
                auto* s = static_cast<ColliderState*>(other->getCollisionShape()->getUserPointer());
                if (!s) s = world.Resolve(other->getCollisionObject(), selfFirst ? i1 : i0);
                if (!filter.Accepts(s)) return 0;
                float d = cp.getDistance();
                if (d < depth) {
                    depth = d;
                    // Bullet's normal points from B towards A, so it is flipped when the capsule
                    // is B and always leads out of the obstacle.
                    btVector3 n = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
                    normal = FromBt(n);
                }
                return 0;
            }
            const PhysicsWorld& world;
            const QueryFilter& filter;
            const btCollisionObject* self;
            float depth = -1e-4f;
            Vector3 normal;
        };
        QueryFilter f = filter_;
        f.onlyFacing = false;
        // Each round resolves one contact with a fresh probe, since leaving one obstacle can push
        // the capsule into another. The core shape is used, so an overlap of the skin alone causes
        // no push.
        for (int i = 0; i < 4; ++i) {
            btCollisionObject probe;
            probe.setCollisionShape(&core_);
            probe.setWorldTransform(ToBt(pos, Quaternion::identity));
            Deepest cb(world_, f, &probe);
            world_.world()->contactTest(&probe, cb);
            if (cb.depth >= -1e-4f) break;
            // A depth of -0.05 moves the capsule by 0.051, just clear of the surface.
            pos += cb.normal * (-cb.depth + BACK_OFF);
        }
        return pos;
    }

private:
    PhysicsWorld& world_;
    btCapsuleShape shape_;  // grown by the skin
    btCapsuleShape core_;
    QueryFilter filter_;
    float cosLimit_ = 0.7f;
};

}  // namespace

CollisionFlags CharacterController::Move(Vector3 motion) {
    if (!state_ || state_->kind != physics_internal::KIND_CONTROLLER) {
        Debug::LogWarning("CharacterController.Move called on inactive controller", this);
        return CollisionFlags::None;
    }
    PhysicsWorld& world = *state_->world;
    world.PrepareQuery();
    // state_ is tested again because PrepareQuery ran in between.
    if (!state_ || !state_->object) return CollisionFlags::None;
    Transform* t = transform();
    Vector3 scale = t->lossyScale();
    Vector3 sc(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
    // The larger horizontal scale sets the radius, and the height is kept at two radii or more so
    // the cylinder cannot turn negative. Radius 0.5 and height 2 at scale (2, 1, 1) give r 1 and h
    // 2, a plain sphere.
    float r = std::max(radius * std::max(sc.x, sc.z), 1e-4f);
    float h = std::max(height * sc.y, 2 * r);
    float halfCylinder = (h - 2 * r) * 0.5f;
    Vector3 offset = Vector3::Scale(center, scale);
    Vector3 start = t->position() + offset;

    float dt = Time::deltaTime();
    // The transform and the earlier collision flags stay as they are. NaN passes the length
    // comparison, so it needs the separate finite test.
    if (motion.magnitude() < minMoveDistance || !std::isfinite(motion.sqrMagnitude())) {
        velocity_ = Vector3::zero;
        return collisionFlags_;
    }

    Mover mover(world, *state_, *this, r, halfCylinder);
    Vector3 from = enableOverlapRecovery ? mover.Recover(start) : start;
    Vector3 across(motion.x, 0, motion.z);
    float vertical = motion.y;
    // Grounding comes from before this move. Any upward motion, such as a jump, turns off both
    // stepping and snapping, which would otherwise hold the character to the floor.
    bool onGround = stepOffset > 0 && isGrounded() && vertical <= 1e-6f;
    bool stepping = onGround && across.sqrMagnitude() > 1e-12f;
    float stepUp = stepping ? std::min(stepOffset, h) : 0.0f;
    float snap = onGround ? std::min(stepOffset, h) : 0.0f;

    PassResult result = mover.Pass(from, across, vertical, stepUp, snap);
    // A step is taken only onto something at most stepOffset above the foot (the bottom of the
    // grown capsule), and not onto a face too steep to walk (the step carried us up a slope).
    // Otherwise walk again without it.
    if (result.stepUsed > 0 && result.landed && result.end.y > from.y + 1e-3f) {
        // The capsule's rounded bottom can rest against an edge above its lowest point, so the
        // contact point is measured rather than the centre. With a stepOffset of 0.3, ground 0.35
        // above the foot is too high.
        float foot = from.y - halfCylinder - r - std::max(skinWidth, 0.0f);
        bool tooHigh = result.ground.point.y - foot > stepOffset + 1e-3f;
        if (tooHigh || mover.Classify(result.ground) == Surface::SteepFace)
            result = mover.Pass(from, across, vertical, 0, snap);
    }

    Vector3 end = result.end;
    // Sweeps work on the capsule's centre and the transform on the object's origin, so the offset
    // comes off again.
    t->SetPosition(end - offset);
    world.UpdateControllerObject(*state_, end);
    state_->pos = t->position();
    state_->rot = t->rotation();
    collisionFlags_ = result.flags;
    // Measured from start, not from the recovered position, so a push out of an overlap counts
    // towards the velocity.
    velocity_ = dt > 0 ? (end - start) / dt : Vector3::zero;

    // Hits are reported once the move is complete, once per collider.
    if (!result.hits.empty()) {
        std::vector<ControllerColliderHit> reports;
        // Holds a pointer object for each reported collider while receivers are handed the raw
        // pointers.
        std::vector<ObjectPtr<Collider>> keep;
        Vector3 direction = motion.normalized();
        float length = motion.magnitude();
        for (const MoveHit& mh : result.hits) {
            Collider* c = mh.collider ? mh.collider->collider : nullptr;
            if (!c) continue;
            bool seen = false;
            // The first contact with a collider wins; later ones in the same move are not
            // reported.
            for (const auto& rep : reports) seen = seen || rep.collider == c;
            if (seen) continue;
            ControllerColliderHit hit;
            hit.controller = this;
            hit.collider = c;
            hit.point = mh.point;
            hit.normal = mh.normal;
            hit.moveDirection = direction;
            hit.moveLength = length;
            reports.push_back(hit);
            keep.emplace_back(c);
        }
        ObjectPtr<GameObject> self(gameObject());
        // Gathered before any callback runs, so a receiver that adds or removes components does
        // not disturb the loop.
        std::vector<ObjectPtr<Component>> receivers;
        for (const auto& c : gameObject()->components())
            if (!c->IsDestroyed() && dynamic_cast<IPhysicsReceiver*>(c.get())) receivers.push_back(c);
        for (const auto& rep : reports)
            for (auto& c : receivers) {
                // Tested before each call, because an earlier callback may have destroyed this
                // receiver or deactivated the object.
                if (c->IsDestroyed() || !self->activeInHierarchy()) continue;
                try {
                    dynamic_cast<IPhysicsReceiver*>(c.get())->OnControllerColliderHit(rep);
                } catch (const std::exception& e) {
                    Debug::LogException(e, c.get());
                }
            }
    }
    // Read after the callbacks, so if a receiver called Move again, the flags of that later move
    // are returned.
    return collisionFlags_;
}

// Ignores speed.y and keeps its own fall speed between calls. With gravity -10 and a dt of 0.02,
// the first airborne call reaches -0.2 and drops 0.004, the next -0.4 and 0.008. Gravity is added
// on the ground as well, so each move still presses down and can find the floor.
bool CharacterController::SimpleMove(Vector3 speed) {
    float dt = Time::deltaTime();
    if (isGrounded()) fallSpeed_ = 0;
    fallSpeed_ += Physics::gravity().y * dt;
    Move(Vector3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    return isGrounded();
}

}  // namespace engine
