// Fades, disables and hides from the pointer a whole UI subtree at once. Groups multiply down
// the hierarchy until one that ignores its parents.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/raycast_filter.h"

namespace engine {

class CanvasGroup : public Behaviour, public ICanvasRaycastFilter {
    ENGINE_OBJECT(CanvasGroup, Behaviour)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("alpha", alpha);
        v("interactable", interactable);
        v("blocksRaycasts", blocksRaycasts);
        v("ignoreParentGroups", ignoreParentGroups);
    }

    bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) const override;

    // What the enabled groups on the object and above it allow.
    static bool AllowsInteraction(const GameObject* go);
    static float InheritedAlpha(const GameObject* go);
};

}  // namespace engine
