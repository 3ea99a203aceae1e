// Foot placement and hand reaching in the animator's IK pass.
#include "framework/characters/animation/character_ik.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/time.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "framework/characters/animation/character_animator.h"
#include "framework/characters/character.h"

namespace Orvane::Characters {

using engine::Quaternion;
using engine::Vector3;

// Steers a humanoid's feet and hands in the animator's IK pass. For feet, OnAnimatorIK probes the
// ground below each foot, eases its weight and writes its goals; LateUpdate lowers the model using
// the ground points left by that pass. For hands, Reach and LetGo only record a timed blend, which
// OnAnimatorIK evaluates and turns into goals. Both components raise eventBeforeIK and
// eventAfterIK around their writes.
ENGINE_DEFINE_TYPE(CharacterFootIK, "Orvane.Characters.CharacterFootIK") {}
ENGINE_DEFINE_TYPE(CharacterHandIK, "Orvane.Characters.CharacterHandIK") {}

namespace {
engine::CharacterController* ColliderOf(CharacterAnimator* owner) {
    Character* c = owner ? owner->character.Get() : nullptr;
    return c ? c->GetComponent<engine::CharacterController>() : nullptr;
}
}  // namespace

// ---- feet ----

CharacterFootIK::CharacterFootIK() {
    // Slot 0 keeps the left-foot defaults of Foot, so only the right foot is filled in here.
    feet[1].goal = engine::AvatarIKGoal::RightFoot;
    feet[1].bone = engine::HumanBodyBones::RightFoot;
    feet[1].curve = "RightFootWeight";
}

// The point and normal are written only when the result is true.
bool CharacterFootIK::GroundBelow(Vector3 from, float distance, Vector3& point, Vector3& normal) const {
    CharacterAnimator* owner = characterAnimator.Get();
    const engine::Transform* self = owner && owner->character ? owner->character->transform() : nullptr;
    // Nearest first: the first hit that is not the character itself is the ground.
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(from, Vector3::down, distance, owner ? owner->footLayerMask : 1,
                                     engine::QueryTriggerInteraction::Ignore)) {
        const engine::Transform* t = hit.transform();
        // The ray starts above the foot and can meet the character's own collider or something
        // parented to it, which must not count as ground.
        if (self && t && (t == self || t->IsChildOf(self))) continue;
        point = hit.point;
        normal = hit.normal;
        return true;
    }
    return false;
}

void CharacterFootIK::OnAnimatorIK(int) {
    CharacterAnimator* owner = characterAnimator.Get();
    engine::Animator* animator = owner ? owner->animator.Get() : nullptr;
    engine::CharacterController* cc = ColliderOf(owner);
    if (!animator || !cc || !animator->isHuman()) return;
    eventBeforeIK.Invoke();
    const bool grounded = owner->character && owner->character->IsGrounded();
    const float dt = engine::Time::deltaTime();
    for (Foot& foot : feet) {
        engine::Transform* bone = animator->GetBoneTransform(foot.bone);
        if (!bone) continue;
        const Vector3 p = bone->position();
        Vector3 point, normal;
        // With a collider height of 2, the ray starts 1 above the foot bone and reaches 1 below
        // it, so both a raised step and a dip are found. An airborne character casts no ray.
        foot.grounded = grounded && GroundBelow(p + Vector3::up * (cc->height * 0.5f), cc->height, point, normal);
        // The last hit is kept when this test fails, because the goals below still use it while
        // the weight fades out.
        if (foot.grounded) {
            foot.point = point;
            foot.normal = normal;
        }
        // The clip's curve decides how firmly a grounded foot is held, so a foot lifted in a
        // stride can be left to the animation even with ground below it.
        const float want = foot.grounded ? engine::Mathf::Clamp01(animator->GetCurve(foot.curve)) : 0.f;
        foot.weight = engine::Mathf::SmoothDamp(foot.weight, want, foot.weightVelocity, SMOOTH_WEIGHT,
                                                engine::Mathf::Infinity, dt);
        // A foot leaving the ground lets go of its last hold gradually, not in one frame.
        if (foot.weight <= 1e-4f) continue;
        animator->SetIKPosition(foot.goal, foot.point + Vector3::up * FOOT_OFFSET_Y);
        animator->SetIKPositionWeight(foot.goal, foot.weight);
        // The tilt is applied on top of the animated rotation in world space; on level ground it
        // is the identity and leaves the foot's pose unchanged.
        animator->SetIKRotation(foot.goal, Quaternion::FromToRotation(Vector3::up, foot.normal) * bone->rotation());
        animator->SetIKRotationWeight(foot.goal, foot.weight);
    }
    eventAfterIK.Invoke();
}

