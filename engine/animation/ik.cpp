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
    const float w = std::clamp(goal.positionWeight, 0.0f, 1.0f), rw = std::clamp(goal.rotationWeight, 0.0f, 1.0f);
    if (w <= 0 && rw <= 0) return;
    // The chain as the upper bone's world frame plus each next bone's offset and turn in the
    // frame before it. Parented bone to bone (the usual case) these come from the local poses,
    // so the hierarchy is walked once, not once a bone.
    const bool direct = middle.parent() == &upper && end.parent() == &middle;
    const Vector3 a = upper.position();
    Quaternion ra = upper.rotation();
    const Quaternion parentRotation = ra * Quaternion::Inverse(upper.localRotation());
    Vector3 ob, oc;
    Quaternion lb, lc;
    if (direct) {
        Vector3 sa = upper.lossyScale();
        ob = Vector3::Scale(sa, middle.localPosition());
        oc = Vector3::Scale(Vector3::Scale(sa, middle.localScale()), end.localPosition());
        lb = middle.localRotation();
        lc = end.localRotation();
    } else {
        Quaternion rb = middle.rotation();
        ob = Quaternion::Inverse(ra) * (middle.position() - a);
        oc = Quaternion::Inverse(rb) * (end.position() - middle.position());
        lb = Quaternion::Inverse(ra) * rb;
        lc = Quaternion::Inverse(rb) * end.rotation();
    }
    Vector3 b, c;
    Quaternion rb;
    auto place = [&] {
        b = a + ra * ob;
        rb = ra * lb;
        c = b + rb * oc;
    };
    place();
    if (w > 0) {
        const Vector3 t = c + (goal.position - c) * w;
        const float eps = 1e-5f;
        float lab = ob.magnitude(), lcb = oc.magnitude();
        if (lab > eps && lcb > eps) {
            float lat = std::clamp((t - a).magnitude(), std::fabs(lab - lcb) + eps, lab + lcb - eps);
            // Interior angles now and as wanted.
            float acab0 = AngleBetween(c - a, b - a), babc0 = AngleBetween(a - b, c - b);
            float acab1 = std::acos(std::clamp((lcb * lcb - lab * lab - lat * lat) / (-2 * lab * lat), -1.0f, 1.0f));
            float babc1 = std::acos(std::clamp((lat * lat - lab * lab - lcb * lcb) / (-2 * lab * lcb), -1.0f, 1.0f));
            // The bend axis: the chain's own bend, else (straight) any perpendicular.
            Vector3 axis = Vector3::Cross(c - a, b - a);
            if (axis.sqrMagnitude() < 1e-10f) axis = Vector3::Cross(c - a, ra * Vector3::right);
            if (axis.sqrMagnitude() < 1e-10f) axis = Vector3::Cross(c - a, Vector3::forward);
            if (axis.sqrMagnitude() < 1e-10f) axis = Vector3::right;
            axis = axis.normalized();
            // The middle bends in the world, then the upper turns (carrying the middle rigidly).
            lb = Quaternion::Inverse(ra) * (AxisAngleRad(axis, babc1 - babc0) * rb);
            ra = AxisAngleRad(axis, acab1 - acab0) * ra;
            place();
            Vector3 swingAxis;
            float swing;
            if ((t - a).sqrMagnitude() > 1e-12f && TurnBetween(c - a, t - a, swingAxis, swing)) {
                ra = AxisAngleRad(swingAxis, swing) * ra;
                place();
            }
            // The hint turns the chain about the line to the goal, the middle toward the hint.
            if (goal.hintWeight > 0 && (t - a).sqrMagnitude() > 1e-12f) {
                Vector3 n = (t - a).normalized();
                Vector3 pb = (b - a) - n * Vector3::Dot(b - a, n);
                Vector3 ph = (goal.hint - a) - n * Vector3::Dot(goal.hint - a, n);
                if (pb.sqrMagnitude() > 1e-10f && ph.sqrMagnitude() > 1e-10f) {
                    float turn = std::atan2(Vector3::Dot(n, Vector3::Cross(pb, ph)), Vector3::Dot(pb, ph));
                    ra = AxisAngleRad(n, turn * std::clamp(goal.hintWeight, 0.0f, 1.0f)) * ra;
                    place();
                }
            }
        }
    }
    Quaternion rc = rb * lc;
    if (rw > 0) rc = Quaternion::Slerp(rc, goal.rotation, rw);
    if (direct) {
        upper.SetLocalRotation(Quaternion::Inverse(parentRotation) * ra);
        middle.SetLocalRotation(lb);
        if (rw > 0) end.SetLocalRotation(Quaternion::Inverse(rb) * rc);
    } else {
        upper.SetRotation(ra);
        middle.SetRotation(rb);
        end.SetRotation(rc);
    }
}

void SolveLookAt(std::vector<LookAtBone>& chain, Vector3 target, float weight, float clamp) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    if (weight <= 0) return;
    clamp = std::clamp(clamp, 0.0f, 1.0f);
    const float limit = (clamp > 0 ? 180.0f * (1 - clamp) + 90.0f * clamp : 180.0f) * Mathf::Deg2Rad;
    // The world frame of the bone turned last: a bone hanging directly under it follows from its
    // own local pose instead of a walk up the hierarchy.
    const Transform* previous = nullptr;
    Vector3 position{}, scale{1, 1, 1};
    Quaternion rotation = Quaternion::identity;
    for (LookAtBone& lb : chain) {
        if (!lb.bone) continue;
        Quaternion parentRotation;
        if (previous && lb.bone->parent() == previous) {
            parentRotation = rotation;
            position = position + rotation * Vector3::Scale(scale, lb.bone->localPosition());
            scale = Vector3::Scale(scale, lb.bone->localScale());
            rotation = rotation * lb.bone->localRotation();
        } else {
            position = lb.bone->position();
            rotation = lb.bone->rotation();
            scale = lb.bone->lossyScale();
            parentRotation = rotation * Quaternion::Inverse(lb.bone->localRotation());
        }
        previous = lb.bone;
        if (lb.share <= 0) continue;
        Vector3 facing = rotation * lb.localForward;
        Vector3 toTarget = target - position;
        if (toTarget.sqrMagnitude() < 1e-10f || facing.sqrMagnitude() < 1e-10f) continue;
        Vector3 axis;
        float angle;
        if (!TurnBetween(facing, toTarget, axis, angle)) continue;
        float turn = std::min(angle, limit) * lb.share * weight;
        rotation = Quaternion::Normalize(AxisAngleRad(axis, turn) * rotation);
        lb.bone->SetLocalRotation(Quaternion::Inverse(parentRotation) * rotation);
    }
}

}  // namespace engine
