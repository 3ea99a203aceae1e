// Two-bone IK by the law of cosines: the middle joint is bent to make the chain as long as the
// distance to the goal, then the upper bone swings the chain onto the goal.
#include "engine/animation/ik.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/mathf.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

float AngleBetween(Vector3 a, Vector3 b) {
    float la = a.magnitude(), lb = b.magnitude();
    if (la < 1e-8f || lb < 1e-8f) return 0;
    return std::acos(std::clamp(Vector3::Dot(a, b) / (la * lb), -1.0f, 1.0f));
}

// A turn about a unit axis, in floats (this runs for every IK bone of every character).
Quaternion AxisAngleRad(Vector3 axis, float radians) {
    float s = std::sin(radians * 0.5f);
    return Quaternion(axis.x * s, axis.y * s, axis.z * s, std::cos(radians * 0.5f));
}

// The shortest turn taking direction a onto b (both non-zero), as an angle about a unit axis;
// false when they already agree.
bool TurnBetween(Vector3 a, Vector3 b, Vector3& axis, float& radians) {
    Vector3 c = Vector3::Cross(a, b);
    float sinA = c.magnitude(), cosA = Vector3::Dot(a, b);
    radians = std::atan2(sinA, cosA);
    if (radians < 1e-6f) return false;
    if (sinA < 1e-7f * (a.magnitude() * b.magnitude())) {
        // Opposite: any axis across a.
        c = Vector3::Cross(a, std::fabs(a.x) < 0.9f ? Vector3::right : Vector3::up);
        sinA = c.magnitude();
    }
    axis = c * (1.0f / sinA);
    return true;
}

}  // namespace

void SolveTwoBone(Transform& upper, Transform& middle, Transform& end, const TwoBoneGoal& goal) {
    float w = std::clamp(goal.positionWeight, 0.0f, 1.0f);
    Vector3 a = upper.position(), b = middle.position(), c = end.position();
    if (w > 0) {
        Vector3 t = c + (goal.position - c) * w;
        const float eps = 1e-5f;
        float lab = (b - a).magnitude(), lcb = (c - b).magnitude();
        if (lab > eps && lcb > eps) {
            float lat = std::clamp((t - a).magnitude(), std::fabs(lab - lcb) + eps, lab + lcb - eps);
            // Interior angles now and as wanted.
            float acab0 = AngleBetween(c - a, b - a), babc0 = AngleBetween(a - b, c - b);
            float acab1 = std::acos(std::clamp((lcb * lcb - lab * lab - lat * lat) / (-2 * lab * lat), -1.0f, 1.0f));
            float babc1 = std::acos(std::clamp((lat * lat - lab * lab - lcb * lcb) / (-2 * lab * lcb), -1.0f, 1.0f));
            // The bend axis: from the chain's own bend, else the hint, else any perpendicular.
            Vector3 axis = Vector3::Cross(c - a, b - a);
            if (goal.hintWeight > 0) {
                Vector3 fromHint = Vector3::Cross(c - a, goal.hint - a);
                if (fromHint.sqrMagnitude() > 1e-10f) axis = fromHint;
            }
            if (axis.sqrMagnitude() < 1e-10f) axis = Vector3::Cross(c - a, upper.rotation() * Vector3::right);
            if (axis.sqrMagnitude() < 1e-10f) axis = Vector3::Cross(c - a, Vector3::forward);
            if (axis.sqrMagnitude() < 1e-10f) axis = Vector3::right;
            axis = axis.normalized();
            // The middle turns first (the upper turn then carries it rigidly).
            middle.SetRotation(AxisAngleRad(axis, babc1 - babc0) * middle.rotation());
            upper.SetRotation(AxisAngleRad(axis, acab1 - acab0) * upper.rotation());
            c = end.position();
            Vector3 from = c - a, to = t - a, swingAxis;
            float swing;
            if (from.sqrMagnitude() > 1e-12f && to.sqrMagnitude() > 1e-12f && TurnBetween(from, to, swingAxis, swing))
                upper.SetRotation(AxisAngleRad(swingAxis, swing) * upper.rotation());
        }
    }
    float rw = std::clamp(goal.rotationWeight, 0.0f, 1.0f);
    if (rw > 0) end.SetRotation(Quaternion::Slerp(end.rotation(), goal.rotation, rw));
}

void SolveLookAt(std::vector<LookAtBone>& chain, Vector3 target, float weight, float clamp) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    if (weight <= 0) return;
    clamp = std::clamp(clamp, 0.0f, 1.0f);
    const float limit = (clamp > 0 ? 180.0f * (1 - clamp) + 90.0f * clamp : 180.0f) * Mathf::Deg2Rad;
    for (LookAtBone& lb : chain) {
        if (!lb.bone || lb.share <= 0) continue;
        Quaternion rotation = lb.bone->rotation();
        Vector3 facing = rotation * lb.localForward;
        Vector3 toTarget = target - lb.bone->position();
        if (toTarget.sqrMagnitude() < 1e-10f || facing.sqrMagnitude() < 1e-10f) continue;
        Vector3 axis;
        float angle;
        if (!TurnBetween(facing, toTarget, axis, angle)) continue;
        float turn = std::min(angle, limit) * lb.share * weight;
        lb.bone->SetRotation(AxisAngleRad(axis, turn) * rotation);
    }
}

}  // namespace engine
