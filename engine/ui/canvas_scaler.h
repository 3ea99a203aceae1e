// Sets the scale factor of the canvas on its object from the screen: a constant factor, a
// reference resolution matched by width, height or a blend of the two, or a physical size.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math/vector2.h"

namespace engine {

class CanvasScaler : public Behaviour {
    ENGINE_OBJECT(CanvasScaler, Behaviour)
public:
    enum class ScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode : int { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    enum class Unit : int { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float referencePixelsPerUnit = 100.0f;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height; between them the scales blend logarithmically, so that
    // halving one side and doubling the other cancel out.
    float matchWidthOrHeight = 0.0f;
    Unit physicalUnit = Unit::Points;
    float fallbackScreenDPI = 96.0f;
    float defaultSpriteDPI = 96.0f;
    float dynamicPixelsPerUnit = 1.0f;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("uiScaleMode", uiScaleMode);
        v("referencePixelsPerUnit", referencePixelsPerUnit);
        v("scaleFactor", scaleFactor);
        v("referenceResolution", referenceResolution);
        v("screenMatchMode", screenMatchMode);
        v("matchWidthOrHeight", matchWidthOrHeight);
        v("physicalUnit", physicalUnit);
        v("fallbackScreenDPI", fallbackScreenDPI);
        v("defaultSpriteDPI", defaultSpriteDPI);
        v("dynamicPixelsPerUnit", dynamicPixelsPerUnit);
    }

    void OnEnable() override;
    void OnDisable() override;

    // The scale factor the current screen calls for.
    float ComputeScaleFactor() const;
    // Writes it into the canvas (the layout pass calls this every frame).
    void Handle();
};

}  // namespace engine
