// Per-engine state of the UI module: the enabled canvases, raycasters, event systems,
// selectables, canvas elements and running colour fades, and the frame steps that serve them.
// Made on first use for an Engine and destroyed with it (one of the engine's local states).
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {

class Canvas;
class BaseRaycaster;
class EventSystem;
class Selectable;
class Graphic;
class Behaviour;

namespace ui_detail {

// Something under a canvas that brings its own visuals up to date before layout (sliders,
// scrollbars, scroll views).
class ICanvasElement {
public:
    virtual ~ICanvasElement() = default;
    virtual void Rebuild() = 0;
};

class UIState {
public:
    explicit UIState(Engine& engine);
    UIState(const UIState&) = delete;
    UIState& operator=(const UIState&) = delete;

    // Creates the state on first use; none without an engine.
    static UIState* Get();
    // Never creates: for paths that run while things are torn down.
    static UIState* Find();

    // Registration lists, in the order things were enabled. Entries are weak, so a component
    // that vanished without unregistering is only skipped.
    std::vector<Ref<Canvas>> canvases;
    std::vector<Ref<BaseRaycaster>> raycasters;
    std::vector<Ref<EventSystem>> eventSystems;  // the first one is current
    std::vector<Ref<Selectable>> selectables;
    std::vector<Ref<Graphic>> fading;
    std::vector<Ref<Behaviour>> elements;  // ICanvasElement behaviours
    int layoutControllers = 0;  // enabled layout groups and fitters
    int nextCanvasOrder = 0;

    template <class T> static void Add(std::vector<Ref<T>>& list, T* item) {
        for (const Ref<T>& r : list)
            if (r.SameObject(item)) return;
        list.emplace_back(item);
    }
    template <class T> static void Remove(std::vector<Ref<T>>& list, const T* item) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->SameObject(item)) {
                list.erase(it);
                return;
            }
    }
    // The live entries, copied, so callbacks may change the list while the caller walks it.
    template <class T> static std::vector<T*> Live(std::vector<Ref<T>>& list) {
        std::vector<T*> out;
        out.reserve(list.size());
        size_t keep = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (T* t = list[i].Get()) {
                out.push_back(t);
                list[keep++] = list[i];
            }
        }
        list.resize(keep);
        return out;
    }

    // Lets world-collider pointer events know when the pointer is over UI (once per engine).
    void EnsurePointerBlocker();

    // Brings every canvas's scale, root placement, control visuals and layout up to date.
    void LayoutPass();

private:
    void PointerPhase();
    void RenderPhase();

    Engine& engine_;
    bool blockerSet_ = false;
};

}  // namespace ui_detail
}  // namespace engine
