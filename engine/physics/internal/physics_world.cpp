// The per-engine Bullet world: registration of colliders, bodies and joints, keeping Bullet in
// step with the transforms and component fields, and the fixed step itself.
#include "engine/physics/internal/physics_world.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics_internal {

namespace {

// Transform pose; roots answer from their local values without touching the world cache.
inline void ReadPose(const Transform* t, Vector3& p, Quaternion& q) {
    if (!t->parent()) {
        p = t->localPosition();
        q = t->localRotation();
    } else {
        p = t->position();
        q = t->rotation();
    }
}
inline Vector3 ReadScale(const Transform* t) { return t->parent() ? t->lossyScale() : t->localScale(); }

inline Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Recomputed relative poses carry rounding noise; only real changes rebuild a compound.
bool NearlySame(const btTransform& a, const btTransform& b) {
    // The tolerance is a length of 0.00001, applied to the origin and to each row of the basis.
    // Squared lengths are compared, hence eps * eps.
    const float eps = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    for (int r = 0; r < 3; ++r)
        if ((a.getBasis()[r] - b.getBasis()[r]).length2() > eps * eps) return false;
    return true;
}

// When two materials ask for different modes, the mode with the higher rank wins, so the result
// does not depend on which collider comes first.
int CombineRank(PhysicMaterialCombine c) {
    switch (c) {
        case PhysicMaterialCombine::Average: return 0;
        case PhysicMaterialCombine::Minimum: return 1;
        case PhysicMaterialCombine::Multiply: return 2;
        case PhysicMaterialCombine::Maximum: return 3;
    }
    return 0;
}

float Combine(float a, float b, PhysicMaterialCombine ca, PhysicMaterialCombine cb) {
    // For example, 0.4 with Average against 0.5 with Multiply uses Multiply, the higher rank, and
    // gives 0.2. Two Average materials would give 0.45.
    PhysicMaterialCombine c = CombineRank(ca) >= CombineRank(cb) ? ca : cb;
    switch (c) {
        case PhysicMaterialCombine::Average: return (a + b) * 0.5f;
        case PhysicMaterialCombine::Minimum: return std::min(a, b);
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Maximum: return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

// The user index tells what the user pointer points to: a BodyState for KIND_BODY, a ColliderState
// for the other known kinds. Both must be set together, or the cast reads the wrong type.
ColliderState* ResolveObject(const btCollisionObject* obj, int childIndex) {
    if (!obj) return nullptr;
    switch (obj->getUserIndex()) {
        case KIND_STATIC:
        case KIND_BODY_TRIGGER:
        case KIND_CONTROLLER: return static_cast<ColliderState*>(obj->getUserPointer());
        case KIND_BODY: {
            auto* b = static_cast<BodyState*>(obj->getUserPointer());
            if (!b) return nullptr;
            // A body is one Bullet object for several colliders, so the child index picks the
            // collider; RebuildCompound keeps it equal to the position in children. Without a
            // usable index a body with a single child is still unambiguous, and otherwise the
            // answer is null.
            if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size())) return b->children[childIndex];
            if (b->children.size() == 1) return b->children[0];
            return nullptr;
        }
        default: return nullptr;
    }
}

// Bullet calls this for each new contact point (inside its step: only plain data is read).
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    // BuildShape stores the collider's state in the shape, so the shape of the touching child
    // names its collider directly. The object and index are the fallback when the shape carries no
    // pointer.
    auto side = [](const btCollisionObjectWrapper* w, int index) -> ColliderState* {
        if (auto* s = static_cast<ColliderState*>(w->getCollisionShape()->getUserPointer())) return s;
        return ResolveObject(w->getCollisionObject(), index);
    };
    ColliderState* a = side(w0, index0);
    ColliderState* b = side(w1, index1);
    // Leaving here keeps the friction and restitution that Bullet had already put in the contact
    // point.
    if (!a || !b || !a->collider || !b->collider) return false;
    const PhysicMaterial& ma = a->collider->material;
    const PhysicMaterial& mb = b->collider->material;
    cp.m_combinedFriction = Combine(ma.dynamicFriction, mb.dynamicFriction, ma.frictionCombine, mb.frictionCombine);
    cp.m_combinedRestitution = Combine(ma.bounciness, mb.bounciness, ma.bounceCombine, mb.bounceCombine);
    return true;
}

// A root has depth 0 and a grandchild 2. WriteBack sorts bodies by this value so that parents are
// written before their children.
int Depth(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
    return d;
}

// Used when a body goes away, to decide whether its colliders are inserted again or removed. A
// collider on an object that is itself being destroyed or deactivated must not re-enter the world.
bool StaysInWorld(const Collider* c) {
    GameObject* go = c->gameObject();
    return go && !c->IsDestroyed() && !c->IsBeingDestroyed() && c->isActiveAndEnabled() && !go->IsDestroyed() &&
           !go->IsBeingDestroyed() && go->activeInHierarchy();
}

}  // namespace

struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsWorld* w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Layers that ignore each other are refused on the proxies' bits alone (a group of 0,
        // a layer outside 0..31, collides with everything and is left to ShouldPair).
        int g0 = p0->m_collisionFilterGroup, g1 = p1->m_collisionFilterGroup;
        // Both directions must agree: each side's group bit has to be present in the other side's
        // mask.
        if (g0 && g1 && (!(g0 & p1->m_collisionFilterMask) || !(g1 & p0->m_collisionFilterMask))) return false;
        return world->ShouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                 static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
    const PhysicsWorld* world;
};

// ---- settings -----------------------------------------------------------------------------

PhysicsSettings PhysicsSettings::Defaults() {
    PhysicsSettings s;
    s.layerNames[0] = "Default";
    s.layerNames[1] = "TransparentFX";
    s.layerNames[2] = "Ignore Raycast";
    s.layerNames[4] = "Water";
    s.layerNames[5] = "UI";
    s.collides.fill(0xFFFFFFFFu);
    return s;
}

const PhysicsSettings& PhysicsWorld::DefaultSettings() {
    static const PhysicsSettings defaults = PhysicsSettings::Defaults();
    return defaults;
}

// ---- ColliderState / filter ---------------------------------------------------------------

btTransform ColliderState::ShapeWorldTransform() const {
    // localInBody already contains the shape's centre offset, so the body's pose is the only other
    // factor. Reading it from Bullet gives the current pose, even before it is written back to the
    // transform.
    if (kind == KIND_BODY && body && body->body) return body->body->getWorldTransform() * localInBody;
    if (object) return object->getWorldTransform();
    return btTransform::getIdentity();
}

const btCollisionObject* ColliderState::BulletObject() const {
    if (kind == KIND_BODY) return body ? body->body.get() : nullptr;
    return object.get();
}

