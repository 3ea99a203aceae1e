// A behaviour that walks its object over the navigation mesh: paths, steering and avoidance
// come from the engine's crowd, which moves every agent once per frame after Update.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/navigation/nav_mesh.h"

namespace engine {

namespace navigation_detail {
class NavigationWorld;
}

enum class ObstacleAvoidanceType {
    NoObstacleAvoidance = 0,
    LowQualityObstacleAvoidance = 1,
    MedQualityObstacleAvoidance = 2,
    GoodQualityObstacleAvoidance = 3,
    HighQualityObstacleAvoidance = 4,
};

class NavMeshAgent : public Behaviour {
    ENGINE_OBJECT(NavMeshAgent, Behaviour)
public:
    NavMeshAgent() = default;
    ~NavMeshAgent() override;

    // Authored settings; changes apply from the next frame.
    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool autoBraking = true;  // slows down in time to stop at the stopping distance
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;  // height of the object's pivot above the mesh
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
    int areaMask = NavMesh::AllAreas;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("speed", speed);
        v("angularSpeed", angularSpeed);
        v("acceleration", acceleration);
        v("stoppingDistance", stoppingDistance);
        v("autoBraking", autoBraking);
        v("radius", radius);
        v("height", height);
        v("baseOffset", baseOffset);
        v("obstacleAvoidanceType", obstacleAvoidanceType);
        v("areaMask", areaMask);
    }

    // Run-time switches.
    bool isStopped = false;  // holds the agent (decelerating) while keeping its path
    bool updatePosition = true;  // the crowd writes the transform's position
    bool updateRotation = true;  // the transform turns toward the velocity at angularSpeed
    bool updateUpAxis = true;  // turning keeps the object upright (false: only yaws, keeps tilt)

    // Plans a path to the point of the mesh nearest target. False (with one warning per agent)
    // when the agent is not on the mesh, and false when target is nowhere near the mesh.
    bool SetDestination(Vector3 target);
    // The point actually headed for (target snapped to the mesh); the position when no path.
    Vector3 destination() const;
    // Follows a path from NavMesh::CalculatePath (replanned to its end if the mesh or the
    // agent's polygon changed since).
    bool SetPath(const NavMeshPath& path);
    void ResetPath();
    // Moves the agent to the mesh point nearest position, keeping its destination.
    bool Warp(Vector3 position);

    Vector3 velocity() const;
    Vector3 desiredVelocity() const;
    // Along the path; infinity while the path is pending, 0 without a path.
    float remainingDistance() const;
    bool pathPending() const;
    bool hasPath() const;
    NavMeshPathStatus pathStatus() const;
    // The corners from the agent to the end of its path.
    NavMeshPath path() const;
    // The corner the agent steers toward next.
    Vector3 steeringTarget() const;
    bool isOnNavMesh() const noexcept { return crowdIndex_ >= 0; }
    // The simulated position (the transform's when updatePosition is on).
    Vector3 nextPosition() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class navigation_detail::NavigationWorld;

    // Called by the world around the crowd update.
    void PreStep();
    void PostStep(float dt);
    // Puts a waiting agent on the mesh if there is one under it; true when it got in.
    bool TryPlace();
    bool PlaceAt(const float pos[3]);
    void RequestTarget();
    void PushParams();
    void Arrive(bool snap);
    bool WarnIfOffMesh(const char* what);
    float CornerDistance(bool& reachesEnd) const;

    navigation_detail::NavigationWorld* world_ = nullptr;
    int listIndex_ = -1;
    int crowdIndex_ = -1;

    Vector3 destination_;  // snapped target
    Vector3 pathEnd_;  // where an arrived agent stopped
    Vector3 lastWritten_;  // transform position last written by the crowd
    bool appliedUpdatePosition_ = true;
    bool hasDestination_ = false;
    bool arrived_ = false;
    bool warnedOffMesh_ = false;
    NavMeshPathStatus arrivedStatus_ = NavMeshPathStatus::PathComplete;

    // What the crowd was last told, to push only changes.
    struct Applied {
        float radius = -1, height = -1, speed = -1, acceleration = -1;
        int avoidance = -1, areaMask = 0, filter = 0;
    } applied_;
    float brakeSpeed_ = std::numeric_limits<float>::infinity();
};

}  // namespace engine
