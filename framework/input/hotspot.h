// A hotspot marks a world object that reacts to the pointer and to the player's presence: it
// makes one child behaviour per concern (cursor change, proximity indicator, head tracking),
// each configured by its data record and doing nothing while that record is disabled.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/pointer_events.h"
#include "framework/core/trigger.h"
#include "framework/input/hp_cursor.h"
#include "framework/input/hp_head_track.h"
#include "framework/input/hp_proximity.h"

namespace Orvane::Core {

// Each behaviour keeps its own copy of its record, which is the live one; the hotspot's fields
// hold what was authored, with the behaviour's object and instance filled in.
class Hotspot : public engine::Behaviour, public engine::IMouseReceiver {
    ENGINE_OBJECT(Hotspot, engine::Behaviour)
public:
    HPCursor::Data cursorData;
    HPProximity::Data proximityData;
    HPHeadTrack::Data headTrackData;
    engine::Ref<Trigger> trigger;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("cursorData", cursorData);
        v("proximityData", proximityData);
        v("headTrackData", headTrackData);
        v("trigger", trigger);
    }

    void Awake() override;
    void OnDestroy() override;

    void OnMouseEnter() override;
    void OnMouseExit() override;
    void OnMouseOver() override;

    // Makes the behaviour's object under the hotspot, gives it the data and initialises it.
    template <class B> static typename B::Data Create(Hotspot* hotspot, const typename B::Data& data) {
        engine::GameObject* go = engine::GameObject::Create(B::StaticType().FullName());
        go->transform()->SetParent(hotspot->transform(), false);
        B* instance = go->AddComponent<B>();
        instance->data = data;
        B::ConfigureData(hotspot, instance);
        instance->Initialize();
        return instance->data;
    }
};

}  // namespace Orvane::Core
