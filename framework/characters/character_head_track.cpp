// Head tracking: the smoothing of the look-at point and weight, the target kinds, and the
// look-at step inside the animator's IK pass.
#include "framework/characters/character_head_track.h"

#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/time.h"
#include "framework/characters/animation/character_animator.h"
#include "framework/characters/character.h"
#include "framework/core/hooks.h"

namespace Orvane::Characters {

using engine::Vector3;

// Smooths a look-at point and weight and feeds both to the animator during its IK pass. Awake
// builds the tracking state; without a humanoid model and an owning character there is none, and
// OnAnimatorIK does nothing. The Track methods and Untrack swap the target object and restart the
// smoothing, while the movement itself happens in UpdateInfo, called from OnAnimatorIK. The
// current target is asked for its position on each pass, so a moving transform is followed, and a
// target with nothing to look at makes the head face ahead.
ENGINE_DEFINE_TYPE(CharacterHeadTrack, "Orvane.Characters.CharacterHeadTrack") {}

// ---- TrackInfo ----

CharacterHeadTrack::TrackInfo::TrackInfo(Character* owner, engine::Transform* head)
    : headTransform(head), character(owner), characterAnimator(owner ? owner->GetCharacterAnimator() : nullptr) {}

void CharacterHeadTrack::TrackInfo::ChangeTrackTarget(float speed) {
    // Despite its name this is used as a smoothing time by SmoothDamp, so a larger value turns the
    // head more slowly; the default is 0.15 seconds.
    moveHeadSpeed = speed;
    // The point and weight stay where they are, so the head turns from where it looks now.
    _positionSpeed = Vector3::zero;
    _weightSpeed = 0;
}

void CharacterHeadTrack::TrackInfo::UpdateInfo(TrackState state, Vector3 target) {
    Character* owner = character.Get();
    // While the character exists, the passed target is ignored in this state and replaced by a
    // point 10 units ahead of the head, or of the character when no head is known.
    if (state == TrackState::NOT_TRACKING && owner) {
        Vector3 d = owner->transform()->forward();
        engine::Transform* head = headTransform.Get();
        const CharacterAnimator* ca = characterAnimator.Get();
        // Looks along the locomotion's aim while it lies within the field of view.
        if (head && ca && ca->useSmartHeadIK) {
            if (ILocomotionSystem* system = owner->characterLocomotion.currentLocomotionSystem()) {
                const Vector3 aim = system->aimDirection;
                // Half of 220 allows 110 degrees to either side: an aim 90 degrees off is
                // followed, while one at 120 leaves the head facing forward. A zero aim has no
                // direction to follow.
                if (aim != Vector3::zero && Vector3::Angle(d, aim) < VISION_ANGLE / 2) d = aim;
            }
        }
        const Vector3 origin = head ? head->position() : owner->transform()->position();
        target = origin + d.normalized() * AIM_DISTANCE;
    }
    const float dt = engine::Time::deltaTime();
    currentPosition = Vector3::SmoothDamp(currentPosition, target, _positionSpeed, moveHeadSpeed, INFINITY, dt);
    // The weight heads for 0.8 in both states, so Untrack turns the head forward and does not fade
    // the look-at out.
    currentWeight = engine::Mathf::SmoothDamp(currentWeight, MAX_WEIGHT, _weightSpeed, moveHeadSpeed, INFINITY, dt);
    currentTrackState = state;
}

// ---- targets ----

CharacterHeadTrack::TargetTransform::TargetTransform(engine::Transform* t) {
    // A null argument leaves the reference empty, HasTarget is then false and the head looks
    // ahead.
    engine::Transform* head = t ? HeadBoneOf(t->gameObject()) : nullptr;
    transform = head ? head : t;
}

Vector3 CharacterHeadTrack::TargetTransform::GetPosition() const {
    engine::Transform* t = transform.Get();
    // The zero is only a fallback; OnAnimatorIK checks HasTarget before asking for the position.
    return t ? t->position() : Vector3::zero;
}

CharacterHeadTrack::TargetPlayer::TargetPlayer() {
    Core::HookPlayer* player = Core::HookPlayer::Instance();
    // Without a player hook the target stays empty, and a player that appears later is not picked
    // up until TrackPlayer is called again.
    if (!player) return;
    engine::Transform* head = HeadBoneOf(player->gameObject());
    transform = head ? head : player->transform();
}

CharacterHeadTrack::TargetCamera::TargetCamera() {
    if (Core::HookCamera* camera = Core::HookCamera::Instance()) transform = camera->transform();
}

// ---- the component ----

engine::Animator* CharacterHeadTrack::FindHumanoidAnimator(engine::GameObject* on) {
    if (!on) return nullptr;
    // The first humanoid found wins; animators on props or other models that are not humanoid are
    // passed over.
    for (engine::Animator* a : on->GetComponentsInChildren<engine::Animator>(true))
        if (a->isHuman()) return a;
    return nullptr;
}

engine::Transform* CharacterHeadTrack::HeadBoneOf(engine::GameObject* on) {
    engine::Animator* a = FindHumanoidAnimator(on);
    return a ? a->GetBoneTransform(engine::HumanBodyBones::Head) : nullptr;
}

void CharacterHeadTrack::Awake() {
    animator = gameObject()->GetComponentInChildren<engine::Animator>(true);
    engine::Animator* a = animator.Get();
    if (!a || !a->isHuman()) return;
    // Without a character there is no forward to look along: the tracker stays inert.
    auto* owner = gameObject()->GetComponentInParent<Character>();
    if (!owner) return;
    // The character animator's head bone; the engine animator's when it has none.
    engine::Transform* head = nullptr;
    if (CharacterAnimator* ca = owner->GetCharacterAnimator()) head = ca->GetHeadTransform();
    if (!head) head = a->GetBoneTransform(engine::HumanBodyBones::Head);
    trackInfo = std::make_unique<TrackInfo>(owner, head);
    // A plain Target reports that it has none, so the head looks ahead until a Track call replaces
    // it.
    headTarget = std::make_unique<Target>();
}

void CharacterHeadTrack::OnAnimatorIK(int layerIndex) {
    engine::Animator* a = animator.Get();
    if (!a || !a->isHuman() || !trackInfo) return;
    // Listeners run before the target is read, so one that calls Track here already affects this
    // pass.
    eventBeforeIK.Invoke(layerIndex);
    if (headTarget && headTarget->HasTarget())
        trackInfo->UpdateInfo(TrackInfo::TrackState::TRACKING_POSITION, headTarget->GetPosition());
    else
        trackInfo->UpdateInfo(TrackInfo::TrackState::NOT_TRACKING, Vector3::zero);
    a->SetLookAtPosition(trackInfo->currentPosition);
    a->SetLookAtWeight(trackInfo->currentWeight);
    eventAfterIK.Invoke(layerIndex);
}

void CharacterHeadTrack::SetTarget(std::unique_ptr<Target> target, float headSpeed) {
    // Taking ownership frees the previous target. It is stored even on an inert tracker, where
    // there is no smoothing to restart.
    headTarget = std::move(target);
    if (trackInfo) trackInfo->ChangeTrackTarget(headSpeed);
}

void CharacterHeadTrack::Track(Vector3 position, float headSpeed) {
    SetTarget(std::make_unique<TargetPosition>(position), headSpeed);
}
void CharacterHeadTrack::Track(engine::Transform* target, float headSpeed) {
    SetTarget(std::make_unique<TargetTransform>(target), headSpeed);
}
void CharacterHeadTrack::TrackPlayer(float headSpeed) { SetTarget(std::make_unique<TargetPlayer>(), headSpeed); }
void CharacterHeadTrack::TrackCamera(float headSpeed) { SetTarget(std::make_unique<TargetCamera>(), headSpeed); }
void CharacterHeadTrack::Untrack(float headSpeed) { SetTarget(std::make_unique<Target>(), headSpeed); }

CharacterHeadTrack* CharacterHeadTrack::ForCharacter(Character& character) {
    // While a ragdoll the model is let go of, so the ragdoll knows where it is.
    engine::Animator* model = character.ragdoll && character.ragdoll->animator ? character.ragdoll->animator.Get()
                                                                               : FindHumanoidAnimator(character.gameObject());
    if (!model) return nullptr;  // a model that is not humanoid gets no head tracking
    // An existing tracker is reused, so repeated calls do not stack up components that would each
    // set the look-at.
    if (auto* found = model->gameObject()->GetComponentInChildren<CharacterHeadTrack>(true)) return found;
    return model->gameObject()->AddComponent<CharacterHeadTrack>();
}

}  // namespace Orvane::Characters
