// The proximity indicator of a hotspot.
#include "framework/input/hp_proximity.h"

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/serialization/instantiate.h"
#include "framework/core/hooks.h"

namespace Orvane::Core {

// Keeps one indicator under the hotspot and switches it on and off as the target enters and leaves
// the sphere trigger made in Initialize. The first valid entry creates the copy; later ones reuse
// it.
ENGINE_DEFINE_TYPE(HPProximity, "Orvane.Core.HPProximity") {}

void HPProximity::Initialize() {
    detail::AddSphereVolume(*this, engine::LayerMask::NameToLayer(LAYER_NAME), data.radius);
}

bool HPProximity::IsTarget(const engine::Collider& other) const {
    const engine::GameObject* target = nullptr;
    if (data.targetPlayer) {
        if (HookPlayer* player = HookPlayer::Instance()) target = player->gameObject();
    } else {
        target = data.target.Get();
    }
    // With no player hook or no target object set, nothing matches.
    return target && other.gameObject() == target;
}

void HPProximity::OnTriggerEnter(engine::Collider& other) {
    if (!data.enabled || !data.prefab || !IsTarget(other)) return;
    if (!data.prefabInstance) {
        engine::GameObject* copy = engine::Instantiate(data.prefab.Get(), transform(), false);
        if (!copy) return;
        // The copy is a child of this object, so the offset is measured in the behaviour's own
        // local space.
        copy->transform()->SetLocalPosition(data.offset);
        copy->transform()->SetLocalRotation(engine::Quaternion::identity);
        copy->transform()->SetLocalScale(engine::Vector3::one);
        data.prefabInstance = copy;
    }
    data.prefabInstance->SetActive(true);
}

void HPProximity::OnTriggerExit(engine::Collider& other) {
    if (!data.enabled || !IsTarget(other)) return;
    // Hidden, not destroyed, so the next entry can show the same copy; it is empty if none was
    // created yet.
    if (engine::GameObject* shown = data.prefabInstance.Get()) shown->SetActive(false);
}

}  // namespace Orvane::Core
