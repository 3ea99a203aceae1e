// Hits the graphics of the canvas on its object (and of nested canvases without a raycaster of
// their own): raycast targets whose rect holds the pointer and whose canvas groups and masks
// let it through, topmost first. Optionally world colliders in front of the canvas block it.
#pragma once

#include "engine/ui/base_raycaster.h"

namespace engine {

class Canvas;

class GraphicRaycaster : public BaseRaycaster {
    ENGINE_OBJECT(GraphicRaycaster, BaseRaycaster)
public:
    enum class BlockingObjects : int { None = 0, TwoD = 1, ThreeD = 2, All = 3 };

    // Graphics turned away from the viewer are not hit.
    bool ignoreReversedGraphics = true;
    // World colliders (ThreeD, All) nearer to the camera than a graphic hide it from the pointer;
    // there are no 2D colliders, so TwoD blocks nothing.
    BlockingObjects blockingObjects = BlockingObjects::None;
    int blockingMask = -1;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("ignoreReversedGraphics", ignoreReversedGraphics);
        v("blockingObjects", blockingObjects);
        v("blockingMask", blockingMask);
    }

    void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;
    const BaseRaycaster* rootRaycaster() const override;
    bool isUI() const override { return true; }

    Canvas* canvas() const;

private:
    // The canvas found last: components never move to another object, so it stays the answer
    // while it lives (no canvas found is looked for again).
    mutable Ref<Canvas> canvas_;
};

}  // namespace engine
