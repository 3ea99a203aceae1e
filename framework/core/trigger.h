// The entry point of authored logic: fired by the igniter of the running platform, it checks
// its distance to the player, reports the firing and runs its items in order.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/math/color.h"
#include "framework/core/actions.h"
#include "framework/core/conditions.h"
#include "framework/core/igniter.h"
#include "framework/core/serializable_dictionary.h"

namespace Orvane::Core {

class Trigger : public engine::Behaviour {
    ENGINE_OBJECT(Trigger, engine::Behaviour)
public:
    using TriggerEvent = engine::Event<engine::GameObject*>;

    enum class Platforms { Editor = 0, Mobile = 1, tvOS = 2, Desktop = 3, PS4 = 4, XBoxOne = 5, WiiU = 6, Switch = 7 };
    // The game runs as a phone game.
    static constexpr Platforms RUNNING_PLATFORM = Platforms::Mobile;

    static constexpr int ALL_PLATFORMS_KEY = -1;
    static constexpr engine::Color COLOR_WHITE_LIGHT{1.0f, 1.0f, 1.0f, 0.5f};

    // Platform key (a Platforms value or ALL_PLATFORMS_KEY) -> igniter on this object.
    struct PlatformIgniters : SerializableDictionaryBase<int, engine::Ref<Igniter>> {};

    struct Item {
        enum class ItemOpts { Conditions = 0, Actions = 1 };

        ItemOpts option = ItemOpts::Conditions;
        engine::Ref<Orvane::Core::Conditions> conditions;
        engine::Ref<Orvane::Core::Actions> actions;

        Item() = default;
        explicit Item(Orvane::Core::Actions* a) : option(ItemOpts::Actions), actions(a) {}
        explicit Item(Orvane::Core::Conditions* c) : option(ItemOpts::Conditions), conditions(c) {}

        template <class V> void Reflect(V& v) {
            v("option", option);
            v("conditions", conditions);
            v("actions", actions);
        }
    };

    PlatformIgniters igniters;
    std::vector<Item> items;
    bool minDistance = false;
    float minDistanceToPlayer = 5;
    TriggerEvent onExecute;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("igniters", igniters);
        v("items", items);
        v("minDistance", minDistance);
        v("minDistanceToPlayer", minDistanceToPlayer);
        v("onExecute", onExecute);
    }

    virtual void Execute(engine::GameObject* target, const std::vector<engine::Value>& parameters);
    virtual void Execute();

    // Picks and enables the igniter of the running platform, adding a start igniter for all
    // platforms when there is none. Wakes the services registered below first.
    void Awake() override;

    // A service that every trigger wakes on Awake (the pointer event system, which lives in a
    // layer above this one, registers itself here).
    static void AddAwakeService(void (*wake)());

    // Links the listed igniters to this trigger, enables the one chosen for the running platform
    // and disables the others, once. Igniters call it when they fire before this trigger woke
    // (an igniter listed first on the object). True when it did the work in this call.
    bool PrepareIgniters();

private:
    bool ignitersPrepared_ = false;
};

}  // namespace Orvane::Core
