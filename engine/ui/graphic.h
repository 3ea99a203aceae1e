// The base of everything a canvas draws: a colour, whether the pointer can hit it, and a
// runtime tint (what selectables cross-fade) kept apart from the authored colour, so fades never
// overwrite what the scene file says. Drawn colour = color * tint, alpha times the groups' alpha.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/core/math/vector2.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

class Graphic : public Behaviour {
    ENGINE_OBJECT(Graphic, Behaviour)
public:
    Color color = Color::white;
    bool raycastTarget = true;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("color", color);
        v("raycastTarget", raycastTarget);
    }

    void Awake() override;
    void OnDisable() override;

    RectTransform* rectTransform() const;
    // The nearest enabled canvas on this object or above; none when not under one.
    Canvas* canvas() const;
    // Drawing order among the graphics of the root canvas (later is on top); -1 when not drawn.
    int depth() const;

    // True when the filters of this object and its ancestors (canvas groups that block
    // raycasts, masks, alpha thresholds) let the point through. The rect test is the caller's.
    virtual bool Raycast(Vector2 screenPoint, Camera* eventCamera) const;

    // Fades the tint towards a colour. A zero duration, or a disabled graphic, sets it at once.
    // ignoreTimeScale runs the fade on the unscaled clock, so it also runs while the game is paused.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    Color tintColor() const noexcept { return tint_; }
    void SetTintColor(Color c);
    bool isFading() const noexcept { return fade_.active; }
    // The colour the graphic is drawn with.
    Color drawColor() const;

    // Advances a running fade by one frame (the UI frame step calls this).
    void StepFade(float deltaTime, float unscaledDeltaTime);

protected:
    Graphic() = default;

private:
    struct Fade {
        Color from, to;
        float duration = 0;
        float elapsed = 0;
        bool ignoreTimeScale = true;
        bool useRGB = true;
        bool useAlpha = true;
        bool active = false;
    };
    void ApplyFade(float fraction);

    Color tint_ = Color::white;
    Fade fade_;
};

// Graphics that masks clip when drawn.
class MaskableGraphic : public Graphic {
    ENGINE_OBJECT(MaskableGraphic, Graphic)
public:
    bool maskable = true;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("maskable", maskable);
    }

protected:
    MaskableGraphic() = default;
};

}  // namespace engine
