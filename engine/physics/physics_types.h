// Small value types of the physics module: force modes, body constraints, query options,
// surface materials and the hit record that ray and shape casts fill in.
#pragma once

#include <cstdint>

#include "engine/core/enum_values.h"
#include "engine/core/math/vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Whether queries report trigger volumes. UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// How AddForce / AddTorque interpret their vector. The numbers are the ones scene data uses.
enum class ForceMode {
    Force = 0,  // mass-dependent, applied over the next step
    Impulse = 1,  // mass-dependent, applied at once
    VelocityChange = 2,  // mass-independent, applied at once
    Acceleration = 5,  // mass-independent, applied over the next step
};

// Freezes motion along world axes; a bit mask.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
template <> struct EnumIsFlags<RigidbodyConstraints> : std::true_type {};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints bits) {
    return (static_cast<int>(set) & static_cast<int>(bits)) != 0;
}

// Discrete bodies may tunnel through thin colliders at high speed; the continuous modes sweep.
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };

// Which parts of a character controller touched something during its last move; a bit mask.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool HasAny(CollisionFlags set, CollisionFlags bits) {
    return (static_cast<int>(set) & static_cast<int>(bits)) != 0;
}

// How the friction or bounciness of two touching colliders is combined. When the two
// colliders ask for different modes, the later one in this list wins.
enum class PhysicMaterialCombine { Average = 0, Minimum = 2, Multiply = 1, Maximum = 3 };

// Surface properties of a collider.
struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;  // 0: no bounce, 1: no energy lost
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    template <class V> void Reflect(V& v) {
        v("dynamicFriction", dynamicFriction);
        v("staticFriction", staticFriction);
        v("bounciness", bounciness);
        v("frictionCombine", frictionCombine);
        v("bounceCombine", bounceCombine);
    }
};

// One hit of a ray or shape cast. Pointers are valid for the current frame.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    // Along the ray; for shape casts, how far the shape travelled before it touched.
    float distance = 0;
    // Triangle of a mesh or height field collider that was hit, -1 for other shapes.
    int triangleIndex = -1;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

}  // namespace engine