bool QueryFilter::Accepts(const ColliderState* c) const {
    if (!c || !c->collider || c->kind == KIND_NONE) return false;
    const GameObject* go = c->collider->gameObject();
    if (!go) return false;
    int layer = go->layer;
    // The range test comes first because shifting a 32-bit value by a negative count or by 32 and
    // more is undefined. With a mask of 5 (layers 0 and 2), layer 2 gives 5 >> 2 = 1 and passes,
    // while layer 1 gives 2, whose lowest bit is 0.
    if (layer < 0 || layer > 31 || !((static_cast<uint32_t>(layerMask) >> layer) & 1u)) return false;
    // solidOnly rules out triggers even when hitTriggers is set.
    if (c->trigger && (solidOnly || !hitTriggers)) return false;
    // Moving controllers pass through controllers that asked not to be collided with.
    if (solidOnly && c->controller && !c->controller->detectCollisions) return false;
    if (ignoreObject && c->BulletObject() == ignoreObject) return false;
    if (ignoreGameObject && go == ignoreGameObject) return false;
    if (ignoredPairs && !ignoredPairs->empty() &&
        ignoredPairs->count(PairKey(ignoredPairsOf, c->collider->GetInstanceID())))
        return false;
    return true;
}

// ---- the world ----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : settings_(DefaultSettings()) {
    // The dynamics world keeps plain pointers to these four objects, so they are created before it
    // and must outlive it.
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ =
        std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(ToBt(settings_.gravity));
    // Static colliders do not move by themselves: only what moved gets a new box.
    world_->setForceUpdateAllAabbs(false);
    world_->getSolverInfo().m_restitutionVelocityThreshold = settings_.bounceThreshold;
    filter_ = std::make_unique<PairFilter>(this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // This hook is global to the process and shared by every world, which works because
    // CombineMaterials keeps no state of its own. Bullet calls it only for contacts where an
    // object carries CF_CUSTOM_MATERIAL_CALLBACK, which is why InsertCollider and AddBody set that
    // flag.
    gContactAddedCallback = &CombineMaterials;
    engine.AddPhaseHook(FramePhase::FixedStep, [this] { FixedStep(Time::fixedDeltaTime()); });
}

PhysicsWorld::~PhysicsWorld() {
    // Constraints refer to bodies, so they leave the world first. Clearing the state_ pointers
    // matters as much as freeing memory: a component may outlive this world, and its OnDisable or
    // destructor would otherwise call into it.
    for (auto& j : joints_) {
        if (j->constraint) world_->removeConstraint(j->constraint.get());
        if (j->joint) j->joint->state_ = nullptr;
    }
    joints_.clear();
    for (auto& [c, s] : colliders_) {
        if (s->object) world_->removeCollisionObject(s->object.get());
        if (s->collider) s->collider->state_ = nullptr;
    }
    for (auto& [rb, b] : bodies_) {
        if (b->body) world_->removeRigidBody(b->body.get());
        if (b->rb) b->rb->state_ = nullptr;
    }
    active_.clear();
    pendingExits_.clear();
    events_.clear();
    // The Bullet world goes before the states that own its objects and shapes, so it is not left
    // holding pointers to freed ones.
    world_.reset();
    colliders_.clear();
    bodies_.clear();
}

PhysicsWorld* PhysicsWorld::Existing() { return FindCurrentLocal<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Current() { return CurrentLocal<PhysicsWorld>(); }

void PhysicsWorld::SetSettings(const PhysicsSettings& s) {
    settings_ = s;
    SetGravity(s.gravity);
    world_->getSolverInfo().m_restitutionVelocityThreshold = s.bounceThreshold;
    RefreshAllProxies();
}

void PhysicsWorld::SetGravity(Vector3 g) {
    settings_.gravity = g;
    world_->setGravity(ToBt(g));
    for (BodyState* b : bodyList_) {
        // Bodies carry BT_DISABLE_WORLD_GRAVITY, so setting the world's gravity does not reach
        // them and each one is given its own value. Affected dynamic bodies are woken, since a
        // sleeping one would not react to the change.
        b->body->setGravity(b->gravity ? ToBt(g) : btVector3(0, 0, 0));
        if (b->gravity && !b->kinematic) b->body->activate();
    }
}

void PhysicsWorld::SetBounceThreshold(float v) {
    settings_.bounceThreshold = std::max(0.0f, v);
    world_->getSolverInfo().m_restitutionVelocityThreshold = settings_.bounceThreshold;
}

void PhysicsWorld::SetIgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Debug::LogError("IgnoreLayerCollision: layers must be between 0 and 31");
        return;
    }
    // Nothing is done when the layers are already in the requested state, which spares re-forming
    // their pairs.
    if (settings_.LayersCollide(a, b) == !ignore) return;
    settings_.SetIgnore(a, b, ignore);
    // Pairs are filtered when they form: re-form those of the two layers.
    for (ColliderState* s : loose_)
        if (s->object && (s->layer == a || s->layer == b)) RefreshProxy(s->object.get());
    for (BodyState* body : bodyList_) {
        if (body->layer == a || body->layer == b) RefreshProxy(body->body.get());
        for (ColliderState* t : body->triggers)
            if (t->layer == a || t->layer == b) RefreshProxy(t->object.get());
    }
}

void PhysicsWorld::SetIgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b || a == b) return;
    // Pairs are stored by instance ID, so the setting can be made before either collider is in the
    // world. For those already registered the proxies are refreshed below, because filtering
    // happens when a pair forms.
    uint64_t key = PairKey(a->GetInstanceID(), b->GetInstanceID());
    bool had = ignoredPairs_.count(key) > 0;
    if (had == ignore) return;
    if (ignore) ignoredPairs_.insert(key);
    else ignoredPairs_.erase(key);
    for (Collider* c : {a, b}) {
        auto it = colliders_.find(c);
        if (it == colliders_.end()) continue;
        if (const btCollisionObject* obj = it->second->BulletObject())
            RefreshProxy(const_cast<btCollisionObject*>(obj));
    }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider* a, const Collider* b) const {
    if (!a || !b) return false;
    return ignoredPairs_.count(PairKey(a->GetInstanceID(), b->GetInstanceID())) > 0;
}

void PhysicsWorld::RefreshProxy(btCollisionObject* obj) {
    // An object without a broadphase handle is not in the world yet; it gets its bits when it is
    // added.
    if (!obj || !obj->getBroadphaseHandle()) return;
    // Bullet keeps the handle's bits across the refresh.
    LayerBits bits = BitsOf(obj);
    obj->getBroadphaseHandle()->m_collisionFilterGroup = bits.group;
    obj->getBroadphaseHandle()->m_collisionFilterMask = bits.mask;
    world_->refreshBroadphaseProxy(obj);
}