void CharacterFootIK::LateUpdate() {
    CharacterAnimator* owner = characterAnimator.Get();
    engine::Animator* animator = owner ? owner->animator.Get() : nullptr;
    engine::CharacterController* cc = ColliderOf(owner);
    if (!animator || !cc || !owner->character) return;
    engine::Transform* model = animator->transform();
    engine::Transform* body = owner->character->transform();
    if (model == body) return;  // a model that is the character itself cannot be lowered
    // The lower planted foot's ground, relative to the collider's base, within the limit.
    const float base = body->position().y;
    // Starting from 0 and taking the minimum means the model is lowered but not raised. With no
    // foot grounded the target stays 0 and the body eases back up.
    float want = 0;
    for (const Foot& foot : feet)
        if (foot.grounded) want = std::min(want, foot.point.y - base);
    // With a height of 2 the limit is 0.15, so ground 0.3 below the base lowers the model by only
    // 0.15.
    want = std::max(want, -MAX_LOWER * cc->height);
    bodyOffset = engine::Mathf::SmoothDamp(bodyOffset, want, bodyVelocity, SMOOTH_POSITION, engine::Mathf::Infinity,
                                           engine::Time::deltaTime());
    Vector3 local = model->localPosition();
    // The local height is overwritten, not added to, so an offset set elsewhere on this axis is
    // lost; the other two axes are kept.
    local.y = bodyOffset;
    model->SetLocalPosition(local);
}

// ---- hands ----

float CharacterHandIK::Hand::Weight(float now) const {
    // Avoids dividing by zero and makes a blend without duration take effect at once. A hand that
    // was never used also ends here, with weight 0.
    if (duration <= 0) return to;
    return engine::Mathf::Lerp(from, to, (now - start) / duration);
}

CharacterHandIK::CharacterHandIK() {
    // ForLimb relies on this order: slot 0 is the left hand, slot 1 the right.
    hands[1].goal = engine::AvatarIKGoal::RightHand;
    hands[1].bone = engine::HumanBodyBones::RightHand;
}

template <class F> void CharacterHandIK::ForLimb(Limb limb, engine::Transform* target, F&& f) {
    if (limb == Limb::BothHands || limb == Limb::LeftHand) f(hands[0]);
    if (limb == Limb::BothHands || limb == Limb::RightHand) f(hands[1]);
    // Only NearestHand goes on from here. With a target, the right hand is chosen only if both
    // bones exist and it is strictly closer; a tie or a missing bone gives the left.
    if (limb != Limb::NearestHand) return;
    CharacterAnimator* owner = characterAnimator.Get();
    engine::Animator* animator = owner ? owner->animator.Get() : nullptr;
    engine::Transform* left = animator ? animator->GetBoneTransform(hands[0].bone) : nullptr;
    engine::Transform* right = animator ? animator->GetBoneTransform(hands[1].bone) : nullptr;
    const Vector3 goal = target ? target->position() : Vector3::zero;
    // Letting go of the nearest hand means the one holding on.
    if (!target) f(hands[1].to > hands[0].to ? hands[1] : hands[0]);
    else if (left && right && Vector3::Distance(right->position(), goal) < Vector3::Distance(left->position(), goal))
        f(hands[1]);
    else f(hands[0]);
}

void CharacterHandIK::Reach(Limb limb, engine::Transform* target, float duration) {
    const float now = engine::Time::time();
    ForLimb(limb, target, [&](Hand& h) {
        // The current weight must be read before the fields it is computed from are replaced.
        // Starting there avoids a jump when a blend is interrupted: letting go halfway through a
        // reach from 0 starts at 0.5, not 1.
        h.from = h.Weight(now);
        h.to = 1;
        h.start = now;
        h.duration = duration;
        h.target = target;
    });
}

void CharacterHandIK::LetGo(Limb limb, float duration) {
    const float now = engine::Time::time();
    // The target is left in place because the hand still needs a goal while its weight falls to 0.
    // Passing null makes ForLimb choose by weight instead of distance.
    ForLimb(limb, nullptr, [&](Hand& h) {
        h.from = h.Weight(now);
        h.to = 0;
        h.start = now;
        h.duration = duration;
    });
}

void CharacterHandIK::OnAnimatorIK(int) {
    CharacterAnimator* owner = characterAnimator.Get();
    engine::Animator* animator = owner ? owner->animator.Get() : nullptr;
    if (!animator || !animator->isHuman()) return;
    eventBeforeIK.Invoke();
    const float now = engine::Time::time();
    for (const Hand& h : hands) {
        engine::Transform* target = h.target.Get();
        const float w = h.Weight(now);
        // A hand that has faded out, or whose target is gone, writes no goal in this pass.
        if (!target || w <= 0) continue;
        animator->SetIKPosition(h.goal, target->position());
        animator->SetIKPositionWeight(h.goal, w);
        animator->SetIKRotation(h.goal, target->rotation());
        animator->SetIKRotationWeight(h.goal, w);
    }
    eventAfterIK.Invoke();
}

}  // namespace Orvane::Characters
