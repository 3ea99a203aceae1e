// NavMeshAgent: crowd membership, move requests, arrival, and writing the crowd's result back
// to the transform.
#include "engine/navigation/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/transform.h"
#include "engine/navigation/navigation_world.h"

namespace engine {

ENGINE_DEFINE_TYPE(NavMeshAgent, "NavMeshAgent") {
    type.Method("ResetPath", &NavMeshAgent::ResetPath);
    type.Method("SetDestination", &NavMeshAgent::SetDestination);
}

using navigation_detail::NavigationWorld;

namespace {

// SetPath hands the stored numbers straight to Detour as polygon references, so a Detour built
// with 64-bit references has to fail here.
static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "NavMeshPath keeps polygon references as 32-bit numbers");

// Within this of the path's end an agent with no stopping distance is set down on the end:
// the crowd eases in ever more slowly and would otherwise never quite get there.
constexpr float ARRIVE_DISTANCE = 0.05f;
// An agent pushed this much further than its stopping distance walks back.
constexpr float RESUME_DISTANCE = 0.5f;
// Braking for a stopping distance never drops the speed below this, so the stop is reached.
constexpr float MIN_BRAKE_SPEED = 0.25f;
constexpr int MAX_CORNERS = 256;
constexpr float INF = std::numeric_limits<float>::infinity();

Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }

// These are the states between asking for a target and having a corridor to it. A failed request
// is not pending.
bool Pending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

NavMeshAgent::~NavMeshAgent() {
    if (world_) world_->Leave(this);
}

void NavMeshAgent::OnEnable() {
    if (NavigationWorld* w = NavigationWorld::Current()) w->Join(this);
}

// Disabling forgets the destination, so an agent enabled again stands still until it gets a new
// one. Losing the mesh is different: PostStep keeps the destination and PlaceAt resumes it.
void NavMeshAgent::OnDisable() {
    if (world_) world_->Leave(this);
    hasDestination_ = false;
    arrived_ = false;
    brakeSpeed_ = INF;
}

void NavMeshAgent::OnDestroy() {
    if (world_) world_->Leave(this);
}

// ---- placement -----------------------------------------------------------------------------

bool NavMeshAgent::TryPlace() {
    // Already being in the crowd counts as success, and having no world as failure, so repeated
    // calls do no harm.
    if (!world_ || crowdIndex_ >= 0) return crowdIndex_ >= 0;
    // The transform sits baseOffset above the mesh point: with an offset of 1, an object at y = 1
    // is searched for at y = 0.
    Vector3 p = transform()->position() - Vector3(0, baseOffset, 0);
    float ext[3];
    world_->QueryExtents(radius, height, ext);
    dtQueryFilter filter;
    navigation_detail::SetupFilter(areaMask, filter);
    dtPolyRef ref = 0;
    float nearest[3];
    if (!navigation_detail::FindNearestPoly(*world_->query(), &p.x, ext, filter, ref, nearest)) return false;
    return PlaceAt(nearest);
}

bool NavMeshAgent::PlaceAt(const float pos[3]) {
    int idx = world_->AddToCrowd(this, pos);
    if (idx < 0) return false;
    // The index must be set before PushParams and RequestTarget, which both address the crowd
    // agent through it.
    crowdIndex_ = idx;
    warnedOffMesh_ = false;
    // Clears the record of what was sent, so that values pushed to an earlier crowd slot aren't
    // taken as known to the new one.
    applied_ = Applied{};
    PushParams();
    if (updatePosition) transform()->SetPosition(V(pos) + Vector3(0, baseOffset, 0));
    // Read back instead of reusing the computed value, since rounding in the transform could
    // otherwise look to PreStep like an outside move.
    lastWritten_ = transform()->position();
    appliedUpdatePosition_ = updatePosition;
    // An agent that was warped or lost its mesh on the way picks up its old destination here.
    if (hasDestination_ && !arrived_) RequestTarget();
    return true;
}

// Returns true when the agent is on the mesh and the call may go ahead. It warns once, then stays
// quiet until PlaceAt succeeds and clears the flag.
bool NavMeshAgent::WarnIfOffMesh(const char* what) {
    if (crowdIndex_ >= 0) return true;
    if (!warnedOffMesh_) {
        warnedOffMesh_ = true;
        const std::string name = gameObject() ? gameObject()->name : std::string("?");
        if (!world_)
            Debug::LogWarning(
                "NavMeshAgent on '" + name + "': " + what + " can only be called on an active and enabled agent", this);
        else
            Debug::LogWarning("NavMeshAgent on '" + name + "' is not on a navigation mesh: " + what +
                                  " refused (place the object on the mesh, or build the mesh under it)",
                              this);
    }
    return false;
}

