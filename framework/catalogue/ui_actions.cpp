// UI actions.
#include "framework/catalogue/ui_actions.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/format.h"
#include "engine/core/math/mathf.h"
#include "engine/core/time.h"
#include "framework/variables/value_text.h"

namespace Orvane::Core {

// Changes UI components, at once or as a fade. For canvas groups and graphics, InstantExecute
// answers false when there is a duration to play, leaving the change to Execute; otherwise it
// applies the values and answers true. A fade reads its start and goal once, then fetches the
// component from its Ref again on each pass, because it may be destroyed between frames. Text,
// font size and sprite changes are made in InstantExecute alone.
ENGINE_DEFINE_TYPE(ActionCanvasGroup, "Orvane.Core.ActionCanvasGroup") {}
ENGINE_DEFINE_TYPE(ActionGraphicColor, "Orvane.Core.ActionGraphicColor") {}
ENGINE_DEFINE_TYPE(ActionChangeText, "Orvane.Core.ActionChangeText") {}
ENGINE_DEFINE_TYPE(ActionChangeFontSize, "Orvane.Core.ActionChangeFontSize") {}
ENGINE_DEFINE_TYPE(ActionImageSprite, "Orvane.Core.ActionImageSprite") {}

namespace {

// Elapsed share of `duration` on the unscaled clock; duration is known to be above 0.
float Fraction(float startTime, float duration) {
    // There is no upper limit, so callers end on a result of 1 or more: with a start of 10 and a
    // duration of 2, time 11 gives 0.5 and time 13 gives 1.5.
    return std::max(0.0f, (engine::Time::unscaledTime() - startTime) / duration);
}

}  // namespace

// ---- ActionCanvasGroup --------------------------------------------------------------------

bool ActionCanvasGroup::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    engine::CanvasGroup* group = canvasGroup.Get();
    // Tested before the duration, so a missing group counts as done and no fade is asked for.
    if (!group) return true;
    if (duration > 0) return false;
    group->alpha = alpha.GetValue(invoker);
    group->interactable = interactible.GetValue(invoker);
    group->blocksRaycasts = blockRaycasts.GetValue(invoker);
    return true;
}

// Expects a duration above 0, since Fraction divides by it; InstantExecute handles the other case.
engine::Routine ActionCanvasGroup::Execute(engine::GameObject* invoker, const ActionArray&, int) {
    engine::CanvasGroup* group = canvasGroup.Get();
    if (group) {
        // Both input flags switch when the fade begins, not when it ends, so a group being faded
        // out can stop taking input while it is still visible.
        group->interactable = interactible.GetValue(invoker);
        group->blocksRaycasts = blockRaycasts.GetValue(invoker);
        // Starting from the current alpha lets a fade that follows a half-finished one carry on
        // without a jump.
        const float from = group->alpha;
        const float to = alpha.GetValue(invoker);
        const float startTime = engine::Time::unscaledTime();
        for (;;) {
            group = canvasGroup.Get();
            if (!group) break;
            const float t = Fraction(startTime, duration);
            // Written before the end test, so the pass that reaches the full duration still sets
            // its value. Going from 1 to 0 over 2 seconds, alpha is 0.75 after half a second.
            group->alpha = engine::Mathf::Lerp(from, to, t);
            if (t >= 1) break;
            co_yield nullptr;
        }
    }
    co_yield 0;
}

// ---- ActionGraphicColor -------------------------------------------------------------------

bool ActionGraphicColor::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    engine::Graphic* g = graphic.Get();
    if (!g) return true;
    if (duration > 0) return false;
    g->color = color.GetValue(invoker);
    return true;
}

engine::Routine ActionGraphicColor::Execute(engine::GameObject* invoker, const ActionArray&, int) {
    if (engine::Graphic* g = graphic.Get()) {
        // The fade starts from the colour shown now, and the goal is evaluated once, so a variable
        // behind it can change without bending the fade.
        const engine::Color from = g->color;
        const engine::Color to = color.GetValue(invoker);
        const float startTime = engine::Time::unscaledTime();
        for (;;) {
            g = graphic.Get();
            if (!g) break;
            const float t = Fraction(startTime, duration);
            // As with the canvas group, the write precedes the end test; leaving first would stop
            // just short of the goal.
            g->color = engine::Color::Lerp(from, to, t);
            if (t >= 1) break;
            co_yield nullptr;
        }
    }
    co_yield 0;
}

// ---- text and sprites ---------------------------------------------------------------------

bool ActionChangeText::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    engine::Text* t = text.Get();
    if (!t) return true;
    const std::string value = Variables::ValueText(variable.Get(invoker));
    try {
        // The content comes from data and may hold a bad placeholder. The assignment happens only
        // after formatting succeeds; "Score: {0}" with the value 12 gives "Score: 12".
        t->text = engine::Format(content, value);
    } catch (const engine::FormatError& e) {
        engine::Debug::LogWarning("ActionChangeText: cannot format \"" + content + "\": " + e.what(), this);
    }
    return true;
}

bool ActionChangeFontSize::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    // The size is evaluated only when the text component exists, and is read as a whole number.
    if (engine::Text* t = text.Get()) t->fontSize = size.GetInt(invoker);
    return true;
}

bool ActionImageSprite::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    // A missing image is passed over and still answers true, like the other missing components
    // here.
    if (engine::Image* i = image.Get()) i->sprite = sprite.GetValue(invoker);
    return true;
}

}  // namespace Orvane::Core