PhysicsWorld::LayerBits PhysicsWorld::BitsOf(const btCollisionObject* obj) const {
    int layer = obj->getUserIndex() == KIND_BODY ? static_cast<const BodyState*>(obj->getUserPointer())->layer
                                                 : static_cast<const ColliderState*>(obj->getUserPointer())->layer;
    // Group 0 marks a layer outside the range, which the quick bit test lets through. A valid
    // layer 3 gives group 8 (1 << 3) and the mask stored for layer 3.
    if (layer < 0 || layer > 31) return {0, -1};
    return {static_cast<int>(1u << layer), static_cast<int>(settings_.collides[layer])};
}

void PhysicsWorld::RefreshAllProxies() {
    for (ColliderState* s : loose_)
        if (s->object) RefreshProxy(s->object.get());
    for (BodyState* b : bodyList_) {
        RefreshProxy(b->body.get());
        for (ColliderState* t : b->triggers) RefreshProxy(t->object.get());
    }
}

// ---- pair filtering -----------------------------------------------------------------------

bool PhysicsWorld::ShouldPair(const btCollisionObject* o0, const btCollisionObject* o1) const {
    // Decides whether two objects may form a pair at all. Both are first reduced to a Side, so
    // that static colliders, bodies, body triggers and controllers go through one list of rules; a
    // refusal by an earlier rule is final.
    enum Mover { STATIC, KINEMATIC, DYNAMIC, CONTROLLER };
    struct Side {
        Mover mover = STATIC;
        bool trigger = false;
        bool detect = true;
        bool solid = true;  // takes part in solid contacts
        int layer = 0;
        const BodyState* body = nullptr;
        const ColliderState* collider = nullptr;
    };
    auto describe = [](const btCollisionObject* o, Side& s) -> bool {
        switch (o->getUserIndex()) {
            case KIND_STATIC: {
                auto* c = static_cast<const ColliderState*>(o->getUserPointer());
                s.collider = c;
                s.trigger = c->trigger;
                s.layer = c->layer;
                return true;
            }
            case KIND_BODY_TRIGGER: {
                auto* c = static_cast<const ColliderState*>(o->getUserPointer());
                s.collider = c;
                s.body = c->body;
                s.mover = c->body->kinematic ? KINEMATIC : DYNAMIC;
                s.trigger = true;
                s.detect = c->body->detect;
                s.layer = c->layer;
                return true;
            }
            case KIND_BODY: {
                auto* b = static_cast<const BodyState*>(o->getUserPointer());
                s.body = b;
                s.mover = b->kinematic ? KINEMATIC : DYNAMIC;
                s.detect = b->detect;
                s.layer = b->layer;
                return true;
            }
            case KIND_CONTROLLER: {
                auto* c = static_cast<const ColliderState*>(o->getUserPointer());
                s.collider = c;
                s.mover = CONTROLLER;
                s.layer = c->layer;
                // A controller's detectCollisions goes into solid and not into detect, so a
                // controller that switched it off is still noticed by volumes. A body's flag goes
                // into detect and switches off its triggers as well.
                s.solid = c->controller && c->controller->detectCollisions;
                return true;
            }
            default: return false;
        }
    };
    Side a, b;
    if (!describe(o0, a) || !describe(o1, b)) return false;
    // A body's triggers are separate Bullet objects, so without this they would report the solid
    // colliders of their own body.
    if (a.body && a.body == b.body) return false;
    if (!a.detect || !b.detect) return false;
    if (a.mover == STATIC && b.mover == STATIC) return false;
    if (!settings_.LayersCollide(a.layer, b.layer)) return false;
    if (!ignoredPairs_.empty()) {
        // A body is a single object to the broadphase, so it contributes the ids of its solid
        // children, while the other kinds contribute one id. One ignored pair among the
        // combinations refuses the two objects.
        auto ids = [](const Side& s, std::vector<int>& out) {
            if (s.collider) out.push_back(s.collider->collider->GetInstanceID());
            else if (s.body)
                for (const ColliderState* c : s.body->children) out.push_back(c->collider->GetInstanceID());
        };
        std::vector<int> ia, ib;
        ids(a, ia);
        ids(b, ib);
        for (int x : ia)
            for (int y : ib)
                if (ignoredPairs_.count(PairKey(x, y))) return false;
    }
    // From here on a trigger needs no dynamic partner: a kinematic body or a controller entering a
    // static volume is paired too.
    if (a.trigger || b.trigger) return true;
    if (!a.solid || !b.solid) return false;
    // Solid contacts need a side that the solver can push. Two kinematic bodies, or a controller
    // and a static wall, therefore make no pair here.
    return a.mover == DYNAMIC || b.mover == DYNAMIC;
}

// ---- shapes -------------------------------------------------------------------------------

