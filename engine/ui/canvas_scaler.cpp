// Scale factors from the screen size and density.
#include "engine/ui/canvas_scaler.h"

#include <cmath>

#include "engine/render/screen.h"
#include "engine/ui/canvas.h"

namespace engine {

// Turns the screen's size or density into a scale factor for the canvas on the same object.
// ComputeScaleFactor only calculates; Handle checks the result and stores it, both on enable and
// whenever it is called later. Disabling writes the Canvas defaults back, not the values that were
// there before the scaler.
ENGINE_DEFINE_TYPE(CanvasScaler, "CanvasScaler") {}

namespace {

float UnitsPerInch(CanvasScaler::Unit unit) {
    switch (unit) {
        case CanvasScaler::Unit::Centimeters: return 2.54f;
        case CanvasScaler::Unit::Millimeters: return 25.4f;
        case CanvasScaler::Unit::Inches: return 1.0f;
        case CanvasScaler::Unit::Points: return 72.0f;
        case CanvasScaler::Unit::Picas: return 6.0f;
    }
    return 1.0f;
}

}  // namespace

void CanvasScaler::OnEnable() { Handle(); }

void CanvasScaler::OnDisable() {
    if (Canvas* c = GetComponent<Canvas>()) {
        c->scaleFactor = 1.0f;
        c->referencePixelsPerUnit = 100.0f;
    }
}

float CanvasScaler::ComputeScaleFactor() const {
    Canvas* c = GetComponent<Canvas>();
    if (c && c->isRootCanvas() && c->renderMode == RenderMode::WorldSpace) return dynamicPixelsPerUnit;
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize: return scaleFactor;
        case ScaleMode::ScaleWithScreenSize: {
            Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
            if (c) screen = c->pixelRect().size();
            // The negated comparisons also reject NaN, which would pass a plain "<= 0" test.
            if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f) || !(screen.x > 0.0f) ||
                !(screen.y > 0.0f))
                return 1.0f;
            float w = screen.x / referenceResolution.x;
            float h = screen.y / referenceResolution.y;
            switch (screenMatchMode) {
                case ScreenMatchMode::MatchWidthOrHeight: {
                    float logW = std::log2(w), logH = std::log2(h);
                    // Blending the logarithms makes opposite ratios cancel: w = 2 and h = 0.5 at a
                    // match of 0.5 give exp2(0) = 1, where a plain average would give 1.25.
                    return std::exp2(Mathf::Lerp(logW, logH, matchWidthOrHeight));
                }
                // For 1920x1080 against 800x600 the ratios are 2.4 and 1.8. Expand takes 1.8, so
                // the canvas is about 1067x600 and holds the whole reference area; Shrink takes
                // 2.4, giving 800x450, which never exceeds it.
                case ScreenMatchMode::Expand: return Mathf::Min(w, h);
                case ScreenMatchMode::Shrink: return Mathf::Max(w, h);
            }
            return 1.0f;
        }
        case ScaleMode::ConstantPhysicalSize: {
            float dpi = Screen::dpi() > 0.0f ? Screen::dpi() : fallbackScreenDPI;
            // Pixels per physical unit: 96 dpi in points gives 96 / 72, about 1.33.
            return dpi / UnitsPerInch(physicalUnit);
        }
    }
    return 1.0f;
}

void CanvasScaler::Handle() {
    Canvas* c = GetComponent<Canvas>();
    if (!c || !isActiveAndEnabled()) return;
    float s = ComputeScaleFactor();
    c->scaleFactor = s > 0.0f && std::isfinite(s) ? s : 1.0f;
    float ppu = referencePixelsPerUnit;
    // Restates the sprite density in the physical unit: 100 * 72 / 96 = 75 for points with the
    // default values.
    if (uiScaleMode == ScaleMode::ConstantPhysicalSize && defaultSpriteDPI > 0.0f)
        ppu = referencePixelsPerUnit * UnitsPerInch(physicalUnit) / defaultSpriteDPI;
    c->referencePixelsPerUnit = ppu;
}

}  // namespace engine
