// On-screen views of a Stats component: one stat, one attribute with an animated bar, and the
// list of status effects on the target with one widget each. They only read, and refresh on the
// component's change callbacks. Every element they write to is optional.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/catalogue/target_game_object.h"
#include "framework/stats/stats.h"

namespace Orvane::Stats {

// Four components put the numbers of a Stats component on screen. The stat, attribute and list
// views follow one cycle: Start binds and subscribes, change events call the update method, and
// OnDestroy unsubscribes unless the application is quitting. StatusEffectUI has no subscription of
// its own; StatusEffectsUI creates it, hands it an owner and an identifier through Setup, and
// tells it when to refresh. Reflect covers the configured fields and leaves out bindings and
// animation state.
class StatUI : public engine::Behaviour {
    ENGINE_OBJECT(StatUI, engine::Behaviour)
public:
    Orvane::Core::TargetGameObject target{Orvane::Core::TargetGameObject::Target::Player};
    engine::Ref<StatAsset> stat;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Graphic> color;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Text> shortName;
    engine::Ref<engine::Text> value;
    // Receives the stat's value unscaled, so it suits stats that run from 0 to 1.
    engine::Ref<engine::Image> imageFill;
    // Raised by OnApplicationQuit so that OnDestroy skips unsubscribing during shutdown.
    bool exitingApplication = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("stat", stat);
        v("icon", icon);
        v("color", color);
        v("title", title);
        v("description", description);
        v("shortName", shortName);
        v("value", value);
        v("imageFill", imageFill);
    }

    // The Stats shown: none without a stat set; else the first on the target or its children.
    Stats* GetStatsTarget();
    void UpdateStatUI(const Stats::EventArgs& args);
    void UpdateStatUI();

    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { exitingApplication = true; }

private:
    // The component bound at start: read from and unsubscribed from, whatever the target
    // resolves to later.
    engine::Ref<Stats> bound_;
    // Meaningful only while bound_ is set; Start fills both together.
    engine::Connection connection_ = 0;
};

// Shows one attribute as text and as a bar. UpdateAttrUI sets the percentage to reach, and Update
// eases towards it and writes it to the fill image and the two scales.
class AttributeUI : public engine::Behaviour {
    ENGINE_OBJECT(AttributeUI, engine::Behaviour)
public:
    static constexpr float TRANSITION_SMOOTH = 0.25f;

    Orvane::Core::TargetGameObject target{Orvane::Core::TargetGameObject::Target::Player};
    engine::Ref<AttrAsset> attribute;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Graphic> color;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Text> shortName;
    std::string valueFormat = "{0}/{1}";  // {0} value, {1} maximum, {2} minimum
    engine::Ref<engine::Text> value;
    engine::Ref<engine::Image> valueFillImage;
    engine::Ref<engine::Transform> valueScaleX;
    engine::Ref<engine::Transform> valueScaleY;
    // When off, a rise shows at once; when on, it waits for transitionDelay and then eases.
    // smoothTransitionDown does the same for a fall.
    bool smoothTransitionUp = false;
    bool smoothTransitionDown = false;
    // Passed to SmoothDamp as its smoothing time, so a larger value makes the bar slower, despite
    // the name.
    float transitionSpeed = TRANSITION_SMOOTH;
    // Seconds that must pass after the latest refresh before the bar starts to ease.
    float transitionDelay = 0.2f;
    // Working speed of SmoothDamp, kept from frame to frame and zeroed on each refresh.
    float transitionVelocity = 0;
    // The fraction the bar shows now, which trails transitionTargetPercent while easing.
    float transitionCurrentPercent = 0;
    float transitionTargetPercent = 0;
    // Engine time of the latest refresh, from which transitionDelay is counted.
    float transitionTime = 0;
    bool exitingApplication = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("attribute", attribute);
        v("icon", icon);
        v("color", color);
        v("title", title);
        v("description", description);
        v("shortName", shortName);
        v("valueFormat", valueFormat);
        v("value", value);
        v("valueFillImage", valueFillImage);
        v("valueScaleX", valueScaleX);
        v("valueScaleY", valueScaleY);
        v("smoothTransitionUp", smoothTransitionUp);
        v("smoothTransitionDown", smoothTransitionDown);
        v("transitionSpeed", transitionSpeed);
        v("transitionDelay", transitionDelay);
    }

    // None without an attribute set, in which case Start binds nothing.
    Stats* GetStatsTarget();
    void UpdateAttrUI(const Stats::EventArgs& args);
    void UpdateAttrUI();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { exitingApplication = true; }

private:
    engine::Ref<Stats> bound_;
    engine::Connection connection_ = 0;
    // Limits a broken valueFormat to one logged error per component, as the format is tried again
    // on every refresh.
    bool formatReported_ = false;
};

// The widget for one effect: texts, icon, colour and stack count, read from its owner when told
// to.
class StatusEffectUI : public engine::Behaviour {
    ENGINE_OBJECT(StatusEffectUI, engine::Behaviour)
public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Graphic> color;
    engine::Ref<engine::Text> stack;
    // Empty until Setup; UpdateStatusEffect does nothing without it.
    engine::Ref<Stats> stats;
    std::string statusEffectID;

    // The owner and the identifier are left out because Setup supplies them at run time.
    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("title", title);
        v("description", description);
        v("icon", icon);
        v("color", color);
        v("stack", stack);
    }

    // Stores both values and then draws, so the widget is filled in as soon as this returns.
    void Setup(Stats* stats, const std::string& statusEffectID);
    void UpdateStatusEffect();
};

// Keeps one StatusEffectUI for each listed effect, however many stacks it has; the stack count
// appears inside the widget.
class StatusEffectsUI : public engine::Behaviour {
    ENGINE_OBJECT(StatusEffectsUI, engine::Behaviour)
public:
    // Members other than All are cast directly to StatusEffect::Type, so their numbers must stay
    // equal to that enum's.
    enum class StatusEffectType { All = -1, Positive = 0, Negative = 1, Other = 2 };
    // Copied when prefabStatusEffect is left unset.
    static constexpr const char* DEFAULT_PREFAB_PATH = "Orvane/Stats/StatusEffectUI";

    Orvane::Core::TargetGameObject target{Orvane::Core::TargetGameObject::Target::Player};
    StatusEffectType show = StatusEffectType::All;
    engine::Ref<engine::GameObject> prefabStatusEffect;
    // Parent of the new widgets; this component's own transform when unset.
    engine::Ref<engine::Transform> container;
    // Set by Start and not reflected: the component the list reads and later unsubscribes from.
    engine::Ref<Stats> stats;
    // The widgets on screen by effect identifier, in the order they were made.
    std::vector<std::pair<std::string, engine::Ref<StatusEffectUI>>> statusEffects;
    bool exitingApplication = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("show", show);
        v("prefabStatusEffect", prefabStatusEffect);
        v("container", container);
    }

    void UpdateStatusEffectsList(const Stats::EventArgs& args);
    void UpdateStatusEffectsList();

    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { exitingApplication = true; }

private:
    engine::Connection connection_ = 0;
};

}  // namespace Orvane::Stats