void PhysicsWorld::BuildShape(ColliderState& s) {
    // The shape goes first because a triangle mesh shape points to its mesh interface, which in
    // turn points into the vertex and index buffers.
    s.shape.reset();
    s.meshInterface.reset();
    s.meshVertices.clear();
    s.meshIndices.clear();
    s.heightData.clear();
    s.concave = false;
    s.shapeOffset = btTransform::getIdentity();
    const ShapeDesc& d = s.desc;
    // Sizes use the absolute scale, since a shape cannot have a negative extent, while the offset
    // keeps the sign so that a mirrored object mirrors its centre. A centre of (1, 0, 0) at scale
    // (-2, 1, 1) lands at x = -2.
    Vector3 sc = Abs(s.scale);
    const float tiny = 1e-4f;
    Vector3 offset = Vector3::Scale(s.center, s.scale);

    switch (d.kind) {
        case ShapeDesc::BOX: {
            Vector3 half = Abs(Vector3::Scale(d.size, sc)) * 0.5f;
            half = Vector3::Max(half, Vector3(tiny, tiny, tiny));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet rounds a box's edges by its margin: keep them sharp to a centimetre.
            box->setMargin(std::min(0.01f, 0.25f * std::min({half.x, half.y, half.z})));
            s.shape = std::move(box);
            break;
        }
        case ShapeDesc::SPHERE: {
            // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1,
            // 2, 3) becomes 1.5.
            float r = std::fabs(d.radius) * std::max({sc.x, sc.y, sc.z});
            s.shape = std::make_unique<btSphereShape>(std::max(r, tiny));
            break;
        }
        case ShapeDesc::CAPSULE: {
            int dir = std::clamp(d.direction, 0, 2);
            // The radius scales with the larger of the two axes across the capsule, the height
            // with the axis along it. Bullet counts only the cylinder between the caps as height,
            // so radius 0.5 and height 2 give a cylinder of 1. A height below the diameter leaves
            // a cylinder of 0, which is a sphere.
            float across = dir == 0 ? std::max(sc.y, sc.z) : dir == 1 ? std::max(sc.x, sc.z) : std::max(sc.x, sc.y);
            float r = std::max(std::fabs(d.radius) * across, tiny);
            float h = std::fabs(d.height) * sc[dir];
            float cylinder = std::max(0.0f, h - 2 * r);
            if (dir == 0) s.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (dir == 1) s.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            else s.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            break;
        }
        case ShapeDesc::CONVEX_MESH:
        case ShapeDesc::TRIANGLE_MESH: {
            // Leaving without a shape is a valid outcome: InsertCollider then keeps the collider
            // as KIND_NONE until its fields change.
            if (!d.vertices || !d.triangles || d.vertices->empty() || d.triangles->size() < 3) break;
            // A mesh attached to a body becomes its convex hull even when it was described as a
            // triangle mesh; the exact triangles are used for static colliders.
            bool convex = d.kind == ShapeDesc::CONVEX_MESH || s.kind == KIND_BODY || s.kind == KIND_BODY_TRIGGER;
            if (convex) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (const Vector3& v : *d.vertices) hull->addPoint(ToBt(Vector3::Scale(v, s.scale)), false);
                hull->recalcLocalAabb();
                hull->setMargin(0.01f);
                s.shape = std::move(hull);
            } else {
                for (const Vector3& v : *d.vertices) {
                    Vector3 w = Vector3::Scale(v, s.scale);
                    s.meshVertices.insert(s.meshVertices.end(), {w.x, w.y, w.z});
                }
                s.meshIndices = *d.triangles;
                // An incomplete triangle at the end is dropped: 8 indices become 6, two triangles.
                s.meshIndices.resize(s.meshIndices.size() / 3 * 3);
                // The interface does not copy the arrays, so meshVertices and meshIndices must
                // stay alive and must not be resized while the shape exists.
                auto iface = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                    static_cast<int>(d.vertices->size()), s.meshVertices.data(),
                    3 * static_cast<int>(sizeof(btScalar)));
                s.shape = std::make_unique<btBvhTriangleMeshShape>(iface.get(), true);
                s.meshInterface = std::move(iface);
                s.concave = true;
            }
            break;
        }
        case ShapeDesc::HEIGHT_FIELD: {
            int rx = d.resolutionX, rz = d.resolutionZ;
            if (!d.heights || rx < 2 || rz < 2 || d.heights->size() != static_cast<size_t>(rx) * rz) {
                Debug::LogError("TerrainCollider: resolutionX x resolutionZ (" + std::to_string(rx) + " x " +
                                    std::to_string(rz) + ", at least 2 x 2) must match the " +
                                    std::to_string(d.heights ? d.heights->size() : 0) + " heights",
                                s.collider);
                break;
            }
            float width = std::fabs(d.size.x) * sc.x, heightScale = d.size.y * s.scale.y,
                  length = std::fabs(d.size.z) * sc.z;
            s.heightData.resize(d.heights->size());
            float lo = Mathf::Infinity, hi = Mathf::NegativeInfinity;
            for (size_t i = 0; i < s.heightData.size(); ++i) {
                s.heightData[i] = (*d.heights)[i] * heightScale;
                lo = std::min(lo, s.heightData[i]);
                hi = std::max(hi, s.heightData[i]);
            }
            // A flat field would have a box of no height, so it is given a minimal thickness.
            if (hi - lo < tiny) hi = lo + tiny;
            auto field = std::make_unique<btHeightfieldTerrainShape>(rx, rz, s.heightData.data(), lo, hi, 1, false);
            // A row of rx samples spans rx - 1 cells, so a width of 100 with 101 samples gives a
            // spacing of 1. Heights were already scaled above, hence the factor 1 for y.
            field->setLocalScaling(btVector3(std::max(width, tiny) / (rx - 1), 1, std::max(length, tiny) / (rz - 1)));
            s.shape = std::move(field);
            // Bullet centres the grid on its box; ours starts at the object's position.
            offset += Vector3(width * 0.5f, (lo + hi) * 0.5f, length * 0.5f);
            s.concave = true;
            break;
        }
        case ShapeDesc::NONE: break;
    }
    if (s.shape) s.shape->setUserPointer(&s);
    s.shapeOffset.setOrigin(ToBt(offset));
}

// ---- registration -------------------------------------------------------------------------

BodyState* PhysicsWorld::FindBodyFor(Collider* c) const {
    // The search starts at the collider's own object, so the nearest registered body wins. A
    // Rigidbody that is not in the world is passed over and the search goes on above it.
    for (Transform* t = c->transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>()) {
            auto it = bodies_.find(rb);
            if (it != bodies_.end()) return it->second.get();
        }
    return nullptr;
}

void PhysicsWorld::AddCollider(Collider* c) {
    if (!c || colliders_.count(c)) return;
    auto owned = std::make_unique<ColliderState>();
    ColliderState& s = *owned;
    s.collider = c;
    s.controller = dynamic_cast<CharacterController*>(c);
    s.transform = c->transform();
    s.world = this;
    // The state is held by unique_ptr, so its address stays the same while the map grows. The
    // component, the lists and Bullet's user pointers all rely on that address.
    colliders_.emplace(c, std::move(owned));
    c->state_ = &s;
    // Fields are often set right after the component is added: until the next step, queries
    // look at this collider's fields too.
    fresh_.push_back(&s);
    ReadPose(s.transform, s.pos, s.rot);
    InsertCollider(s);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    auto it = colliders_.find(c);
    if (it == colliders_.end()) return;
    // The collider leaves Bullet and the lists while its state still exists, because erasing the
    // map entry frees the shape and the object. The fresh_ entry must go as well, or the next Sync
    // would follow a dangling pointer.
    ExtractCollider(*it->second);
    if (it->second->fresh) std::erase(fresh_, it->second.get());
    c->state_ = nullptr;
    colliders_.erase(it);
    DropPairsOf(c);
}

