// Selects the character component a scripted piece acts on: the player's, the invoker's, a
// fixed one, or the one on the object a variable holds. The character type is looked up by its
// registered name, so the selector finds none while no character type is built in.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "framework/catalogue/target_game_object.h"
#include "framework/variables/variable_helpers.h"

namespace Orvane::Core {

class TargetCharacter {
public:
    enum class Target {
        Player = 0,
        Invoker = 1,
        Character = 2,
        LocalVariable = 3,
        GlobalVariable = 4,
        ListVariable = 5
    };

    // The full name of the character component type.
    static inline std::string CHARACTER_TYPE_NAME = "Orvane.Characters.Character";

    Target target = Target::Player;
    engine::Ref<engine::Component> character;
    Orvane::Variables::HelperLocalVariable local;
    Orvane::Variables::HelperGlobalVariable global;
    Orvane::Variables::HelperGetListVariable list;

    // What the last call resolved: the character's and the invoker's instance ids, the character.
    int cacheInstanceID = 0;
    int cacheCharacterID = 0;
    engine::Ref<engine::Component> cacheCharacter;

    engine::Event<> eventChangeVariable;

    template <class V> void Reflect(V& v) {
        v("target", target);
        v("character", character);
        v("local", local);
        v("global", global);
        v("list", list);
        v("eventChangeVariable", eventChangeVariable);
    }

    TargetCharacter() = default;
    explicit TargetCharacter(Target initial) : target(initial) {}

    // The registered character type, or none while there is none.
    static const engine::TypeInfo* CharacterType();
    // The first character on the object or its children, else on its parents.
    static engine::Component* FindCharacter(engine::GameObject* on);

    // When the player hook is missing, the character field is unset or a variable holds no
    // object, the character resolved by the previous call is returned.
    engine::Component* GetCharacter(engine::GameObject* invoker);

    void StartListeningVariableChanges(engine::GameObject* invoker);
    void StopListeningVariableChanges(engine::GameObject* invoker);

    std::string ToString() const;

private:
    engine::Component* Remember(engine::Component* found);
    VariableChangeListener listener_;
};

}  // namespace Orvane::Core
