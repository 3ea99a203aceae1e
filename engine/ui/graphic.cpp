// Graphic hit filters, drawing order and tint fades.
#include "engine/ui/graphic.h"

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_state.h"

namespace engine {

using ui_detail::UIState;

// Answers whether a screen point may hit a graphic, where that graphic comes in drawing order, and
// what colour it is drawn with. Fades live in one Fade record: CrossFadeColor fills it and queues
// the graphic, StepFade moves the clock each frame, and ApplyFade writes the blended result to
// tint_. The authored color is never written here, so clearing the record stops a fade without
// losing it.
ENGINE_DEFINE_TYPE(Graphic, "Graphic") {}
ENGINE_DEFINE_TYPE(MaskableGraphic, "MaskableGraphic") {}

void Graphic::Awake() { RequireRectTransform(gameObject()); }

void Graphic::OnDisable() {
    // The tint stays where the fade left it; Selectable puts it back when it needs to.
    fade_.active = false;
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return FindCanvas(gameObject()); }

// Walks the root canvas's tree depth first, counting enabled graphics until it meets this one: an
// object's own graphics come before its children's. A root with one graphic and a child with two
// gives 0, 1 and 2. GraphicRaycaster::Raycast numbers its hits by the same walk, so change both
// together.
int Graphic::depth() const {
    if (!isActiveAndEnabled()) return -1;
    Canvas* c = canvas();
    if (!c) return -1;
    Canvas* root = c->rootCanvas();
    int index = 0, found = -1;
    std::function<bool(Transform*)> walk = [&](Transform* t) {
        if (!t->gameObject()->activeInHierarchy()) return false;
        for (Graphic* g : t->gameObject()->GetComponents<Graphic>()) {
            if (!g->isActiveAndEnabled()) continue;
            if (g == this) {
                found = index;
                return true;
            }
            ++index;
        }
        for (Transform* child : t->children())
            if (walk(child)) return true;
        return false;
    };
    walk(root->transform());
    return found;
}

bool Graphic::Raycast(Vector2 screenPoint, Camera* eventCamera) const {
    if (!isActiveAndEnabled()) return false;
    bool ignoreParentGroups = false;
    for (const Transform* t = transform(); t; t = t->parent()) {
        bool continueUp = true;
        for (const auto& c : t->gameObject()->components()) {
            if (c->IsDestroyed()) continue;
            // A canvas that sorts on its own ends the climb, but only after the remaining
            // components on its object have been asked.
            if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->overrideSorting) continueUp = false;
            auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c.get());
            if (!filter) continue;
            if (auto* group = dynamic_cast<CanvasGroup*>(c.get())) {
                if (!group->enabled() || ignoreParentGroups) continue;
                // The group that sets this flag is still tested itself; only groups met later are
                // skipped, while other filters further up keep their say.
                if (group->ignoreParentGroups) ignoreParentGroups = true;
            }
            if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        }
        if (!continueUp) break;
    }
    return true;
}

void Graphic::SetTintColor(Color c) {
    fade_.active = false;
    tint_ = c;
}

Color Graphic::drawColor() const {
    Color c = color * tint_;
    // An authored alpha of 0.8, a tint alpha of 0.5 and an inherited alpha of 0.5 draw at 0.2.
    c.a *= CanvasGroup::InheritedAlpha(gameObject());
    return c;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    if (!useRGB && !useAlpha) return;
    // Starting from the present tint leaves unselected channels equal, so the comparison below
    // sees only requested changes.
    Color goal = tint_;
    if (useRGB) {
        goal.r = target.r;
        goal.g = target.g;
        goal.b = target.b;
    }
    if (useAlpha) goal.a = target.a;
    if (goal == tint_) {
        fade_.active = false;
        return;
    }
    fade_ = Fade{tint_, goal, duration, 0.0f, ignoreTimeScale, useRGB, useAlpha, true};
    // Written as a negation so that a NaN duration also finishes at once instead of reaching the
    // division in StepFade.
    if (!(duration > 0.0f) || !isActiveAndEnabled()) {
        ApplyFade(1.0f);
        return;
    }
    if (UIState* s = UIState::Get()) UIState::Add(s->fading, this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color target = tint_;
    target.a = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true, false);
}

void Graphic::ApplyFade(float fraction) {
    Color c = Color::LerpUnclamped(fade_.from, fade_.to, Mathf::Clamp01(fraction));
    // Channels outside the fade keep their current tint.
    if (!fade_.useRGB) {
        c.r = tint_.r;
        c.g = tint_.g;
        c.b = tint_.b;
    }
    if (!fade_.useAlpha) c.a = tint_.a;
    tint_ = c;
    if (fraction >= 1.0f) fade_.active = false;
}

void Graphic::StepFade(float deltaTime, float unscaledDeltaTime) {
    if (!fade_.active) return;
    fade_.elapsed += fade_.ignoreTimeScale ? unscaledDeltaTime : deltaTime;
    // Frame times summed in floats fall a hair short of the duration; that still ends the fade.
    constexpr float ROUNDING = 1e-5f;
    ApplyFade(fade_.elapsed + ROUNDING >= fade_.duration ? 1.0f : fade_.elapsed / fade_.duration);
}

}  // namespace engine
