// A marker in the scene that a character's move can aim at: its position is the destination,
// its forward the facing on arrival, and its stop threshold how near counts as arrived. With the
// debug-draw flag on, it shows as a coloured disc with an arrow along its forward and its label
// on screen above it.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math/color.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/ui/text.h"

namespace Orvane::Characters {

class NavigationMarker : public engine::Behaviour {
    ENGINE_OBJECT(NavigationMarker, engine::Behaviour)
public:
    // The debug-draw flag (the runner's --debug-draw sets it).
    static inline bool debugDraw = false;

    engine::Color color = engine::Color::yellow;
    std::string label;
    float stopThreshold = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("color", color);
        v("label", label);
        v("stopThreshold", stopThreshold);
    }

    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // What is drawn while the flag is on: the disc object and the label text, or none.
    engine::GameObject* drawnMarker() const { return gizmo_.Get(); }
    engine::Text* drawnLabel() const { return text_.Get(); }

private:
    void Show();
    void Hide();
    engine::Ref<engine::GameObject> gizmo_;
    engine::Ref<engine::Text> text_;
    engine::ObjectPtr<engine::Material> material_;
};

}  // namespace Orvane::Characters
