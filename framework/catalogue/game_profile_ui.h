// Shows a save profile's number and the date of its last save, refreshed after every save of
// that profile.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/text.h"
#include "framework/variables/properties.h"

namespace Orvane::Core {

class GameProfileUI : public engine::Behaviour {
    ENGINE_OBJECT(GameProfileUI, engine::Behaviour)
public:
    Orvane::Variables::NumberProperty profile{1.0f};
    engine::Ref<engine::Text> textProfile;
    std::string formatProfile = "{0:00}";
    engine::Ref<engine::Text> textDate;
    std::string formatDate = "dd/MM/yyyy HH:mm";

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("profile", profile);
        v("textProfile", textProfile);
        v("formatProfile", formatProfile);
        v("textDate", textDate);
        v("formatDate", formatDate);
    }

    void Start() override;
    void OnDestroy() override;

    // Refreshes the texts; a save of another profile (anything but -1 and this profile) is
    // not for this panel.
    void UpdateUI(int updateProfile);

    // The shown profile: `profile` read for this object, to the nearest integer (halves to even).
    int GetProfile();
};

}  // namespace Orvane::Core
