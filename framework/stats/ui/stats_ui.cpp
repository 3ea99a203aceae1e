// The stats views: binding at start, refreshes on change callbacks, the attribute bar's easing
// and the status-effect widget list.
#include "framework/stats/ui/stats_ui.h"

#include <algorithm>
#include <limits>

#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/math/mathf.h"
#include "engine/core/time.h"
#include "engine/serialization/instantiate.h"

namespace Orvane::Stats {

// Each view finds its Stats component at Start, keeps a reference to it, subscribes to one of its
// change events and draws itself once; later callbacks draw it again from the same reference. The
// event arguments are ignored, so a redraw reads everything afresh. For an attribute, a redraw
// only sets the percentage to reach, and the per-frame update moves the bar there. The
// status-effect list compares its widgets with the effects now active, and creates, refreshes or
// destroys them to match.
ENGINE_DEFINE_TYPE(StatUI, "Orvane.Stats.StatUI") {}
ENGINE_DEFINE_TYPE(AttributeUI, "Orvane.Stats.AttributeUI") {}
ENGINE_DEFINE_TYPE(StatusEffectUI, "Orvane.Stats.StatusEffectUI") {}
ENGINE_DEFINE_TYPE(StatusEffectsUI, "Orvane.Stats.StatusEffectsUI") {}

namespace {

// True once the view has seen the quit message, and also when there is no engine or the engine is
// quitting. The OnDestroy methods then leave the Stats component alone.
bool Quitting(bool exitingApplication) {
    engine::Engine* engine = engine::Engine::Current();
    return exitingApplication || !engine || engine->isQuitting();
}

Stats* FindStats(const Orvane::Core::TargetGameObject& target, engine::GameObject* self) {
    engine::GameObject* object = target.GetGameObject(self);
    return object ? object->GetComponentInChildren<Stats>(true) : nullptr;
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& content) {
    if (engine::Text* t = text.Get()) t->text = content;
}

void SetIcon(const engine::Ref<engine::Image>& image, engine::Sprite* sprite) {
    if (engine::Image* i = image.Get()) i->SetOverrideSprite(sprite);
}

void SetColor(const engine::Ref<engine::Graphic>& graphic, engine::Color value) {
    if (engine::Graphic* g = graphic.Get()) g->color = value;
}

}  // namespace

// ---- one stat -------------------------------------------------------------------------------

Stats* StatUI::GetStatsTarget() { return stat ? FindStats(target, gameObject()) : nullptr; }

// Without a Stats component bound_ stays empty, which turns later UpdateStatUI calls into no-ops.
// It must be set before the first draw, because UpdateStatUI reads it rather than resolving the
// target again.
void StatUI::Start() {
    Stats* stats = GetStatsTarget();
    if (!stats) return;
    bound_ = stats;
    connection_ = stats->AddOnChangeStat(this, [this](const Stats::EventArgs& args) { UpdateStatUI(args); });
    UpdateStatUI();
}

void StatUI::OnDestroy() {
    if (Quitting(exitingApplication)) return;
    // If the Stats component went first, bound_ yields null and there is nothing left to
    // disconnect.
    if (Stats* stats = bound_.Get()) stats->RemoveOnChangeStat(connection_);
}

// The changed stat's name is not compared with the one shown: a change to any stat redraws this
// view.
void StatUI::UpdateStatUI(const Stats::EventArgs&) { UpdateStatUI(); }

void StatUI::UpdateStatUI() {
    Stats* stats = bound_.Get();
    if (!stats || !stat) return;
    const std::string& name = stat->stat.uniqueName;
    SetIcon(icon, stats->GetStatIcon(name));
    SetColor(color, stats->GetStatColor(name));
    SetText(title, stats->GetStatTitle(name));
    SetText(description, stats->GetStatDescription(name));
    SetText(shortName, stats->GetStatShortName(name));
    // Read once, because GetStat computes the value on each call; the text and the fill then show
    // the same number.
    const float current = stats->GetStat(name);
    SetText(value, engine::ToString(current));
    // The stat itself is the fill amount, with no division by a maximum: a stat of 0.4 passes 0.4.
    if (engine::Image* fill = imageFill.Get()) fill->SetFillAmount(current);
}

// ---- one attribute --------------------------------------------------------------------------

Stats* AttributeUI::GetStatsTarget() { return attribute ? FindStats(target, gameObject()) : nullptr; }

// The displayed percentage starts at 0. At 80 out of 100 with a minimum of 0, the first draw jumps
// to 0.8, or leaves the bar at 0 for Update to raise when smoothTransitionUp is set.
void AttributeUI::Start() {
    Stats* stats = GetStatsTarget();
    if (!stats) return;
    bound_ = stats;
    connection_ = stats->AddOnChangeAttr(this, [this](const Stats::EventArgs& args) { UpdateAttrUI(args); });
    UpdateAttrUI();
}

void AttributeUI::OnDestroy() {
    if (Quitting(exitingApplication)) return;
    if (Stats* stats = bound_.Get()) stats->RemoveOnChangeAttr(connection_);
}

void AttributeUI::UpdateAttrUI(const Stats::EventArgs&) { UpdateAttrUI(); }

void AttributeUI::UpdateAttrUI() {
    Stats* stats = bound_.Get();
    if (!stats || !attribute) return;
    const std::string& name = attribute->attribute.uniqueName;
    SetIcon(icon, stats->GetAttrIcon(name));
    SetColor(color, stats->GetAttrColor(name));
    SetText(title, stats->GetAttrTitle(name));
    SetText(description, stats->GetAttrDescription(name));
    SetText(shortName, stats->GetAttrShortName(name));
    const float current = stats->GetAttrValue(name);
    const float maximum = stats->GetAttrMaxValue(name);
    const float minimum = attribute->attribute.minValue;
    if (engine::Text* text = value.Get()) {
        // valueFormat is editable data and may not parse. Catching the error here lets the bar
        // below still get its new target.
        try {
            text->text = engine::Format(valueFormat, current, maximum, minimum);
        } catch (const engine::FormatError& e) {
            // A broken format shows the plain value, and says so once.
            text->text = engine::ToString(current);
            if (!formatReported_) engine::Debug::LogError(std::string("AttributeUI: ") + e.what(), this);
            formatReported_ = true;
        }
    }
    // Measured from the minimum, unlike Stats::GetAttrValuePercent: with a range of 20 to 100, a
    // value of 60 gives 0.5, not 0.6.
    transitionTargetPercent = engine::Mathf::InverseLerp(minimum, maximum, current);
    transitionVelocity = 0;
    // Restarts the delay on each attribute event, even for another attribute, so events closer
    // together than transitionDelay keep a smoothed bar waiting.
    transitionTime = engine::Time::time();
    // A direction without smoothing jumps at once. Going from 0.8 to 0.5 with only
    // smoothTransitionUp set lands on 0.5 here; with smoothTransitionDown set the bar stays at 0.8
    // until Update eases it.
    if ((transitionTargetPercent > transitionCurrentPercent && !smoothTransitionUp) ||
        (transitionTargetPercent < transitionCurrentPercent && !smoothTransitionDown))
        transitionCurrentPercent = transitionTargetPercent;
}

void AttributeUI::Update() {
    // SmoothDamp carries its speed between frames in transitionVelocity, so that has to be a field
    // and not a local.
    if (engine::Time::time() > transitionTime + transitionDelay)
        transitionCurrentPercent = engine::Mathf::SmoothDamp(
            transitionCurrentPercent, transitionTargetPercent, transitionVelocity, transitionSpeed,
            std::numeric_limits<float>::infinity(), engine::Time::deltaTime());
    // Written on every frame, even during the delay, since this is how a jump made in UpdateAttrUI
    // reaches the screen.
    if (engine::Image* fill = valueFillImage.Get()) fill->SetFillAmount(transitionCurrentPercent);
    if (engine::Transform* scale = valueScaleX.Get()) {
        engine::Vector3 s = scale->localScale();
        scale->SetLocalScale({transitionCurrentPercent, s.y, s.z});
    }
    // The scale is read again here, so one transform used for both axes keeps the x set just
    // above.
    if (engine::Transform* scale = valueScaleY.Get()) {
        engine::Vector3 s = scale->localScale();
        scale->SetLocalScale({s.x, transitionCurrentPercent, s.z});
    }
}

// ---- status effects -------------------------------------------------------------------------

void StatusEffectUI::Setup(Stats* owner, const std::string& id) {
    stats = owner;
    statusEffectID = id;
    UpdateStatusEffect();
}

void StatusEffectUI::UpdateStatusEffect() {
    Stats* owner = stats.Get();
    if (!owner) return;
    SetText(title, owner->GetStatusEffectTitle(statusEffectID));
    SetText(description, owner->GetStatusEffectDescription(statusEffectID));
    // Assigns the sprite itself, where the stat and attribute views go through SetOverrideSprite.
    if (engine::Image* image = icon.Get()) image->sprite = owner->GetStatusEffectIcon(statusEffectID);
    SetColor(color, owner->GetStatusEffectColor(statusEffectID));
    SetText(stack, std::to_string(owner->GetStatusEffectStack(statusEffectID)));
}

void StatusEffectsUI::Start() {
    Stats* found = FindStats(target, gameObject());
    if (!found) return;
    stats = found;
    connection_ = found->AddOnChangeStef(this, [this](const Stats::EventArgs& args) { UpdateStatusEffectsList(args); });
    UpdateStatusEffectsList();
}

void StatusEffectsUI::OnDestroy() {
    if (Quitting(exitingApplication)) return;
    if (Stats* found = stats.Get()) found->RemoveOnChangeStef(connection_);
}

void StatusEffectsUI::UpdateStatusEffectsList(const Stats::EventArgs&) { UpdateStatusEffectsList(); }

// Brings the widgets in line with the active effects. With A and B on screen and B and C listed,
// drop starts as A, B; B is refreshed and taken out of drop, C gets a new widget, and A is
// destroyed. New widgets go at the end, so the entries keep creation order, not the order of the
// list.
void StatusEffectsUI::UpdateStatusEffectsList() {
    Stats* owner = stats.Get();
    if (!owner) return;
    // The cast relies on the members other than All having the same numbers as StatusEffect::Type.
    const std::vector<std::string> listed = show == StatusEffectType::All
                                                ? owner->GetStatusEffects()
                                                : owner->GetStatusEffects(static_cast<StatusEffect::Type>(show));
    std::vector<std::string> drop;
    for (const auto& entry : statusEffects) drop.push_back(entry.first);

    for (const std::string& id : listed) {
        auto existing =
            std::find_if(statusEffects.begin(), statusEffects.end(), [&](const auto& e) { return e.first == id; });
        if (existing != statusEffects.end()) {
            // The id must still be in drop, as erasing end() is undefined. That holds because the
            // listed ids are map keys and do not repeat.
            drop.erase(std::find(drop.begin(), drop.end(), id));
            if (StatusEffectUI* widget = existing->second.Get()) widget->UpdateStatusEffect();
            continue;
        }
        engine::GameObject* prefab = prefabStatusEffect.Get();
        if (!prefab) prefab = engine::Resources::Load<engine::GameObject>(DEFAULT_PREFAB_PATH);
        engine::Transform* parent = container ? container.Get() : transform();
        engine::GameObject* copy = prefab ? engine::Instantiate(prefab, parent, false) : nullptr;
        StatusEffectUI* widget = copy ? copy->GetComponentInChildren<StatusEffectUI>(true) : nullptr;
        if (!widget) {
            engine::Debug::LogError("StatusEffectsUI: the status effect template holds no StatusEffectUI", this);
            if (copy) engine::Object::Destroy(copy);
            // No entry is recorded for a failed template, so the next refresh tries this effect
            // again.
            continue;
        }
        statusEffects.emplace_back(id, engine::Ref<StatusEffectUI>(widget));
        widget->Setup(owner, id);
    }

    // Each id left in drop still has its entry: drop was copied from statusEffects, which has only
    // grown since. Searching by id keeps this correct while erasing shifts the positions.
    for (auto it = drop.rbegin(); it != drop.rend(); ++it) {
        auto entry =
            std::find_if(statusEffects.begin(), statusEffects.end(), [&](const auto& e) { return e.first == *it; });
        if (StatusEffectUI* widget = entry->second.Get()) engine::Object::Destroy(widget->gameObject());
        statusEffects.erase(entry);
    }
}

}  // namespace Orvane::Stats
