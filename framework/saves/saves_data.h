// The list of save profiles with the date of each one's last save, kept under
// "gamedata:profiles" and refreshed at the start of every save.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/date_time.h"
#include "framework/core/serializable_dictionary.h"

namespace Orvane::Core {

class SaveLoadManager;

class SavesData {
public:
    static constexpr const char* STORE_KEYFMT = "gamedata:profiles";
    // Local time in the sortable ISO 8601 form with seven decimals ("2026-03-14T09:26:53.5897932"):
    // the same text on every machine, in date order when sorted, read back to the tick, so two
    // saves within one second still tell which came last.
    static constexpr const char* DATE_FORMAT = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffff";

    struct Profile {
        std::string date;

        template <class V> void Reflect(V& v) { v("date", date); }
        bool operator==(const Profile&) const = default;
    };

    struct Profiles : SerializableDictionaryBase<int, Profile> {};

    Profiles profiles;

    // Reads the stored list (a damaged one is reported naming its key and replaced by an empty
    // list) and joins the manager's onSave, so that it runs first in every save.
    explicit SavesData(SaveLoadManager& manager);

    // Stamps the profile with the current local date and time and writes the whole list.
    void OnSave(int profile);

    // The profile saved last (strictly latest date; the first met on a tie); -1 when none.
    int GetLastSave() const;
    int GetSavesCount() const;
    std::optional<Profile> GetProfileInfo(int profile) const;

    static std::string DateText(const engine::DateTime& date);
    // Reads a stored date: DATE_FORMAT, or any ISO 8601 or invariant date text.
    static bool ParseDate(std::string_view text, engine::DateTime& out);
};

}  // namespace Orvane::Core
