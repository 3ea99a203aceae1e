// The definitions of stats, attributes, status effects and modifiers, authored once for the whole
// game in the stats database; each kind has a data asset that carries its stable identifier.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math/color.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "framework/core/actions.h"
#include "framework/core/iactions_list.h"
#include "framework/localization/loc_string.h"
#include "framework/stats/formula.h"

namespace Orvane::Stats {

class Stat {
public:
    std::string uniqueName;
    std::string shortName;
    Orvane::Localization::LocString title;
    Orvane::Localization::LocString description;
    engine::Ref<engine::Sprite> icon;
    engine::Color color{0.5f, 0.5f, 0.5f, 1.0f};
    float baseValue = 0;
    engine::Ref<FormulaAsset> formula;

    template <class V> void Reflect(V& v) {
        v("uniqueName", uniqueName);
        v("shortName", shortName);
        v("title", title);
        v("description", description);
        v("icon", icon);
        v("color", color);
        v("baseValue", baseValue);
        v("formula", formula);
    }
};

class StatAsset : public engine::Object {
    ENGINE_OBJECT(StatAsset, engine::Object)
public:
    std::string uniqueID;
    Stat stat;
    bool isHidden = false;

    template <class V> void Reflect(V& v) {
        v("uniqueID", uniqueID);
        v("stat", stat);
        v("isHidden", isHidden);
    }
};

class Attribute {
public:
    std::string uniqueName;
    std::string shortName;
    Orvane::Localization::LocString title;
    Orvane::Localization::LocString description;
    engine::Ref<engine::Sprite> icon;
    engine::Color color{0.5f, 0.5f, 0.5f, 1.0f};
    float minValue = 0;
    engine::Ref<StatAsset> stat;  // its current value is the upper bound
    float percent = 1;  // the initial value, as a fraction from minValue to the bound

    template <class V> void Reflect(V& v) {
        v("uniqueName", uniqueName);
        v("shortName", shortName);
        v("title", title);
        v("description", description);
        v("icon", icon);
        v("color", color);
        v("minValue", minValue);
        v("stat", stat);
        v("percent", percent);
    }
};

class AttrAsset : public engine::Object {
    ENGINE_OBJECT(AttrAsset, engine::Object)
public:
    std::string uniqueID;
    Attribute attribute;

    template <class V> void Reflect(V& v) {
        v("uniqueID", uniqueID);
        v("attribute", attribute);
    }
};

class StatusEffect {
public:
    enum class Type { Positive = 0, Negative = 1, Other = 2 };

    // One stack: its start time and its own copies of the three scripts. The copies are made
    // from the templates the definition points into, in the active scene.
    class Runtime {
    public:
        float time = 0;  // game-clock time at which the stack started
        engine::Ref<Orvane::Core::Actions> onStart;
        engine::Ref<Orvane::Core::Actions> whileActive;
        engine::Ref<Orvane::Core::Actions> onEnd;

        explicit Runtime(const StatusEffect& statusEffect);
        Runtime(float time, const StatusEffect& statusEffect);

        // Runs the start script, which then reclaims its copy.
        void ExecuteStart(engine::GameObject* invoker);
        // Runs the while-active script again unless it is still running.
        void ExecuteWhileActive(engine::GameObject* invoker);
        // The stack's end: runs the end script, and the while-active copy goes now when idle,
        // else when its current run finishes.
        void ExecuteEnd(engine::GameObject* invoker);
        // Drops the copies without running anything (a reset, or the component going).
        void Discard();

    private:
        engine::Ref<engine::GameObject> startRoot_, whileRoot_, endRoot_;
    };

    std::string uniqueName;
    std::string shortName;
    Orvane::Localization::LocString title;
    Orvane::Localization::LocString description;
    engine::Ref<engine::Sprite> icon;
    engine::Color color{0.5f, 0.5f, 0.5f, 1.0f};
    Type type = Type::Positive;
    bool hasDuration = false;
    float duration = 60;  // seconds of the game clock, per stack
    int maxStack = 1;
    engine::Ref<Orvane::Core::IActionsList> actionsOnStart;
    engine::Ref<Orvane::Core::IActionsList> actionsWhileActive;
    engine::Ref<Orvane::Core::IActionsList> actionsOnEnd;

    template <class V> void Reflect(V& v) {
        v("uniqueName", uniqueName);
        v("shortName", shortName);
        v("title", title);
        v("description", description);
        v("icon", icon);
        v("color", color);
        v("type", type);
        v("hasDuration", hasDuration);
        v("duration", duration);
        v("maxStack", maxStack);
        v("actionsOnStart", actionsOnStart);
        v("actionsWhileActive", actionsWhileActive);
        v("actionsOnEnd", actionsOnEnd);
    }
};

class StatusEffectAsset : public engine::Object {
    ENGINE_OBJECT(StatusEffectAsset, engine::Object)
public:
    std::string uniqueID;
    StatusEffect statusEffect;

    template <class V> void Reflect(V& v) {
        v("uniqueID", uniqueID);
        v("statusEffect", statusEffect);
    }
};

class StatsAsset : public engine::Object {
    ENGINE_OBJECT(StatsAsset, engine::Object)
public:
    std::vector<engine::Ref<StatAsset>> stats;

    template <class V> void Reflect(V& v) { v("stats", stats); }
};

class AttrsAsset : public engine::Object {
    ENGINE_OBJECT(AttrsAsset, engine::Object)
public:
    std::vector<engine::Ref<AttrAsset>> attributes;

    template <class V> void Reflect(V& v) { v("attributes", attributes); }
};

class StatusEffectsAsset : public engine::Object {
    ENGINE_OBJECT(StatusEffectsAsset, engine::Object)
public:
    std::vector<engine::Ref<StatusEffectAsset>> statusEffects;

    template <class V> void Reflect(V& v) { v("statusEffects", statusEffects); }
};

// A change on top of a stat: a constant added, or percent points of the value.
class StatModifier {
public:
    enum class EffectType { Contant = 100, Percent = 200 };

    engine::Ref<StatAsset> stat;
    EffectType type = EffectType::Contant;
    float value = 0;

    StatModifier() = default;
    StatModifier(StatAsset* stat, EffectType type, float value) : stat(stat), type(type), value(value) {}

    template <class V> void Reflect(V& v) {
        v("stat", stat);
        v("type", type);
        v("value", value);
    }
};

}  // namespace Orvane::Stats
