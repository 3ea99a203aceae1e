// Raycaster registration and the order of hits.
#include "engine/ui/base_raycaster.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_state.h"

namespace engine {

using ui_detail::UIState;

// Keeps the list of enabled raycasters, finds the camera behind a pointer's hits, and defines the
// order of those hits. The two camera lookups and CompareResults go through the raycaster stored
// in each hit and allow for one that no longer resolves. CompareResults first ranks different
// raycasters against each other, then the hits themselves.
ENGINE_DEFINE_TYPE(BaseRaycaster, "BaseRaycaster") {}

void BaseRaycaster::OnEnable() {
    if (UIState* s = UIState::Get()) UIState::Add(s->raycasters, this);
}

void BaseRaycaster::OnDisable() {
    if (UIState* s = UIState::Find()) UIState::Remove(s->raycasters, this);
}

bool RaycastResult::isValid() const { return module && gameObject; }

// Uses the hit now under the pointer, while pressEventCamera uses the hit of the press, so the two
// can differ during a drag.
Camera* PointerEventData::enterEventCamera() const {
    BaseRaycaster* m = pointerCurrentRaycast.module.Get();
    return m ? m->eventCamera() : nullptr;
}

Camera* PointerEventData::pressEventCamera() const {
    BaseRaycaster* m = pointerPressRaycast.module.Get();
    return m ? m->eventCamera() : nullptr;
}

bool BaseRaycaster::CompareResults(const RaycastResult& a, const RaycastResult& b) {
    BaseRaycaster* ma = a.module.Get();
    BaseRaycaster* mb = b.module.Get();
    // A hit whose raycaster is gone sorts after one that still has it; two such hits compare as
    // equal.
    if (!ma || !mb) return ma != nullptr;
    if (ma != mb) {
        Camera* ca = ma->eventCamera();
        Camera* cb = mb->eventCamera();
        // Camera depth decides only when both raycasters have a camera; otherwise the priorities
        // below do.
        if (ca && cb && ca->depth != cb->depth) return ca->depth > cb->depth;
        if (ma->sortOrderPriority() != mb->sortOrderPriority())
            return ma->sortOrderPriority() > mb->sortOrderPriority();
        if (ma->renderOrderPriority() != mb->renderOrderPriority())
            return ma->renderOrderPriority() > mb->renderOrderPriority();
    }
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    // Depths count only under one shared root: 7 comes before 3 there, while under different roots
    // the distance decides.
    if (a.depth != b.depth && ma->rootRaycaster() == mb->rootRaycaster()) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    // The last tie-break. Equal indices give false, as a strict ordering needs.
    return a.index < b.index;
}

}  // namespace engine
