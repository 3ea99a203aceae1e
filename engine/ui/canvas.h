// The root of a UI tree: where it is drawn (over the screen, in front of a camera, or in the
// world), its sort order and its scale. Screen-space root canvases place their own Transform so
// that their world corners are where they appear: screen pixels for overlays, the plane
// planeDistance in front of the camera otherwise. A world-space canvas keeps its Transform.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math/rect.h"
#include "engine/core/math/vector2.h"
#include "engine/render/camera.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

class RectTransform;

class Canvas : public Behaviour {
    ENGINE_OBJECT(Canvas, Behaviour)
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera of a screen-space camera canvas, and the event camera of a world-space one
    // (the main camera when unset). A screen-space camera canvas without one acts as an overlay.
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    // A nested canvas sorts on its own only when it overrides its parent's sorting.
    bool overrideSorting = false;
    int sortingOrder = 0;
    bool pixelPerfect = false;
    // Canvas units per screen pixel; a CanvasScaler sets it.
    float scaleFactor = 1.0f;
    float referencePixelsPerUnit = 100.0f;
    int targetDisplay = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("renderMode", renderMode);
        v("worldCamera", worldCamera);
        v("planeDistance", planeDistance);
        v("overrideSorting", overrideSorting);
        v("sortingOrder", sortingOrder);
        v("pixelPerfect", pixelPerfect);
        v("scaleFactor", scaleFactor);
        v("referencePixelsPerUnit", referencePixelsPerUnit);
        v("targetDisplay", targetDisplay);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    RectTransform* rectTransform() const;
    // True when no enabled canvas lies above this one.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The order the canvas sorts with: its own when root or overriding, else its parent's.
    int effectiveSortingOrder() const;
    // Among root canvases, later ones draw over earlier ones with the same sorting order.
    int renderOrder() const;
    // The render mode in effect: a screen-space camera canvas without a camera is an overlay.
    RenderMode effectiveRenderMode() const;
    // The camera that pointer events on this canvas are seen through; none for overlays.
    Camera* eventCamera() const;
    // Pixels covered by a screen-space canvas (the screen, or its camera's viewport).
    Rect pixelRect() const;
    // The size of a screen-space root canvas in canvas units: pixel size over scale factor.
    Vector2 canvasSize() const;

    // Places a screen-space root canvas's Transform (nothing for world space).
    void UpdateRootTransform();

    // Runs the layout pass of every canvas of the running engine now.
    static void ForceUpdateCanvases();

private:
    int order_ = 0;
};

// The nearest enabled canvas on the object or above it.
Canvas* FindCanvas(const GameObject* go);

}  // namespace engine