// Expects a state that is new or has just been through ExtractCollider. It takes a snapshot of the
// fields and the transform, which Sync and SyncBody later compare with the live values to notice
// changes, and then chooses the kind and builds the Bullet side.
void PhysicsWorld::InsertCollider(ColliderState& s) {
    Collider* c = s.collider;
    s.transform = c->transform();
    s.scale = ReadScale(s.transform);
    s.center = c->center;
    s.layer = c->gameObject()->layer;
    s.trigger = c->isTrigger && !s.controller;
    s.desc = ShapeDesc{};
    c->DescribeShape(s.desc);
    ReadPose(s.transform, s.pos, s.rot);
    s.parent = s.transform->parent();
    s.root = s.transform->root();

    BodyState* body = nullptr;
    // The order decides the kind: a controller stays a controller even below a Rigidbody, and a
    // height field is static even there. Otherwise a registered body above makes the collider part
    // of it.
    if (s.controller) s.kind = KIND_CONTROLLER;
    else if (s.desc.kind != ShapeDesc::HEIGHT_FIELD && (body = FindBodyFor(c)))
        s.kind = s.trigger ? KIND_BODY_TRIGGER : KIND_BODY;
    else s.kind = KIND_STATIC;

    if (body && (s.desc.kind == ShapeDesc::TRIANGLE_MESH) && !body->rb->isKinematic)
        Debug::LogWarning("A concave MeshCollider on a non-kinematic Rigidbody collides as its convex hull", c);
    BuildShape(s);
    if (!s.shape) {
        // Nothing to collide with yet (an empty mesh, a height field without samples): watched
        // for field changes only.
        s.kind = KIND_NONE;
        // loose_ and settled_ are parallel arrays, and listIndex is the collider's slot in both.
        // They must grow and shrink together.
        s.listIndex = static_cast<int>(loose_.size());
        loose_.push_back(&s);
        settled_.emplace_back();
        return;
    }

    // A solid collider on a body gets no Bullet object of its own; it lives as a child of the
    // body's compound shape.
    if (s.kind == KIND_BODY) {
        AttachToBody(s, *body);
        return;
    }
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(s.shape.get());
    obj->setUserIndex(s.kind);
    obj->setUserPointer(&s);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (s.kind == KIND_STATIC) flags |= btCollisionObject::CF_STATIC_OBJECT;
    else flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (s.controller && !s.controller->detectCollisions) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    s.object = std::move(obj);
    if (s.kind == KIND_BODY_TRIGGER) {
        s.body = body;
        btTransform bodyPose = ToBt(body->pos, body->rot);
        // The collider's pose is expressed in the body's frame, so multiplying it by the body's
        // pose gives the world pose again. With the body at x = 5 and the collider at x = 7, both
        // unrotated, the local offset is 2.
        s.localInBody = bodyPose.inverse() * ToBt(s.pos, s.rot) * s.shapeOffset;
        s.object->setWorldTransform(body->body->getWorldTransform() * s.localInBody);
        LayerBits bits = BitsOf(s.object.get());
        world_->addCollisionObject(s.object.get(), bits.group, bits.mask);
        s.object->forceActivationState(body->body->isActive() ? ACTIVE_TAG : ISLAND_SLEEPING);
        body->triggers.push_back(&s);
        return;
    }
    if (s.kind == KIND_CONTROLLER) {
        // The centre is scaled but not rotated, and the object gets the identity rotation; this
        // keeps the capsule upright when the object turns.
        Vector3 centerWorld = s.pos + Vector3::Scale(s.center, s.scale);
        s.object->setWorldTransform(ToBt(centerWorld, Quaternion::identity));
        LayerBits bits = BitsOf(s.object.get());
        world_->addCollisionObject(s.object.get(), bits.group, bits.mask);
        s.object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        s.object->setWorldTransform(ToBt(s.pos, s.rot) * s.shapeOffset);
        LayerBits bits = BitsOf(s.object.get());
        world_->addCollisionObject(s.object.get(), bits.group, bits.mask);
        // Awake for one step so that it meets sleeping bodies it was put on; then asleep, so
        // that thousands of static colliders cost nothing per step.
        s.object->forceActivationState(ACTIVE_TAG);
        s.woke = true;
    }
    s.listIndex = static_cast<int>(loose_.size());
    loose_.push_back(&s);
    settled_.emplace_back();
}

// Undoes InsertCollider for whichever kind the collider has, but leaves the shape to the next
// BuildShape or to the state's destruction. The kind is reset to KIND_NONE, so a second call has
// nothing left to remove.
void PhysicsWorld::ExtractCollider(ColliderState& s) {
    switch (s.kind) {
        case KIND_BODY: DetachFromBody(s); break;
        case KIND_BODY_TRIGGER:
            if (s.object) world_->removeCollisionObject(s.object.get());
            if (s.body) std::erase(s.body->triggers, &s);
            break;
        case KIND_STATIC:
        case KIND_CONTROLLER:
            if (s.object) world_->removeCollisionObject(s.object.get());
            break;
        default: break;
    }
    if (s.listIndex >= 0) {
        int i = s.listIndex;
        // The last entry fills the gap, so removal does not shift the list, but the order of
        // loose_ changes. When s is itself the last entry, the line below writes its own
        // listIndex, so the reset to -1 has to come after.
        loose_[i] = loose_.back();
        loose_[i]->listIndex = i;
        loose_.pop_back();
        settled_[i] = settled_.back();
        settled_.pop_back();
        s.listIndex = -1;
    }
    s.object.reset();
    s.body = nullptr;
    s.kind = KIND_NONE;
    s.childIndex = -1;
    s.woke = false;
}

void PhysicsWorld::AttachToBody(ColliderState& s, BodyState& b) {
    s.body = &b;
    btTransform bodyPose = ToBt(b.pos, b.rot);
    s.localInBody = bodyPose.inverse() * ToBt(s.pos, s.rot) * s.shapeOffset;
    b.children.push_back(&s);
    RebuildCompound(b);
}

void PhysicsWorld::DetachFromBody(ColliderState& s) {
    BodyState* b = s.body;
    if (!b) return;
    // The compound is rebuilt at once, because it would otherwise keep a pointer to a shape that
    // the caller may be about to free.
    std::erase(b->children, &s);
    s.body = nullptr;
    RebuildCompound(*b);
}

void PhysicsWorld::RebuildCompound(BodyState& b) {
    btCompoundShape& compound = *b.compound;
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    // Children are added in the order of the vector, so childIndex, the index in the compound and
    // the position in children are the same number. ResolveObject depends on this.
    for (size_t i = 0; i < b.children.size(); ++i) {
        b.children[i]->childIndex = static_cast<int>(i);
        compound.addChildShape(b.children[i]->localInBody, b.children[i]->shape.get());
    }
    compound.recalculateLocalAabb();
    UpdateMass(b);
    // While AddBody is still setting up, the body has no broadphase handle and there are no pairs
    // to clean.
    if (b.body->getBroadphaseHandle()) {
        world_->updateSingleAabb(b.body.get());
        // Manifolds name children by index, which just changed.
        world_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(),
                                                                                dispatcher_.get());
        b.body->activate(true);
    }
}

