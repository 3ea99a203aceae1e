// Inverse kinematics on bone transforms: a two-bone chain (hip, knee, foot or shoulder, elbow,
// hand) reaching a goal, and turning a chain of bones toward a point.
#pragma once

#include <vector>

#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"

namespace engine {

class Transform;

struct TwoBoneGoal {
    Vector3 position;
    float positionWeight = 0;
    Quaternion rotation = Quaternion::identity;
    float rotationWeight = 0;
    // A point the middle joint bends toward (the knee forward, the elbow back).
    Vector3 hint;
    float hintWeight = 0;
};

// Moves the end toward lerp(end, goal, weight) by turning the upper and middle bones; a goal
// out of reach straightens the chain toward it. Transforms must be upper -> middle -> end.
void SolveTwoBone(Transform& upper, Transform& middle, Transform& end, const TwoBoneGoal& goal);

struct LookAtBone {
    Transform* bone = nullptr;
    float share = 0;  // of the turn, 0..1
    Vector3 localForward{0, 0, 1};  // the bone's facing in its own space
};

// Turns each bone by its share of the rotation that points its facing at `target`, weighted;
// `clamp` 0..1 limits the turn (1: no turn past 90 degrees, 0: free).
void SolveLookAt(std::vector<LookAtBone>& chain, Vector3 target, float weight, float clamp);

}  // namespace engine
