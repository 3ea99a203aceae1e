// Footsteps and movement constraints raised by clip events.
#include "framework/characters/animation/character_animator_events.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "framework/characters/character.h"
#include "framework/core/coroutines_manager.h"

namespace Orvane::Characters {

// Turns events fired by animation clips into footsteps and temporary movement constraints on a
// character. A step event goes through a weight filter and then raises the character's onStep. A
// keep event sets a constraint on the character's locomotion and starts a coroutine that lifts it
// once the timeout has passed. Both paths find the character through Owner, and reset_ holds the
// latest countdown so that the next constraint can stop it.
ENGINE_DEFINE_TYPE(CharacterAnimatorEvents, "Orvane.Characters.CharacterAnimatorEvents") {
    type.Method("Event_LeftStep", &CharacterAnimatorEvents::Event_LeftStep);
    type.Method("Event_RightStep", &CharacterAnimatorEvents::Event_RightStep);
    type.Method("Event_BothSteps", &CharacterAnimatorEvents::Event_BothSteps);
    type.Method("Event_KeepPosition", &CharacterAnimatorEvents::Event_KeepPosition);
    type.Method("Event_KeepMovement", &CharacterAnimatorEvents::Event_KeepMovement);
}

namespace {

// A parameter that is not a number counts as 0 seconds, so the deadline has already been reached
// when the wait first checks it.
float Seconds(const engine::Value& v) {
    return v.kind() == engine::Value::Kind::Float || v.kind() == engine::Value::Kind::Int ? v.AsFloat() : 0.f;
}

engine::Routine ResetConstraint(engine::Ref<Character> character, float timeout) {
    const double until = engine::Time::timeAsDouble() + timeout;
    co_yield engine::WaitUntil{[until] { return engine::Time::timeAsDouble() >= until; }};
    // The character is looked up again after the wait because it may be gone by then. NONE is set
    // whatever constraint is active, which is why Constrain stops the previous countdown first.
    if (Character* c = character.Get())
        c->characterLocomotion.SetAnimatorConstraint(CharacterLocomotion::ANIM_CONSTRAINT::NONE);
}

}  // namespace

Character* CharacterAnimatorEvents::Owner() {
    // The parent search runs only while the reference is unset, so a character given through Setup
    // takes precedence.
    if (!character && gameObject()) character = gameObject()->GetComponentInParent<Character>();
    return character.Get();
}

void CharacterAnimatorEvents::Step(CharacterLocomotion::STEP step) {
    // Outside a clip's dispatch (a script calling by name) the step counts in full.
    const engine::AnimationEventInfo* info = engine::Animator::CurrentEvent();
    // The comparison is strict: a clip at weight 0.3 makes no step, one at exactly 0.4 does.
    if (info && info->weight < MIN_STEP_WEIGHT) return;
    if (Character* c = Owner()) c->onStep.Invoke(step);
}

void CharacterAnimatorEvents::Event_KeepPosition(engine::Value timeout) {
    Constrain(CharacterLocomotion::ANIM_CONSTRAINT::KEEP_POSITION, timeout);
}

void CharacterAnimatorEvents::Event_KeepMovement(engine::Value timeout) {
    Constrain(CharacterLocomotion::ANIM_CONSTRAINT::KEEP_MOVEMENT, timeout);
}

void CharacterAnimatorEvents::Constrain(CharacterLocomotion::ANIM_CONSTRAINT constraint, const engine::Value& timeout) {
    Character* c = Owner();
    if (!c) return;
    c->characterLocomotion.SetAnimatorConstraint(constraint);
    Core::CoroutinesManager* host = Core::CoroutinesManager::Instance();
    if (!host) return;
    // A newer constraint restarts the countdown instead of being cut short by an older one.
    host->StopCoroutine(reset_);
    // With 2 seconds asked at time 10 and again at time 11, the constraint lifts at 13; the first
    // countdown, left running, would have lifted it at 12.
    reset_ = host->StartCoroutine(ResetConstraint(engine::Ref<Character>(c), Seconds(timeout)));
}

}  // namespace Orvane::Characters