// ---- move requests -------------------------------------------------------------------------

void NavMeshAgent::RequestTarget() {
    float ext[3];
    world_->QueryExtents(radius, height, ext);
    dtCrowd* crowd = world_->crowd();
    const dtQueryFilter* filter = crowd->getFilter(crowd->getAgent(crowdIndex_)->params.queryFilterType);
    dtPolyRef ref = 0;
    float nearest[3];
    // The destination is looked up again each time because polygon references from an earlier mesh
    // may no longer hold. If nothing is found, no request is made and the destination is kept.
    if (!navigation_detail::FindNearestPoly(*world_->query(), &destination_.x, ext, *filter, ref, nearest)) return;
    crowd->requestMoveTarget(crowdIndex_, ref, nearest);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!WarnIfOffMesh("SetDestination")) return false;
    float ext[3];
    world_->QueryExtents(radius, height, ext);
    dtCrowd* crowd = world_->crowd();
    PushParams();  // the area mask may have changed since the last frame
    const dtQueryFilter* filter = crowd->getFilter(crowd->getAgent(crowdIndex_)->params.queryFilterType);
    dtPolyRef ref = 0;
    float nearest[3];
    if (!navigation_detail::FindNearestPoly(*world_->query(), &target.x, ext, *filter, ref, nearest)) return false;
    // The members below change only once the crowd has accepted the request, so a refused target
    // leaves the previous destination in force.
    if (!crowd->requestMoveTarget(crowdIndex_, ref, nearest)) return false;
    // Holds the point on the mesh, which can differ from the target passed in.
    destination_ = V(nearest);
    hasDestination_ = true;
    arrived_ = false;
    brakeSpeed_ = INF;
    return true;
}

Vector3 NavMeshAgent::destination() const { return hasDestination_ ? destination_ : nextPosition(); }

bool NavMeshAgent::SetPath(const NavMeshPath& p) {
    if (!WarnIfOffMesh("SetPath")) return false;
    if (p.status == NavMeshPathStatus::PathInvalid || p.corners.empty()) return false;
    dtCrowd* crowd = world_->crowd();
    dtCrowdAgent* ag = crowd->getEditableAgent(crowdIndex_);
    const Vector3 end = p.corners.back();
    // The stored corridor is usable if the mesh is unchanged, the agent stands on its first
    // polygon and the area masks agree. Comparing the low 16 bits covers the 16 areas and makes -1
    // equal to 0xffff.
    bool current = p.meshVersion_ == world_->meshVersion() && !p.polygons_.empty() &&
                   p.polygons_.front() == ag->corridor.getFirstPoly() && (p.areaMask_ & 0xffff) == (areaMask & 0xffff);
    // Otherwise only the end point is used, and the crowd finds its own route there.
    if (!current) return SetDestination(end);
    ag->corridor.setCorridor(&end.x, p.polygons_.data(), static_cast<int>(p.polygons_.size()));
    // From here on the crowd agent is put by hand into the state a finished request would leave.
    // The local boundary is cleared so nearby walls are gathered afresh.
    ag->boundary.reset();
    ag->partial = p.status == NavMeshPathStatus::PathPartial;
    ag->targetRef = p.polygons_.back();
    dtVcopy(ag->targetPos, &end.x);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    // Marking the target valid makes the crowd follow the corridor without a path search, so
    // pathPending is false straight away.
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    destination_ = end;
    hasDestination_ = true;
    arrived_ = false;
    brakeSpeed_ = INF;
    return true;
}

// Also works off the mesh, where clearing the destination keeps a later placement from resuming
// it.
void NavMeshAgent::ResetPath() {
    if (crowdIndex_ >= 0) world_->crowd()->resetMoveTarget(crowdIndex_);
    hasDestination_ = false;
    arrived_ = false;
    brakeSpeed_ = INF;
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!world_) return WarnIfOffMesh("Warp");
    Vector3 p = position - Vector3(0, baseOffset, 0);
    float ext[3];
    world_->QueryExtents(radius, height, ext);
    dtQueryFilter filter;
    navigation_detail::SetupFilter(areaMask, filter);
    dtPolyRef ref = 0;
    float nearest[3];
    // The lookup comes before the removal, so a warp to a place without mesh returns false and
    // leaves the agent where it was.
    if (!navigation_detail::FindNearestPoly(*world_->query(), &p.x, ext, filter, ref, nearest)) return false;
    // The agent is taken out and added again at the new point; PlaceAt then requests any
    // destination anew from there.
    world_->RemoveFromCrowd(this);
    arrived_ = false;
    return PlaceAt(nearest);
}

