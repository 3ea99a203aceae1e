// Character conditions and the footstep igniter.
#include "framework/character_actions/character_conditions.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "framework/character_actions/character_actions.h"
#include "framework/core/trigger.h"  // the trigger field needs the whole type

namespace Orvane::Characters {

using engine::Vector3;

// Answers questions about a character from its live state and fires a trigger on its footsteps.
// Each check resolves its character afresh from its own setting and the invoker, then reads
// locomotion flags, motion or nearby colliders, and changes nothing. The igniter instead
// subscribes to the character's step event in Start and has to let go of that same character in
// OnDestroy.
ENGINE_DEFINE_TYPE(ConditionCharacterBusy, "Orvane.Characters.ConditionCharacterBusy") {}
ENGINE_DEFINE_TYPE(ConditionCharacterCapsule, "Orvane.Characters.ConditionCharacterCapsule") {}
ENGINE_DEFINE_TYPE(ConditionCharacterProperty, "Orvane.Characters.ConditionCharacterProperty") {}
ENGINE_DEFINE_TYPE(IgniterCharacterStep, "Orvane.Characters.IgniterCharacterStep") {}

bool ConditionCharacterBusy::Check(engine::GameObject* invoker) {
    Character* c = ResolveCharacter(character, invoker);
    // No character means false for either setting, so IsNotBusy does not pass by default.
    if (!c) return false;
    return state == Busy::IsBusy ? c->characterLocomotion.isBusy : !c->characterLocomotion.isBusy;
}

bool ConditionCharacterCapsule::Check(engine::GameObject* invoker) {
    Character* c = ResolveCharacter(character, invoker);
    if (!c) return false;
    // The lower sphere's centre sits one radius plus OFFSET above the position, which keeps the
    // shape just off the floor. With radius 0.3 and height 1 the centres are at 0.31 and 0.71, so
    // the capsule spans 0.01 to 1.01.
    const Vector3 bottom = c->transform()->position() + Vector3::up * (radius + OFFSET);
    // A height below two radii would put the top under the bottom; clamped to 0, the capsule
    // becomes a sphere.
    const Vector3 top = bottom + Vector3::up * std::max(0.f, height - 2 * radius);
    // The overlap takes the shape as given: only touching colliders count, no margin around it.
    const std::vector<engine::Collider*> hits =
        engine::Physics::OverlapCapsule(bottom, top, radius, layerMask, engine::QueryTriggerInteraction::Ignore);
    const size_t count = std::min(hits.size(), static_cast<size_t>(BUFFER));
    const engine::Transform* self = c->transform();
    for (size_t i = 0; i < count; ++i) {
        const engine::Transform* t = hits[i]->transform();
        // The character's own colliders, on itself or its children, do not count as obstacles.
        if (t != self && !t->IsChildOf(self)) return false;
    }
    return true;
}

bool ConditionCharacterProperty::Check(engine::GameObject* invoker) {
    Character* c = ResolveCharacter(target, invoker);
    // Unlike the two checks above, a missing character passes here.
    if (!c) return true;
    switch (property) {
        case CharacterProperty::IsControllable: return c->IsControllable();
        case CharacterProperty::IsIdle: return c->GetCharacterMotion() == 0;
        case CharacterProperty::IsWalking: return c->GetCharacterMotion() == 1;
        case CharacterProperty::IsRunning: return c->GetCharacterMotion() == 2;
        case CharacterProperty::IsGrounded: return c->IsGrounded();
        case CharacterProperty::IsOnAir: return !c->IsGrounded();
        case CharacterProperty::CanRun: return c->characterLocomotion.canRun;
        case CharacterProperty::CanJump: return c->characterLocomotion.canJump;
    }
    return true;
}

void IgniterCharacterStep::Start() {
    Igniter::Start();
    Character* c = ResolveCharacter(character, gameObject());
    if (!c) return;
    // Kept because resolving again in OnDestroy could give another character than the one
    // subscribed to.
    listened_ = c;
    c->onStep.AddListener(this, LISTENER_KEY, [this](CharacterLocomotion::STEP s) { OnStep(s); });
}

void IgniterCharacterStep::OnDestroy() {
    if (!isExitingApplication)
        if (Character* c = listened_.Get()) c->onStep.RemoveListener(this, LISTENER_KEY);
    listened_ = nullptr;
    Igniter::OnDestroy();
}

void IgniterCharacterStep::OnStep(CharacterLocomotion::STEP s) {
    // Any on either side matches; otherwise the two steps must be equal.
    if (step != CharacterLocomotion::STEP::Any && s != CharacterLocomotion::STEP::Any && s != step) return;
    Character* c = ResolveCharacter(character, gameObject());
    ExecuteTrigger(c ? c->gameObject() : nullptr);
}

}  // namespace Orvane::Characters
