// What the igniter tests share: a fresh engine with scripted input, a variables database with
// the globals the stores write, a rig that puts an igniter under a trigger and records every
// target the trigger fires with, the physics shapes that produce contacts, and a stand-in for
// the character component.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/input/simulated_input.h"
#include "framework/catalogue/igniters/character_events.h"
#include "framework/core/trigger.h"
#include "framework/variables/database_variables.h"
#include "framework/variables/variable.h"
#include "framework/variables/variable_property.h"
#include "tests/framework/core/core_fixtures.h"

namespace igniter_tests {

// Implements the character events the jump and landing igniters listen to.
class StandInCharacter : public engine::Behaviour, public Orvane::Core::ICharacterEvents {
    ENGINE_OBJECT(StandInCharacter, engine::Behaviour)
public:
    engine::Event<int> jumped;
    engine::Event<float> landed;
    engine::Event<int>& onJump() override { return jumped; }
    engine::Event<float>& onLand() override { return landed; }
};

class IgnitersTest : public fixtures::RuntimeTest {
protected:
    IgnitersTest();
    ~IgnitersTest() override;

    // An igniter of type T under a new trigger on a new object, listed for all platforms;
    // `setup` runs before the object is created (activated), as a scene file's fields would.
    template <class T>
    T* Rig(const std::string& name, const std::function<void(T&)>& setup = {}, engine::Vector3 position = {}) {
        engine::GameObject* go = Dormant(name, position);
        auto* igniter = go->AddComponent<T>();
        trigger(go)->igniters.Set(Orvane::Core::Trigger::ALL_PLATFORMS_KEY,
                                  engine::Ref<Orvane::Core::Igniter>(igniter));
        if (setup) setup(*igniter);
        go->SetActive(true);
        return igniter;
    }
    // An inactive object with a trigger whose firings are recorded in `fired`.
    engine::GameObject* Dormant(const std::string& name, engine::Vector3 position = {});
    static Orvane::Core::Trigger* trigger(engine::GameObject* go) { return go->GetComponent<Orvane::Core::Trigger>(); }

    // Shapes: a trigger box of size 2 (the volume), a kinematic ball, a falling ball, a floor.
    static void MakeVolume(engine::GameObject* go);
    engine::GameObject* KinematicBall(const std::string& name, engine::Vector3 position);
    engine::GameObject* FallingBall(const std::string& name, engine::Vector3 position);
    static void MakeFloor(engine::GameObject* go);
    // The player: a kinematic ball with the player hook and a stand-in character.
    engine::GameObject* MakePlayer(engine::Vector3 position);

    void Frames(int n);
    // Frames for at least `seconds` of game time.
    void Seconds(float seconds);

    void AddGlobal(const std::string& name, Orvane::Variables::DataType type, const engine::Value& value);
    // A store aimed at a global.
    static Orvane::Variables::VariableProperty Global(const std::string& name);

    engine::SimulatedInput input;
    std::vector<engine::GameObject*> fired;
    engine::ObjectPtr<Orvane::Variables::DatabaseVariables> database;

private:
    std::string previousCharacterType_;
};

}  // namespace igniter_tests
