// The profile panel.
#include "framework/catalogue/game_profile_ui.h"

#include <cmath>
#include <exception>
#include <optional>
#include <string>

#include "engine/core/date_time.h"
#include "engine/core/debug.h"
#include "engine/core/format.h"
#include "engine/core/math/mathf.h"
#include "framework/saves/save_load_manager.h"
#include "framework/saves/saves_data.h"

namespace Orvane::Core {

// Writes a save profile's number and last save date into two texts. Start draws them once and then
// subscribes to the save manager's onSave, which passes the saved profile's number back to
// UpdateUI as a filter; OnDestroy ends the subscription. If the manager, the profile's info or a
// readable date is lacking, the date text keeps what it showed.
ENGINE_DEFINE_TYPE(GameProfileUI, "Orvane.Core.GameProfileUI") { type.Method("UpdateUI", &GameProfileUI::UpdateUI); }

namespace {
constexpr const char* LISTENER_KEY = "GameProfileUI";
}  // namespace

void GameProfileUI::Start() {
    UpdateUI(-1);
    if (SaveLoadManager* manager = SaveLoadManager::Instance())
        manager->onSave.AddListener(this, LISTENER_KEY, [this](int saved) { UpdateUI(saved); });
}

void GameProfileUI::OnDestroy() {
    if (SaveLoadManager* manager = SaveLoadManager::Existing()) manager->onSave.RemoveListener(this, LISTENER_KEY);
}

int GameProfileUI::GetProfile() {
    const float value = profile.GetValue(gameObject());
    // NaN and infinity have no nearest integer, so they select profile 0. Otherwise 2.5 gives 2
    // and 3.5 gives 4.
    if (!std::isfinite(value)) return 0;
    // The engine's rounding: halves go to the even neighbour.
    return engine::Mathf::RoundToInt(value);
}

void GameProfileUI::UpdateUI(int updateProfile) {
    // Authored data (a variable of another type, a bad format) is reported, never fatal.
    try {
        const int shown = GetProfile();
        // Start passes -1 to refresh whatever the profile. After a save of profile 3, a panel
        // showing 2 stops here.
        if (updateProfile != -1 && updateProfile != shown) return;
        // Written before the date is looked up, so the number is right even when no date can be
        // shown. With the default format, profile 3 reads "03".
        if (engine::Text* text = textProfile.Get()) text->text = engine::Format(formatProfile, shown);

        engine::Text* date = textDate.Get();
        SaveLoadManager* manager = SaveLoadManager::Instance();
        if (!date || !manager) return;
        std::optional<SavesData::Profile> info = manager->GetProfileInfo(shown);
        if (!info) return;
        engine::DateTime when;
        if (!SavesData::ParseDate(info->date, when)) {
            engine::Debug::LogWarning(
                engine::Format("The save date of profile {0} cannot be read: '{1}'", shown, info->date), this);
            return;
        }
        date->text = when.ToString(formatDate);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("GameProfileUI: ") + e.what(), this);
    }
}

}  // namespace Orvane::Core
