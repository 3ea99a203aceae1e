// Hears the model's clip events: footsteps (only from clips weighing enough in the blend, so a
// faint walk under a run makes no extra steps) and the movement constraints a clip asks for.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/value.h"
#include "framework/characters/character_locomotion.h"

namespace Orvane::Characters {

class Character;

class CharacterAnimatorEvents : public engine::Behaviour {
    ENGINE_OBJECT(CharacterAnimatorEvents, engine::Behaviour)
public:
    static constexpr float MIN_STEP_WEIGHT = 0.4f;

    engine::Ref<Character> character;

    void Setup(Character* owner) { character = owner; }

    void Event_LeftStep() { Step(CharacterLocomotion::STEP::Left); }
    void Event_RightStep() { Step(CharacterLocomotion::STEP::Right); }
    void Event_BothSteps() { Step(CharacterLocomotion::STEP::Any); }
    // The parameter is the timeout in seconds.
    void Event_KeepPosition(engine::Value timeout);
    void Event_KeepMovement(engine::Value timeout);

private:
    void Step(CharacterLocomotion::STEP step);
    void Constrain(CharacterLocomotion::ANIM_CONSTRAINT constraint, const engine::Value& timeout);
    Character* Owner();
    engine::Coroutine reset_;
};

}  // namespace Orvane::Characters