void PhysicsWorld::UpdateMass(BodyState& b) {
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        // Bullet treats a mass of 0 as infinite: contacts do not push the body.
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        float m = std::max(b.rb->mass, 1e-7f);
        btVector3 inertia(0, 0, 0);
        // A single child is asked for its own inertia, which is more exact than the compound's
        // estimate from its bounding box.
        if (b.children.size() == 1 && b.children[0]->shape) b.children[0]->shape->calculateLocalInertia(m, inertia);
        else if (!b.children.empty()) b.compound->calculateLocalInertia(m, inertia);
        for (int i = 0; i < 3; ++i)
            if (!(inertia[i] > 1e-6f * m)) inertia[i] = m / 6.0f;  // a unit cube's, for bodies without volume
        body.setMassProps(m, inertia);
    }
    body.setGravity(b.gravity && !b.kinematic ? ToBt(settings_.gravity) : btVector3(0, 0, 0));
    // Bits 2, 4 and 8 lock movement along x, y and z; bits 16, 32 and 64 lock rotation about them.
    // A value of 112 (16 + 32 + 64) stops rotation entirely and leaves movement free.
    int c = b.constraints;
    body.setLinearFactor(btVector3((c & 2) ? 0 : 1, (c & 4) ? 0 : 1, (c & 8) ? 0 : 1));
    body.setAngularFactor(btVector3((c & 16) ? 0 : 1, (c & 32) ? 0 : 1, (c & 64) ? 0 : 1));
    // The world-space inertia is cached in the body and has to follow the new local one before the
    // next impulse.
    body.updateInertiaTensor();
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (!rb || bodies_.count(rb)) return;
    auto owned = std::make_unique<BodyState>();
    BodyState& b = *owned;
    b.rb = rb;
    b.world = this;
    b.transform = rb->transform();
    b.depth = Depth(b.transform);
    ReadPose(b.transform, b.pos, b.rot);
    b.compound = std::make_unique<btCompoundShape>(true, 0);
    // Without a motion state Bullet does not report poses by itself; SyncBody and WriteBack carry
    // them in both directions. The mass and inertia given here are placeholders that
    // ApplyBodyFields replaces through UpdateMass.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get(), btVector3(1, 1, 1));
    info.m_startWorldTransform = ToBt(b.pos, b.rot);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(KIND_BODY);
    b.body->setUserPointer(&b);
    b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Bodies fall asleep below about 0.1 m/s, as engine users expect, not Bullet's 0.8.
    b.body->setSleepingThresholds(0.1f, 0.1f);
    rb->state_ = &b;
    bodies_.emplace(rb, std::move(owned));
    bodyList_.push_back(&b);
    bodyOrderDirty_ = true;
    b.mass = -1;  // forces the first application of every field
    ApplyBodyFields(b);
    LayerBits bits = BitsOf(b.body.get());
    world_->addRigidBody(b.body.get(), bits.group, bits.mask);

    // Colliders below the body now belong to it (unless a nearer body owns them).
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>()) {
        auto it = colliders_.find(c);
        if (it == colliders_.end()) continue;
        ColliderState& s = *it->second;
        if (s.controller || FindBodyFor(c) != &b) continue;
        ExtractCollider(s);
        InsertCollider(s);
    }
    // The body now has a broadphase handle, so this pass also updates its box, clears old pairs
    // and wakes it. It covers a body without colliders too, which no insertion has rebuilt.
    RebuildCompound(b);
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    auto it = bodies_.find(rb);
    if (it == bodies_.end()) return;
    BodyState& b = *it->second;
    // Joints go first, because their constraints refer to the Bullet body that is about to be
    // removed.
    for (auto& j : joints_)
        if (j->a == &b || j->b == &b) DestroyJoint(*j);
    // The loop below works on a copy, since extracting and inserting colliders edits the body's
    // own lists.
    std::vector<ColliderState*> owned = b.children;
    owned.insert(owned.end(), b.triggers.begin(), b.triggers.end());
    world_->removeRigidBody(b.body.get());
    std::erase(bodyList_, &b);
    // The state must survive until the end of the method, because extracting a trigger still edits
    // its body's list. Its map entry is erased already, so FindBodyFor no longer finds this body
    // and goes on to one above.
    std::unique_ptr<BodyState> hold = std::move(it->second);
    bodies_.erase(it);
    rb->state_ = nullptr;
    // Its colliders go back to being static (or join a body above), unless they leave too.
    for (ColliderState* s : owned) {
        Collider* c = s->collider;
        // Solid children are unlinked by hand instead of through ExtractCollider, which would
        // rebuild the compound and mass of a body that is going away, once per child.
        if (s->kind == KIND_BODY) {
            std::erase(b.children, s);
            s->body = nullptr;
            s->kind = KIND_NONE;
        } else {
            ExtractCollider(*s);
        }
        if (StaysInWorld(c)) InsertCollider(*s);
        else RemoveCollider(c);
    }
}

// ---- sync ---------------------------------------------------------------------------------