// ---- state ---------------------------------------------------------------------------------

Vector3 NavMeshAgent::velocity() const {
    return crowdIndex_ >= 0 ? V(world_->crowd()->getAgent(crowdIndex_)->vel) : Vector3::zero;
}

Vector3 NavMeshAgent::desiredVelocity() const {
    // This is the velocity after obstacle avoidance, before the crowd limits it by acceleration;
    // velocity() returns the result of that limit.
    return crowdIndex_ >= 0 ? V(world_->crowd()->getAgent(crowdIndex_)->nvel) : Vector3::zero;
}

bool NavMeshAgent::pathPending() const {
    return crowdIndex_ >= 0 && hasDestination_ && !arrived_ &&
           Pending(world_->crowd()->getAgent(crowdIndex_)->targetState);
}

bool NavMeshAgent::hasPath() const {
    // Arrive clears the crowd's target, so an arrived agent has to be accepted here by its own
    // flag.
    return crowdIndex_ >= 0 && hasDestination_ &&
           (arrived_ || world_->crowd()->getAgent(crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_VALID);
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    if (crowdIndex_ < 0 || !hasDestination_) return NavMeshPathStatus::PathInvalid;
    // The status was saved by Arrive, since the crowd no longer has a target to judge by.
    if (arrived_) return arrivedStatus_;
    const dtCrowdAgent* ag = world_->crowd()->getAgent(crowdIndex_);
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavMeshPathStatus::PathInvalid;
    return ag->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

NavMeshPath NavMeshAgent::path() const {
    NavMeshPath out;
    if (!hasPath()) return out;
    const dtCrowdAgent* ag = world_->crowd()->getAgent(crowdIndex_);
    if (arrived_) {
        // No polygons are stored in this case, so passing the result to SetPath falls back to
        // SetDestination.
        out.corners = {V(ag->npos), pathEnd_};
    } else {
        const dtPolyRef* polys = ag->corridor.getPath();
        const int n = ag->corridor.getPathCount();
        std::vector<float> verts(MAX_CORNERS * 3);
        int count = 0;
        world_->query()->findStraightPath(ag->npos, ag->corridor.getTarget(), polys, n, verts.data(), nullptr, nullptr,
                                          &count, MAX_CORNERS, 0);
        for (int i = 0; i < count; ++i) out.corners.push_back(V(&verts[i * 3]));
        // Copied because the corridor owns its array and changes it as the agent moves.
        out.polygons_.assign(polys, polys + n);
    }
    out.status = pathStatus();
    out.meshVersion_ = world_->meshVersion();
    out.areaMask_ = areaMask;
    return out;
}

float NavMeshAgent::remainingDistance() const {
    if (crowdIndex_ < 0 || !hasDestination_) return 0;
    // Infinity keeps a waiting or failed request from looking like an arrival to code that
    // compares the distance with a threshold.
    if (pathPending() || !hasPath()) return INF;
    if (arrived_) return Vector3::Distance(V(world_->crowd()->getAgent(crowdIndex_)->npos), pathEnd_);
    NavMeshPath p = path();
    float total = 0;
    // Removing the offset gives the point on the mesh, where the corners lie. Legs of 3 and 4
    // units then add up to 7.
    Vector3 at = nextPosition() - Vector3(0, baseOffset, 0);
    for (const Vector3& c : p.corners) {
        total += Vector3::Distance(at, c);
        at = c;
    }
    return total;
}

// While the agent is in the crowd, the result lies at mesh level, without baseOffset.
Vector3 NavMeshAgent::steeringTarget() const {
    if (crowdIndex_ < 0) return transform()->position();
    const dtCrowdAgent* ag = world_->crowd()->getAgent(crowdIndex_);
    if (arrived_) return pathEnd_;
    return ag->ncorners > 0 ? V(ag->cornerVerts) : V(ag->npos);
}

Vector3 NavMeshAgent::nextPosition() const {
    if (crowdIndex_ < 0) return transform()->position();
    return V(world_->crowd()->getAgent(crowdIndex_)->npos) + Vector3(0, baseOffset, 0);
}

// ---- per frame -----------------------------------------------------------------------------

void NavMeshAgent::PushParams() {
    const int avoidance = static_cast<int>(obstacleAvoidanceType);
    // PostStep's braking reaches the crowd here: speed 3.5 with a brake speed of 2 sends 2, and an
    // infinite brake speed leaves 3.5. Stopping sends 0 but keeps the path.
    const float effective = isStopped ? 0.0f : std::min(speed, brakeSpeed_);
    if (radius == applied_.radius && height == applied_.height && effective == applied_.speed &&
        acceleration == applied_.acceleration && avoidance == applied_.avoidance && areaMask == applied_.areaMask)
        return;
    if (radius > world_->crowdRadius()) {
        // The crowd was sized for smaller agents: it is rebuilt when this one comes back in.
        float at[3];
        dtVcopy(at, world_->crowd()->getAgent(crowdIndex_)->npos);
        // The position is copied out first because removal gives up the crowd slot. PlaceAt calls
        // PushParams itself, so this call has nothing left to send.
        world_->RemoveFromCrowd(this);
        PlaceAt(at);
        return;
    }
    // The filter is looked up again only when the area mask has changed.
    const int filter = areaMask == applied_.areaMask ? applied_.filter : world_->FilterIndex(areaMask);
    dtCrowdAgentParams params;
    navigation_detail::FillAgentParams(radius, height, effective, acceleration, avoidance, filter, this, params);
    world_->crowd()->updateAgentParameters(crowdIndex_, &params);
    applied_ = Applied{radius, height, effective, acceleration, avoidance, areaMask, filter};
}

// Prepares the agent for the crowd's step: outside moves are dealt with first, because a warp
// gives it a new crowd slot, and then the parameters are sent.
void NavMeshAgent::PreStep() {
    if (updatePosition) {
        Vector3 now = transform()->position();
        if (!appliedUpdatePosition_) {
            // PostStep then finds the simulated position different from this one and writes it to
            // the transform.
            lastWritten_ = now;  // switched back on: the transform jumps to the simulated position
        } else if ((now - lastWritten_).sqrMagnitude() > 1e-8f) {
            // Something else moved the object: the agent follows it onto the mesh, or waits off it.
            if (!Warp(now)) {
                // The destination is kept, so the agent travels on if it is placed again later.
                world_->RemoveFromCrowd(this);
                return;
            }
        }
    }
    appliedUpdatePosition_ = updatePosition;
    PushParams();
}

// Measures along the corners the crowd has already cached, which is cheaper than a full path
// query. If the last one isn't the path's end, the straight rest is added and reachesEnd is false:
// corners 2 and 3 units apart plus 5 straight give 10.
float NavMeshAgent::CornerDistance(bool& reachesEnd) const {
    const dtCrowdAgent* ag = world_->crowd()->getAgent(crowdIndex_);
    const float* at = ag->npos;
    if (ag->ncorners == 0) {
        reachesEnd = true;
        return dtVdist(at, ag->corridor.getTarget());
    }
    float total = 0;
    for (int i = 0; i < ag->ncorners; ++i) {
        total += dtVdist(at, &ag->cornerVerts[i * 3]);
        at = &ag->cornerVerts[i * 3];
    }
    reachesEnd = (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    if (!reachesEnd) total += dtVdist(at, ag->corridor.getTarget());  // a lower bound of the rest
    return total;
}

void NavMeshAgent::Arrive(bool snap) {
    dtCrowd* crowd = world_->crowd();
    dtCrowdAgent* ag = crowd->getEditableAgent(crowdIndex_);
    if (snap) {
        float target[3];
        dtVcopy(target, ag->corridor.getTarget());
        // The move slides along the mesh and may stop short of the target, so the position reached
        // is read back afterwards.
        ag->corridor.movePosition(target, world_->query(), crowd->getFilter(ag->params.queryFilterType));
        dtVcopy(ag->npos, ag->corridor.getPos());
    }
    // Any velocity left over would carry the agent past the point where it has just stopped.
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    ag->desiredSpeed = 0;
    // Status and end point are saved before the target is reset, because pathStatus, path and
    // remainingDistance answer from them afterwards.
    arrivedStatus_ = ag->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    pathEnd_ = snap ? V(ag->npos) : V(ag->corridor.getTarget());
    crowd->resetMoveTarget(crowdIndex_);
    arrived_ = true;
    brakeSpeed_ = INF;
}

void NavMeshAgent::PostStep(float dt) {
    dtCrowd* crowd = world_->crowd();
    const dtCrowdAgent* ag = crowd->getAgent(crowdIndex_);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        // The mesh went from under it: it waits until one is built there again.
        world_->RemoveFromCrowd(this);
        return;
    }
    if (hasDestination_) {
        const float stopAt = std::max(stoppingDistance, ARRIVE_DISTANCE);
        if (!arrived_) {
            // The path is never shorter than the straight line: far from the end nothing is due.
            const float near = stopAt + speed * speed / (2.0f * std::max(acceleration, 0.01f)) + 1.0f;
            // With speed 3.5, acceleration 8 and no stopping distance, near is 0.05 + 0.77 + 1 =
            // 1.82. Beyond that straight-line distance, neither arrival nor braking can be due, so
            // the corners aren't summed.
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                dtVdistSqr(ag->npos, ag->corridor.getTarget()) > near * near) {
                brakeSpeed_ = INF;
            } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
                bool reachesEnd = false;
                float remaining = CornerDistance(reachesEnd);
                // A lower bound within range doesn't prove arrival, since the real path may wind
                // around a wall.
                if (!reachesEnd && remaining <= stopAt) {
                    remaining = remainingDistance();  // the end is past the cached corners: measure it
                    reachesEnd = true;
                }
                if (reachesEnd && remaining <= stopAt) {
                    // Snapping is for agents without a real stopping distance; the others stay
                    // where they came within range.
                    Arrive(stoppingDistance < ARRIVE_DISTANCE);
                    ag = crowd->getAgent(crowdIndex_);
                } else if (autoBraking && reachesEnd && stoppingDistance > ARRIVE_DISTANCE) {
                    // Slow down in time to stop at the stopping distance (the crowd itself only eases
                    // in at the very end of the path).
                    float brake = std::sqrt(2.0f * std::max(acceleration, 0.01f) * std::max(0.0f, remaining - stopAt));
                    // The brake speed is sqrt(2 * acceleration * distance left): with acceleration
                    // 8, 1 unit gives 4 and 0.01 gives 0.4. It takes effect at the next
                    // PushParams.
                    brakeSpeed_ = std::max(brake, MIN_BRAKE_SPEED);
                } else {
                    brakeSpeed_ = INF;
                }
            }
        } else if (!isStopped && dtVdist(ag->npos, &pathEnd_.x) > stopAt + RESUME_DISTANCE) {
            arrived_ = false;  // pushed away from where it stopped: walk back
            RequestTarget();
        }
    }
    if (updatePosition) {
        Vector3 p = V(ag->npos) + Vector3(0, baseOffset, 0);
        if (p != lastWritten_) {
            transform()->SetPosition(p);
            // PreStep compares the transform with this value to detect moves made by others.
            lastWritten_ = transform()->position();
        }
    }
    if (updateRotation && angularSpeed > 0) {
        float vx = ag->vel[0], vz = ag->vel[2];
        // Below 0.01 units per second the direction is mostly noise, so the agent keeps its
        // facing.
        if (vx * vx + vz * vz > 1e-4f) {
            Transform* t = transform();
            Quaternion q = t->rotation();
            Vector3 f = q * Vector3::forward;
            // Yaw 0 faces +z and 90 faces +x, the same convention as for the wanted yaw below.
            float yaw = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
            float want = std::atan2(vx, vz) * Mathf::Rad2Deg;
            // Takes the shorter way round: from 170 to -170 degrees is a turn of 20, not -340.
            float delta = Mathf::DeltaAngle(yaw, want);
            // At 120 degrees per second and a dt of 0.02, one step turns at most 2.4 degrees.
            float step = std::clamp(delta, -angularSpeed * dt, angularSpeed * dt);
            // With updateUpAxis a tilted agent is written even when no turn is due, so that it
            // gets upright.
            if (std::fabs(step) > 1e-4f || (updateUpAxis && std::fabs(f.y) > 1e-4f)) {
                if (updateUpAxis) {
                    // Builds a rotation purely about the vertical axis from the half angle, which
                    // drops any pitch and roll.
                    float half = (yaw + step) * Mathf::Deg2Rad * 0.5f;
                    t->SetRotation(Quaternion(0, std::sin(half), 0, std::cos(half)));
                } else {
                    // Turning about the world's up axis, applied before the old rotation in the
                    // product, keeps the object's tilt.
                    t->SetRotation(Quaternion::AngleAxis(step, Vector3::up) * q);
                }
            }
        }
    }
}

}  // namespace engine
