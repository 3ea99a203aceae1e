// Canvas group rules: interaction and alpha walk up to the first group that ignores its parents.
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

// Answers for a whole subtree by climbing from an object to the top of the hierarchy and reading
// the enabled groups on the way. One blocked group settles interaction at once, while alpha has to
// gather every factor up to where the climb stops.
ENGINE_DEFINE_TYPE(CanvasGroup, "CanvasGroup") {}

bool CanvasGroup::IsRaycastLocationValid(Vector2, Camera*) const { return blocksRaycasts; }

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            // Only noted here, so that the other groups on the same object still count.
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    return true;
}

float CanvasGroup::InheritedAlpha(const GameObject* go) {
    float a = 1.0f;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            a *= g->alpha;
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    // Clamped once at the end: alphas of 2 and 0.5 give 1, not 0.5.
    return Mathf::Clamp01(a);
}

}  // namespace engine
