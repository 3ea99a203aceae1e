// The stand-in advert of this machine's advertising service, drawn as a real one would be: a
// full-screen panel while an advert plays, its countdown to the reward, and a close button that
// skips it (no reward).
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "framework/localization/loc_string.h"

class AdvertScreen : public engine::Behaviour {
    ENGINE_OBJECT(AdvertScreen, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> panel;  // shown while an advert plays
    engine::Ref<engine::Text> countdownText;
    Orvane::Localization::LocString countdownFormat = Orvane::Localization::LocString("Reward in {0} s");

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("panel", panel);
        v("countdownText", countdownText);
        v("countdownFormat", countdownFormat);
    }

    void LateUpdate() override;
    // The close button: the advert is skipped.
    void Close();
};
