// Hotspots: making the behaviours and forwarding the pointer to the cursor behaviour.
#include "framework/input/hotspot.h"

#include "engine/physics/primitive_colliders.h"
#include "engine/render/cursor.h"
#include "framework/core/hooks.h"

namespace Orvane::Core {

ENGINE_DEFINE_TYPE(Hotspot, "Orvane.Core.Hotspot") {}

bool detail::WithinConstrainedRadius(const engine::Behaviour* owner, const engine::Behaviour& behaviour) {
    const auto* hotspot = dynamic_cast<const Hotspot*>(owner);
    const Trigger* trigger = hotspot ? hotspot->trigger.Get() : nullptr;
    if (!trigger || !trigger->minDistance) return true;
    HookPlayer* player = HookPlayer::Instance();
    if (!player) return false;
    const float distance = (player->transform()->position() - behaviour.transform()->position()).magnitude();
    return distance <= trigger->minDistanceToPlayer;
}

void detail::AddSphereVolume(engine::Behaviour& behaviour, int layer, float radius) {
    if (layer >= 0) behaviour.gameObject()->layer = layer;
    auto* volume = behaviour.gameObject()->AddComponent<engine::SphereCollider>();
    volume->isTrigger = true;
    volume->radius = radius;
}

void Hotspot::Awake() {
    trigger = GetComponent<Trigger>();
    cursorData = Create<HPCursor>(this, cursorData);
    proximityData = Create<HPProximity>(this, proximityData);
    headTrackData = Create<HPHeadTrack>(this, headTrackData);
}

namespace {
// The behaviour holds the live record (the hotspot's field is the authored copy).
HPCursor* CursorOf(const HPCursor::Data& data) {
    auto* cursor = static_cast<HPCursor*>(data.instance.Get());
    return cursor && cursor->data.enabled ? cursor : nullptr;
}
}  // namespace

void Hotspot::OnMouseEnter() {
    if (HPCursor* cursor = CursorOf(cursorData)) cursor->HotspotMouseEnter();
}

void Hotspot::OnMouseExit() {
    if (HPCursor* cursor = CursorOf(cursorData)) cursor->HotspotMouseExit();
}

void Hotspot::OnMouseOver() {
    if (HPCursor* cursor = CursorOf(cursorData)) cursor->HotspotMouseOver();
}

// Going away counts as the pointer leaving, so the cursor is given back. The behaviour's child
// object is gone by now (children go first), so this is done here, and only while the image
// shown is this hotspot's, so that another hotspot's image is kept.
void Hotspot::OnDestroy() {
    if (cursorData.enabled && cursorData.mouseOverCursor &&
        engine::Cursor::texture() == cursorData.mouseOverCursor.Get())
        engine::Cursor::SetCursor(nullptr, {});
}

}  // namespace Orvane::Core
