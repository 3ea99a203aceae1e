// The physics facade: settings of the running engine's world (gravity, layer collisions,
// trigger hits) and the scene queries (rays, shape casts, overlaps).
//
// Each Engine has its own world, created on first use and destroyed with the engine. Queries
// see colliders created this frame at once, and moved ones too while autoSyncTransforms is on
// (the default): before a query the world compares every collider's transform with the pose
// it knows. Changes to collider fields (sizes, isTrigger) and body fields apply at the next
// physics step, or at SyncTransforms().
//
// Settings file (assets/physics.json), every field optional, unknown fields are errors:
//   {
//     "format": "busdefense-physics/1",
//     "gravity": [0, -9.81, 0],
//     "queriesHitTriggers": true,
//     "autoSyncTransforms": true,
//     "bounceThreshold": 2,                         relative speed below which nothing bounces
//     "layers": { "8": "Enemy", "9": "Turret" },     names of layers 3 and 6..31
//     "ignoreCollisions": [ ["Enemy", "Enemy"], ["Turret", 10] ]   layer pairs (names or numbers)
//   }
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/quaternion.h"
#include "engine/core/math/ray.h"
#include "engine/core/math/vector3.h"
#include "engine/physics/physics_types.h"

namespace engine {

class Collider;

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    // ---- settings (of the current engine's world; defaults without an engine) ----
    static Vector3 gravity();
    static void SetGravity(Vector3 value);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool value);
    static float bounceThreshold();
    static void SetBounceThreshold(float value);

    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Colliders of an object that is not being destroyed keep their setting while they live.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);

    // Reads a settings file (format above). Returns "" on success; otherwise a message naming the
    // file and the field, and the settings stay as they were.
    static std::string LoadSettings(const std::string& path);
    // Back to the built-in settings.
    static void ResetSettings();

    // Brings the world up to date with every transform and collider field now.
    static void SyncTransforms();
    // Fixed steps simulated so far, and whether the world is inside a step right now (contact
    // callbacks never see true).
    static int stepCount();
    static bool isSimulating();

    // ---- rays ----
    // The nearest hit. Casts default to every layer but "Ignore Raycast".
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);

    // Every collider the ray meets (one hit each), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    // The nearest `capacity` hits, nearest first; returns how many were stored.
    static int RaycastNonAlloc(const Ray& ray, RaycastHit* results, int capacity, float maxDistance = Mathf::Infinity,
                               int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);

    // ---- shape casts: hit.distance is how far the shape travelled ----
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                           int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                                 float maxDistance = Mathf::Infinity,
                                                 int layerMask = DefaultRaycastLayers,
                                                 QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static int SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction, RaycastHit* results, int capacity,
                                  float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                                  QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    // A capsule whose end spheres are centred on point1 and point2.
    static bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit& hit,
                            float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> CapsuleCastAll(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                                  float maxDistance = Mathf::Infinity,
                                                  int layerMask = DefaultRaycastLayers,
                                                  QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static bool BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
                        Quaternion orientation = Quaternion::identity, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);

    // ---- overlaps: colliders touching the shape (each once); default every layer ----
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int capacity,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapCapsule(Vector3 point1, Vector3 point2, float radius,
                                                 int layerMask = AllLayers,
                                                 QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                             Quaternion orientation = Quaternion::identity, int layerMask = AllLayers,
                                             QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vector3 center, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static bool CheckCapsule(Vector3 point1, Vector3 point2, float radius, int layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static bool CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
