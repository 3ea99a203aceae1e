// The Bullet world behind engine/physics, one per Engine. Private to the module: it includes
// Bullet, so only the module's own .cpp files may include it.
#pragma once

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math/bounds.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_receiver.h"
#include "engine/physics/physics_types.h"

namespace engine {

class CharacterController;
class Collider;
class ConfigurableJoint;
class Engine;
class GameObject;
class Rigidbody;
class Transform;

namespace physics_internal {

inline btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

// Bullet rounds box edges by the margin; queries answer for the sharp box, built in `storage`.
inline const btConvexShape* Exact(const btCollisionShape* shape, std::optional<btBoxShape>& storage) {
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return static_cast<const btConvexShape*>(shape);
    storage.emplace(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
    storage->setMargin(0);
    return &*storage;
}

struct PhysicsSettings {
    std::array<std::string, 32> layerNames;
    // Bit b of collides[a]: layers a and b collide. Kept symmetric.
    std::array<uint32_t, 32> collides;
    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = true;
    float bounceThreshold = 2;

    static PhysicsSettings Defaults();
    bool LayersCollide(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return true;
        return (collides[a] >> b) & 1u;
    }
    void SetIgnore(int a, int b, bool ignore) {
        if (ignore) {
            collides[a] &= ~(1u << b);
            collides[b] &= ~(1u << a);
        } else {
            collides[a] |= 1u << b;
            collides[b] |= 1u << a;
        }
    }
};

// What a collider's shape is built from; two equal descriptions give the same shape.
struct ShapeDesc {
    enum Kind : int { NONE, BOX, SPHERE, CAPSULE, CONVEX_MESH, TRIANGLE_MESH, HEIGHT_FIELD };
    Kind kind = NONE;
    Vector3 size;  // box size; terrain width, height scale, length
    float radius = 0;
    float height = 0;
    int direction = 1;  // capsule axis
    int resolutionX = 0, resolutionZ = 0;
    uint64_t dataVersion = 0;  // meshes and height fields: changes when the data changes
    const void* data = nullptr;
    size_t dataSize = 0;
    const std::vector<Vector3>* vertices = nullptr;
    const std::vector<int>* triangles = nullptr;
    const std::vector<float>* heights = nullptr;

    bool SameAs(const ShapeDesc& o) const {
        return kind == o.kind && size == o.size && radius == o.radius && height == o.height &&
               direction == o.direction && resolutionX == o.resolutionX && resolutionZ == o.resolutionZ &&
               dataVersion == o.dataVersion && data == o.data && dataSize == o.dataSize;
    }
};

// Kinds of Bullet objects we create; stored in btCollisionObject::getUserIndex().
enum ObjectKind : int { KIND_NONE = 0, KIND_STATIC = 1, KIND_BODY = 2, KIND_BODY_TRIGGER = 3, KIND_CONTROLLER = 4 };

struct BodyState;
class PhysicsWorld;

// A collider that is in the world.
struct ColliderState {
    // First, in one cache line: what the per-query transform check reads.
    Transform* transform = nullptr;
    // Where it hung in the hierarchy when placed: a new parent may mean a new body.
    Transform* parent = nullptr;
    // Transform pose and scale the collider was last placed from.
    Vector3 pos;
    Quaternion rot;
    Vector3 scale{1, 1, 1};
    bool fresh = true;  // added since the last step: fields watched by queries too

    Collider* collider = nullptr;
    CharacterController* controller = nullptr;
    PhysicsWorld* world = nullptr;
    Transform* root = nullptr;

    // What the shape was built from.
    ShapeDesc desc;
    Vector3 center;
    bool trigger = false;
    int layer = 0;

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btStridingMeshInterface> meshInterface;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::vector<float> heightData;
    // The shape's frame in the transform's frame (centre, capsule axis, terrain corner), in
    // world units.
    btTransform shapeOffset = btTransform::getIdentity();
    bool concave = false;

    // Own Bullet object: static colliders, triggers on bodies, controllers.
    std::unique_ptr<btCollisionObject> object;
    ObjectKind kind = KIND_NONE;
    BodyState* body = nullptr;
    int childIndex = -1;  // in the body's compound, solid colliders only
    btTransform localInBody = btTransform::getIdentity();  // shape frame in the body frame
    int listIndex = -1;  // in PhysicsWorld::loose_
    bool woke = false;  // moved since the last step

    // The world transform of the shape.
    btTransform ShapeWorldTransform() const;
    const btCollisionObject* BulletObject() const;
};

struct BodyState {
    Rigidbody* rb = nullptr;
    PhysicsWorld* world = nullptr;
    Transform* transform = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderState*> children;  // solid, index = compound child index
    std::vector<ColliderState*> triggers;
    int listIndex = -1;
    int depth = 0;

    // Transform pose as last written or read.
    Vector3 pos;
    Quaternion rot;
    // Applied field values.
    float mass = -1;
    bool kinematic = false;
    bool gravity = true;
    bool detect = true;
    int layer = 0;
    int constraints = 0;
    int cdm = 0;
    bool shapeDirty = true;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    bool movedByTarget = false;
    Vector3 preStepVelocity;
};

struct JointState {
    ConfigurableJoint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyState* a = nullptr;
    BodyState* b = nullptr;  // none: the world
    size_t listIndex = 0;
    uint64_t signature = 0;
};

// Per-query filtering of colliders.
struct QueryFilter {
    int layerMask = ~0;
    bool hitTriggers = true;
    const btCollisionObject* ignoreObject = nullptr;
    const GameObject* ignoreGameObject = nullptr;
    bool solidOnly = false;  // skip triggers whatever hitTriggers says
    // Pairs made to ignore each other with Physics::IgnoreCollision, for this collider.
    const std::unordered_set<uint64_t>* ignoredPairs = nullptr;
    int ignoredPairsOf = 0;
    // Sweeps: skip surfaces the cast moves away from or along.
    bool onlyFacing = false;
    Vector3 castDirection;

    bool Accepts(const ColliderState* c) const;
};

struct QueryHit {
    ColliderState* collider = nullptr;
    float fraction = 0;
    Vector3 point;
    Vector3 normal;
    int triangleIndex = -1;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the current engine, made on first use; none without an engine.
    static PhysicsWorld* Current();
    // The world of the current engine if it has one already.
    static PhysicsWorld* Existing();
    static const PhysicsSettings& DefaultSettings();

    const PhysicsSettings& settings() const { return settings_; }
    void SetSettings(const PhysicsSettings& s);
    void SetGravity(Vector3 g);
    void SetIgnoreLayerCollision(int a, int b, bool ignore);
    void SetIgnoreCollision(Collider* a, Collider* b, bool ignore);
    bool GetIgnoreCollision(const Collider* a, const Collider* b) const;
    const std::unordered_set<uint64_t>& ignoredPairs() const { return ignoredPairs_; }
    void SetQueriesHitTriggers(bool v) { settings_.queriesHitTriggers = v; }
    void SetAutoSync(bool v) { settings_.autoSyncTransforms = v; }
    void SetBounceThreshold(float v);

    btDiscreteDynamicsWorld* world() { return world_.get(); }
    int stepCount() const { return stepCount_; }
    bool simulating() const { return simulating_; }

    // Registration, from the components' OnEnable / OnDisable.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void AddJoint(ConfigurableJoint* j);
    void RemoveJoint(ConfigurableJoint* j);

    // Makes the world agree with the transforms (and, with fields, with every component field);
    // `step` also applies the bodies' MovePosition / MoveRotation targets.
    void Sync(bool fields, bool step = false);
    // Before a query: syncs transforms when autoSyncTransforms is on.
    // Skipped when no transform of the process changed and no collider is new since the last sync.
    void PrepareQuery() {
        if (settings_.autoSyncTransforms && (!fresh_.empty() || Transform::ChangeCount() != syncedChanges_))
            Sync(false);
    }
    void FixedStep(float dt);

    // Pending field changes of one body, applied before a call that reads or writes it.
    void ApplyBodyFields(BodyState& b);
    // Places a body at once (and its transform with it).
    void TeleportBody(BodyState& b, Vector3 position, Quaternion rotation);

    // ---- queries (PrepareQuery first) ----
    // fraction-sorted hits (one per collider when `all`); at most the nearest one otherwise.
    void RayCast(Vector3 from, Vector3 to, const QueryFilter& filter, bool all, std::vector<QueryHit>& out);
    void ShapeCast(const btConvexShape* shape, const btTransform& from, const btTransform& to,
                   const QueryFilter& filter, bool all, std::vector<QueryHit>& out);
    void Overlap(btCollisionShape* shape, const btTransform& where, const QueryFilter& filter,
                 std::vector<ColliderState*>& out, bool firstOnly);
    // How far a ray of unlimited length needs to go to leave everything in the world.
    float ReachFrom(Vector3 origin, float padding) const;

    // The collider behind a Bullet object (a body's child by its index).
    ColliderState* Resolve(const btCollisionObject* obj, int childIndex) const;
    void UpdateControllerObject(ColliderState& s, Vector3 shapeCenter);

private:
    friend struct PairFilter;
    struct ActivePair;
    struct PendingEvent;

    bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const;
    void BuildShape(ColliderState& s);
    void PlaceCollider(ColliderState& s, bool fields);
    void InsertCollider(ColliderState& s);  // as static / body child / body trigger / controller
    void ExtractCollider(ColliderState& s);  // out of the world, state kept
    void AttachToBody(ColliderState& s, BodyState& b);
    void DetachFromBody(ColliderState& s);
    BodyState* FindBodyFor(Collider* c) const;
    void RebuildCompound(BodyState& b);
    void UpdateMass(BodyState& b);
    // A Bullet object's broadphase group and mask: its layer's bit and the layers it collides with.
    struct LayerBits {
        int group;
        int mask;
    };
    LayerBits BitsOf(const btCollisionObject* obj) const;
    void RefreshProxy(btCollisionObject* obj);
    void RefreshAllProxies();
    void SyncBody(BodyState& b, bool fields, bool step);
    void UpdateTriggerProxies(BodyState& b);
    void WriteBack();
    void CollectContacts();
    void Dispatch();
    void DropPairsOf(const Collider* c);
    void BuildJoints();
    void DestroyJoint(JointState& j);
    void CheckBrokenJoints();

    PhysicsSettings settings_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::unordered_map<const Collider*, std::unique_ptr<ColliderState>> colliders_;
    std::vector<ColliderState*> loose_;  // colliders with their own object (static, triggers, controllers)
    // Beside loose_, densely packed: the root transform pose each collider was last found
    // settled at, so that the per-query check of thousands of idle colliders stays cheap.
    struct LocalPose {
        Vector3 pos;
        Quaternion rot;
        Vector3 scale;
    };
    struct SettledKey {
        const Transform* transform = nullptr;  // none: not settled, look at the collider
        LocalPose pose;
    };
    std::vector<SettledKey> settled_;
    std::vector<ColliderState*> fresh_;  // added since the last step
    uint64_t syncedChanges_ = ~uint64_t{0};  // Transform::ChangeCount() at the last sync
    std::unordered_map<const Rigidbody*, std::unique_ptr<BodyState>> bodies_;
    std::vector<BodyState*> bodyList_;  // by hierarchy depth, parents first
    bool bodyOrderDirty_ = false;
    std::vector<std::unique_ptr<JointState>> joints_;
    std::unordered_set<uint64_t> ignoredPairs_;  // collider instance id pairs

    struct ActivePair {
        bool trigger = false;
        ObjectPtr<Collider> a, b;
        ObjectPtr<GameObject> goA, goB;
        ObjectPtr<Rigidbody> bodyA, bodyB;
    };
    struct PendingEvent {
        enum Type { TRIGGER_ENTER, TRIGGER_STAY, TRIGGER_EXIT, COLLISION_ENTER, COLLISION_STAY, COLLISION_EXIT };
        Type type;
        ActivePair pair;
        std::vector<ContactPoint> contacts;  // normals towards a
        Vector3 velocityA, velocityB;
        Vector3 impulseOnA;
    };
    std::unordered_map<uint64_t, ActivePair> active_;
    std::vector<PendingEvent> pendingExits_;
    std::vector<PendingEvent> events_;

    int stepCount_ = 0;
    bool simulating_ = false;
};

// Keys of a collider pair, order-independent.
inline uint64_t PairKey(int idA, int idB) {
    uint32_t lo = static_cast<uint32_t>(idA < idB ? idA : idB);
    uint32_t hi = static_cast<uint32_t>(idA < idB ? idB : idA);
    return (static_cast<uint64_t>(hi) << 32) | lo;
}

}  // namespace physics_internal
}  // namespace engine
