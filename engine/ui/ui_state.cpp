// The UI module's per-engine state and its two frame steps: in the pointer step, layout then
// the event system; at rendering, selectable states, layout again (for what Update changed)
// and the tint fades.
#include "engine/ui/ui_state.h"

#include <exception>
#include <functional>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/pointer_events.h"
#include "engine/ui/base_raycaster.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine::ui_detail {

namespace {

// Runs the UI's two frame steps, called by the engine through phase hooks that the UIState
// constructor registers. The pointer step lays out the canvases and then lets the current event
// system process input, so input meets rects that are already placed. The render step refreshes
// selectables, lays out again and advances colour fades. Both work on the registration lists
// through Live, which hands out a copy. Most component calls go through Guarded, which logs a
// std::exception against its component, so one failing component doesn't end the pass for the
// rest.
template <class F> void Guarded(const Object* context, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogException(e, context);
    }
}

// Goes parent first, so a child is applied after the transforms above it. An inactive object ends
// the walk for its whole subtree, and a plain Transform without a RectTransform is passed through
// to its children.
void SyncTree(Transform* t) {
    if (!t->gameObject()->activeInHierarchy()) return;
    if (RectTransform* rt = t->gameObject()->GetComponent<RectTransform>()) rt->ApplyToTransform();
    for (Transform* child : t->children()) SyncTree(child);
}

}  // namespace

// The hooks capture this, so they rely on the state living as long as the engine that calls them.
UIState::UIState(Engine& engine) : engine_(engine) {
    engine.AddPhaseHook(FramePhase::Pointer, [this] { PointerPhase(); });
    engine.AddPhaseHook(FramePhase::Render, [this] { RenderPhase(); });
}

UIState* UIState::Get() { return CurrentLocal<UIState>(); }

UIState* UIState::Find() { return FindCurrentLocal<UIState>(); }

void UIState::EnsurePointerBlocker() {
    if (blockerSet_) return;
    blockerSet_ = true;
    Engine* engine = &engine_;
    // The blocker is installed once and looks everything up again per call. It answers false while
    // another engine is current, and uses Find so that a query never creates the state.
    PointerEvents::SetBlocker([engine](Vector2 position) {
        if (Engine::Current() != engine) return false;
        UIState* s = Find();
        EventSystem* es = EventSystem::current();
        if (!s || !es || !es->isActiveAndEnabled()) return false;
        PointerEventData probe(es);
        probe.position = position;
        std::vector<RaycastResult> hits;
        for (BaseRaycaster* r : Live(s->raycasters))
            if (r->isUI() && r->isActiveAndEnabled()) r->Raycast(probe, hits);
        // One hit from one enabled UI raycaster is enough; non-UI raycasters are left out, so a
        // world object doesn't block itself.
        return !hits.empty();
    });
}

void UIState::LayoutPass() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Live(canvases))
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    for (Canvas* c : roots) {
        // Scalers run before UpdateRootTransform, so the root is placed with the scale they have
        // just set.
        for (CanvasScaler* scaler : c->GetComponents<CanvasScaler>()) Guarded(scaler, [&] { scaler->Handle(); });
        c->UpdateRootTransform();
    }
    for (Behaviour* b : Live(elements)) {
        // The list holds Behaviour references, so the interface is reached by a cast; an entry
        // that doesn't implement it gives null and is skipped.
        auto* element = dynamic_cast<ICanvasElement*>(b);
        if (element && b->isActiveAndEnabled()) Guarded(b, [&] { element->Rebuild(); });
    }
    // With no layout group or fitter enabled, the count is 0 and the rebuild is skipped for every
    // root.
    if (layoutControllers > 0)
        for (Canvas* c : roots)
            if (RectTransform* rt = c->rectTransform()) Guarded(c, [&] { LayoutRebuilder::Rebuild(rt); });
    // Enabled state is checked again because the rebuilds above may have switched a canvas off
    // since roots was gathered.
    for (Canvas* c : roots)
        if (c->isActiveAndEnabled()) SyncTree(c->transform());
}

void UIState::PointerPhase() {
    LayoutPass();
    if (EventSystem* es = EventSystem::current(); es && es->isActiveAndEnabled()) Guarded(es, [&] { es->Process(); });
}

void UIState::RenderPhase() {
    for (Selectable* s : Live(selectables))
        if (s->isActiveAndEnabled()) Guarded(s, [&] { s->RefreshState(); });
    LayoutPass();
    float dt = Time::deltaTime();
    float unscaled = Time::unscaledDeltaTime();
    for (Graphic* g : Live(fading)) g->StepFade(dt, unscaled);
    size_t keep = 0;
    // Compacts in place, keeping order: with [A, finished, B], B moves to slot 1 and the list
    // shrinks to 2. Each reference is read again, so one that went null during stepping is dropped
    // too.
    for (size_t i = 0; i < fading.size(); ++i) {
        Graphic* g = fading[i].Get();
        if (g && g->isFading()) fading[keep++] = fading[i];
    }
    fading.resize(keep);
}

}  // namespace engine::ui_detail
