// The profile list: read at start-up, stamped and written at the start of every save.
#include "framework/saves/saves_data.h"

#include "engine/core/debug.h"
#include "engine/core/format.h"
#include "engine/serialization/json_fields.h"
#include "framework/saves/data_providers.h"
#include "framework/saves/save_load_manager.h"
#include "framework/saves/save_record.h"

namespace Orvane::Core {

// Keeps the profile list in memory and in the store: construction reads it once, each save stamps
// one profile and rewrites the whole list, and the queries work on the copy in memory. Without a
// provider the list starts empty and saves only update memory. The listener captures this object,
// so it must stay at its address for as long as the manager can raise onSave.
SavesData::SavesData(SaveLoadManager& manager) {
    if (IDataProvider* provider = DataProviders::Get()) {
        std::string text = provider->GetString(STORE_KEYFMT, "");
        if (!text.empty()) {
            try {
                // The assignment happens only after a complete read, so a parse error leaves
                // profiles empty.
                profiles = ReadStoredValue<Profiles>(STORE_KEYFMT, text);
            } catch (const RecordParseException& e) {
                engine::Debug::LogError(std::string(e.what()) + "; starting with an empty profile list");
            }
        }
    }
    manager.onSave.AddListener(&manager, "SavesData.OnSave", [this](int profile) { OnSave(profile); });
}

void SavesData::OnSave(int profile) {
    profiles[profile].date = DateText(engine::DateTime::Now());
    if (IDataProvider* provider = DataProviders::Get()) provider->SetString(STORE_KEYFMT, engine::ToJsonText(profiles));
}

int SavesData::GetLastSave() const {
    int last = -1;
    engine::DateTime latest;
    bool found = false;
    for (const auto& [profile, info] : profiles) {
        engine::DateTime date;
        // A profile with an unreadable date stays in the list but cannot be the last save; if no
        // date can be read, the result is -1.
        if (!ParseDate(info.date, date)) {
            engine::Debug::LogWarning(
                engine::Format("The save date of profile {0} cannot be read: '{1}'", profile, info.date));
            continue;
        }
        // The found flag lets the first readable date win without a comparison against the default
        // latest. Dates of 10:00, 12:00 and 12:00 met for profiles 0, 1 and 2 give 1, because an
        // equal date does not replace it.
        if (!found || date > latest) {
            found = true;
            latest = date;
            last = profile;
        }
    }
    return last;
}

int SavesData::GetSavesCount() const { return profiles.Count(); }

std::optional<SavesData::Profile> SavesData::GetProfileInfo(int profile) const {
    Profile info;
    if (!profiles.TryGetValue(profile, info)) return std::nullopt;
    return info;
}

std::string SavesData::DateText(const engine::DateTime& date) { return date.ToString(DATE_FORMAT); }

bool SavesData::ParseDate(std::string_view text, engine::DateTime& out) {
    return engine::DateTime::TryParseExact(text, DATE_FORMAT, out) || engine::DateTime::TryParse(text, out);
}

}  // namespace Orvane::Core