void PhysicsWorld::ApplyBodyFields(BodyState& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    // AddBody sets the mass to -1 as a mark for the first call. The first call applies the fields
    // without a refilter, because the body is not in the broadphase yet.
    bool first = b.mass < 0;
    bool refilter = false;
    bool massDirty = first || rb.mass != b.mass;
    if (first || rb.isKinematic != b.kinematic) {
        b.kinematic = rb.isKinematic;
        int flags = body.getCollisionFlags();
        if (b.kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        body.setCollisionFlags(flags);
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
        // Becoming kinematic means mass 0 and becoming dynamic means the real mass again, so
        // UpdateMass has to run. The pairs are filtered again as well, because ShouldPair treats
        // the two kinds differently.
        massDirty = true;
        refilter = !first;
    }
    if (first || rb.useGravity != b.gravity) {
        b.gravity = rb.useGravity;
        massDirty = true;
    }
    int constraints = static_cast<int>(rb.constraints);
    if (first || constraints != b.constraints) {
        b.constraints = constraints;
        massDirty = true;
    }
    if (massDirty) {
        b.mass = rb.mass;
        UpdateMass(b);
        if (!first) body.activate(true);
    }
    if (first || rb.detectCollisions != b.detect) {
        b.detect = rb.detectCollisions;
        refilter = !first;
    }
    int layer = rb.gameObject()->layer;
    if (first || layer != b.layer) {
        b.layer = layer;
        refilter = !first;
    }
    int cdm = static_cast<int>(rb.collisionDetectionMode);
    if (first || cdm != b.cdm || massDirty) {
        b.cdm = cdm;
        if (cdm != 0 && !b.children.empty()) {
            btVector3 mn, mx;
            b.compound->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 e = mx - mn;
            // Bullet sweeps a sphere through the step once the movement exceeds the threshold. For
            // a box of 1 x 0.2 x 1 the smallest side is 0.2, which gives a threshold of 0.1 and a
            // sphere radius of 0.08.
            float smallest = std::max(0.01f, std::min({e.x(), e.y(), e.z()}));
            body.setCcdMotionThreshold(smallest * 0.5f);
            body.setCcdSweptSphereRadius(smallest * 0.4f);
        } else {
            // A threshold of 0 turns the continuous test off.
            body.setCcdMotionThreshold(0);
        }
    }
    if (refilter) {
        RefreshProxy(&body);
        // Triggers have proxies of their own, and ShouldPair reads the body's kinematic and detect
        // values for them, so they are refreshed together with the body.
        for (ColliderState* t : b.triggers) RefreshProxy(t->object.get());
    }
}

// Triggers are not part of the compound, so Bullet does not move them with the body. They also
// copy its sleep state: the triggers of a resting body rest too, and wake with it.
void PhysicsWorld::UpdateTriggerProxies(BodyState& b) {
    const btTransform& pose = b.body->getWorldTransform();
    int state = b.body->isActive() ? ACTIVE_TAG : ISLAND_SLEEPING;
    for (ColliderState* t : b.triggers) {
        t->object->setWorldTransform(pose * t->localInBody);
        if (t->object->getActivationState() != state) t->object->forceActivationState(state);
        world_->updateSingleAabb(t->object.get());
    }
}

void PhysicsWorld::UpdateControllerObject(ColliderState& s, Vector3 shapeCenter) {
    if (!s.object) return;
    s.object->setWorldTransform(ToBt(shapeCenter, Quaternion::identity));
    world_->updateSingleAabb(s.object.get());
}

void PhysicsWorld::TeleportBody(BodyState& b, Vector3 position, Quaternion rotation) {
    btTransform t = ToBt(position, Quaternion::Normalize(rotation));
    b.body->setWorldTransform(t);
    // Setting the interpolation pose as well keeps the jump from being read as movement.
    b.body->setInterpolationWorldTransform(t);
    b.body->activate(true);
    world_->updateSingleAabb(b.body.get());
    b.transform->SetPositionAndRotation(position, Quaternion::Normalize(rotation));
    // The pose is read back and not copied, since a parent's transform can round it. SyncBody then
    // finds no difference and does not take the teleport for a move by someone else.
    ReadPose(b.transform, b.pos, b.rot);
    UpdateTriggerProxies(b);
}

// fields asks for a comparison of the component's fields, and step consumes the targets set for
// the next step. Without step the targets stay pending.
void PhysicsWorld::SyncBody(BodyState& b, bool fields, bool step) {
    if (fields) ApplyBodyFields(b);
    btRigidBody& body = *b.body;
    Vector3 p;
    Quaternion q;
    ReadPose(b.transform, p, q);
    bool moved = false;
    if (!(p == b.pos) || !(q == b.rot)) {
        // Someone moved the transform: kinematic bodies follow it (Bullet turns the move into a
        // velocity), dynamic ones are teleported.
        b.pos = p;
        b.rot = q;
        btTransform t = ToBt(p, q);
        body.setWorldTransform(t);
        if (!b.kinematic) body.setInterpolationWorldTransform(t);
        body.activate(true);
        moved = true;
    }
    if (step && (b.hasMovePosition || b.hasMoveRotation)) {
        // Starting from the current pose lets a target with only a position keep the rotation, and
        // the other way round.
        btTransform t = body.getWorldTransform();
        if (b.hasMovePosition) t.setOrigin(ToBt(b.movePosition));
        if (b.hasMoveRotation) t.setRotation(ToBt(Quaternion::Normalize(b.moveRotation)));
        body.setWorldTransform(t);
        if (!b.kinematic) body.setInterpolationWorldTransform(t);
        body.activate(true);
        b.hasMovePosition = b.hasMoveRotation = false;
        // WriteBack normally leaves kinematic transforms alone; this mark makes it write the new
        // pose to the transform once.
        b.movedByTarget = true;
        moved = true;
    }
    if (moved) world_->updateSingleAabb(&body);

    // Colliders of the body: field changes, and children whose own transform moved.
    bool rebuild = false;
    std::vector<ColliderState*> changed;
    auto check = [&](ColliderState* s) {
        Collider* c = s->collider;
        Vector3 sc = ReadScale(s->transform);
        bool shapeChanged =
            !(sc == s->scale) || s->transform->parent() != s->parent || (fields && s->transform->root() != s->root);
        if ((fields || s->fresh) && !shapeChanged) {
            ShapeDesc d;
            c->DescribeShape(d);
            shapeChanged = !d.SameAs(s->desc) || !(c->center == s->center) || c->isTrigger != s->trigger;
            if (!shapeChanged && c->gameObject()->layer != s->layer) {
                s->layer = c->gameObject()->layer;
                if (s->object) RefreshProxy(s->object.get());
            }
        }
        if (shapeChanged) {
            // Colliders are only collected here, because extracting and inserting them edits the
            // very lists that are being walked.
            changed.push_back(s);
            return;
        }
        // A collider on the body's own object moves rigidly with it, so only those on other
        // objects can shift relative to the body.
        if (s->transform != b.transform) {
            Vector3 cp;
            Quaternion cq;
            ReadPose(s->transform, cp, cq);
            if (!(cp == s->pos) || !(cq == s->rot)) {
                s->pos = cp;
                s->rot = cq;
                btTransform local = ToBt(b.pos, b.rot).inverse() * ToBt(cp, cq) * s->shapeOffset;
                // When the whole object moves, the children's world poses change but their poses
                // relative to the body do not, and the compound is kept.
                if (!NearlySame(local, s->localInBody)) {
                    s->localInBody = local;
                    if (s->kind == KIND_BODY) rebuild = true;
                }
            }
        }
    };
    for (ColliderState* s : b.children) check(s);
    for (ColliderState* s : b.triggers) check(s);
    for (ColliderState* s : changed) {
        ExtractCollider(*s);
        InsertCollider(*s);
    }
    if (rebuild && changed.empty()) RebuildCompound(b);
    if (moved || !b.triggers.empty()) UpdateTriggerProxies(b);
}

void PhysicsWorld::Sync(bool fields, bool step) {
    syncedChanges_ = Transform::ChangeCount();
    for (size_t i = 0; i < bodyList_.size(); ++i) SyncBody(*bodyList_[i], fields, step);
    for (size_t i = 0; i < loose_.size();) {
        // Most colliders are roots that did not move: settled from the dense keys alone (an
        // exact, bitwise comparison: any write that changed a value shows).
        const SettledKey& key = settled_[i];
        // The shortcut serves calls that do not compare fields; a fixed step looks at every loose
        // collider in full. An entry with a parent is excluded, since its world pose can change
        // while its local values stay the same.
        if (!fields && key.transform && !key.transform->parent()) {
            LocalPose now{key.transform->localPosition(), key.transform->localRotation(), key.transform->localScale()};
            if (std::memcmp(&now, &key.pose, sizeof now) == 0) {
                ++i;
                continue;
            }
        }
        ColliderState& s = *loose_[i];
        Collider* c = s.collider;
        Vector3 sc = ReadScale(s.transform);
        bool rebuild =
            !(sc == s.scale) || s.transform->parent() != s.parent || (fields && s.transform->root() != s.root);
        if ((fields || s.fresh) && !rebuild) {
            ShapeDesc d;
            c->DescribeShape(d);
            bool trigger = c->isTrigger && !s.controller;
            // For a controller the last test is true when the flag and the field disagree:
            // detectCollisions on while the object has no contact response, or off while it has
            // one.
            rebuild = !d.SameAs(s.desc) || !(c->center == s.center) || trigger != s.trigger ||
                      (s.controller && s.object &&
                       s.controller->detectCollisions ==
                           ((s.object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0));
            if (!rebuild && c->gameObject()->layer != s.layer) {
                s.layer = c->gameObject()->layer;
                if (s.object) RefreshProxy(s.object.get());
            }
        }
        if (rebuild) {
            // Re-inserting moves the entry within loose_; the slot is looked at again.
            ExtractCollider(s);
            InsertCollider(s);
            // Inserting again appends at the back. In [A, B, C], rebuilding A gives [C, B, A], so
            // slot 0 now holds C and is looked at again. Only an entry that was already last
            // returns to its own slot, and then the index must advance or the same collider would
            // be visited twice.
            if (i < loose_.size() && loose_[i] == &s) ++i;
            continue;
        }
        if (s.object) {
            Vector3 p;
            Quaternion q;
            ReadPose(s.transform, p, q);
            if (!(p == s.pos) || !(q == s.rot)) {
                s.pos = p;
                s.rot = q;
                if (s.kind == KIND_CONTROLLER) {
                    UpdateControllerObject(s, p + Vector3::Scale(s.center, s.scale));
                } else {
                    s.object->setWorldTransform(ToBt(p, q) * s.shapeOffset);
                    world_->updateSingleAabb(s.object.get());
                    // A moved static collider is awake for one step, so that it meets bodies
                    // sleeping where it arrives; FixedStep puts it back to sleep.
                    if (!s.woke) {
                        s.object->forceActivationState(ACTIVE_TAG);
                        s.woke = true;
                    }
                }
            }
        }
        SettledKey& k = settled_[i];
        const Transform* t = s.transform;
        // Only a root with a Bullet object and no pending field check may use the shortcut. For
        // the others the key's transform is null, which sends them through the full path next
        // time.
        bool settled = !s.fresh && !s.parent && !t->parent() && s.object;
        k.transform = settled ? t : nullptr;
        k.pose = LocalPose{t->localPosition(), t->localRotation(), t->localScale()};
        ++i;
    }
    if (fields) {
        // Until this point queries compared the fields of new colliders as well; from now on they
        // rely on the snapshot between steps.
        for (ColliderState* s : fresh_) s->fresh = false;
        fresh_.clear();
    }
}

// ---- stepping -----------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
    // The negated test also refuses NaN. The order below matters: transforms and fields go into
    // Bullet before the step, and poses are written back before contacts are collected and
    // dispatched.
    if (!(dt > 0)) return;
    Sync(true, true);
    BuildJoints();
    for (BodyState* b : bodyList_) {
        btRigidBody& body = *b->body;
        // Bullet damps by (1 - d)^dt; drag asks for 1 / (1 + drag * dt) per step.
        auto damping = [dt](float drag) {
            if (!(drag > 0)) return 0.0f;
            // With dt = 0.02 and drag = 1 a step should keep 1 / 1.02 = 0.980 of the velocity.
            // Raised to the power 50 that is 0.372, so the damping is 0.628, and Bullet's 0.372 ^
            // 0.02 gives 0.980 again.
            float perStep = 1.0f / (1.0f + drag * dt);
            return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
        };
        body.setDamping(damping(b->rb->drag), damping(b->rb->angularDrag));
        // Saved before the solver runs, because the step replaces this velocity with the one after
        // the contacts.
        b->preStepVelocity = FromBt(body.getLinearVelocity());
    }
    simulating_ = true;
    // With 0 substeps Bullet advances once by exactly dt and does no time accumulation of its own;
    // the engine's fixed step has already done that.
    world_->stepSimulation(dt, 0, dt);
    simulating_ = false;
    ++stepCount_;
    for (ColliderState* s : loose_)
        if (s->woke) {
            if (s->kind == KIND_STATIC) s->object->forceActivationState(ISLAND_SLEEPING);
            s->woke = false;
        }
    for (BodyState* b : bodyList_) {
        float maxW = b->rb->maxAngularVelocity;
        btVector3 w = b->body->getAngularVelocity();
        // Scaling the whole vector keeps the axis of rotation: a speed of 14 with a limit of 7 is
        // halved. A negative limit switches the clamp off.
        if (maxW >= 0 && w.length() > maxW) b->body->setAngularVelocity(w * (maxW / w.length()));
    }
    WriteBack();
    CollectContacts();
    CheckBrokenJoints();
    Dispatch();
}

void PhysicsWorld::WriteBack() {
    if (bodyOrderDirty_) {
        // Writing a parent's pose moves the transforms below it, so a child body has to be written
        // afterwards to end at its own simulated pose. The stable sort keeps the existing order
        // among bodies of equal depth.
        std::stable_sort(bodyList_.begin(), bodyList_.end(),
                         [](const BodyState* a, const BodyState* b) { return a->depth < b->depth; });
        bodyOrderDirty_ = false;
    }
    std::vector<BodyState*> written;
    for (BodyState* b : bodyList_) {
        btRigidBody& body = *b->body;
        // Sleeping bodies have not moved, and kinematic ones take their pose from the transform,
        // so neither is written unless a target moved it.
        bool write = b->movedByTarget || (!b->kinematic && body.isActive());
        b->movedByTarget = false;
        if (!write) continue;
        const btTransform& t = body.getWorldTransform();
        b->transform->SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
        written.push_back(b);
    }
    // Read back once every body is written: parents move their children's transforms.
    for (BodyState* b : written) {
        // The stored pose must equal what the transform now answers. Otherwise rounding in the
        // parent's conversion would look like an outside move at the next Sync and teleport the
        // body.
        ReadPose(b->transform, b->pos, b->rot);
        UpdateTriggerProxies(*b);
        for (ColliderState* c : b->children)
            if (c->transform != b->transform) ReadPose(c->transform, c->pos, c->rot);
    }
}

// ---- resolution for queries ---------------------------------------------------------------

ColliderState* PhysicsWorld::Resolve(const btCollisionObject* obj, int childIndex) const {
    return ResolveObject(obj, childIndex);
}

}  // namespace engine::physics_internal
