// Reading the advertising settings file, strictly: a wrong field is named, never guessed at.
#include "game/platform/ads_settings.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/serialization/asset_registry.h"

namespace {

using Json = nlohmann::ordered_json;

// Carries the message of the first bad field from the readers below to LoadText, the one place
// that catches it. LoadText puts the source name in front and returns the text, so callers get a
// string rather than this exception.
struct SettingsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs before the fields of an object are read: it refuses anything that is not an object and
// names the first field outside known. It does not ask for missing fields; that is left to the
// caller.
void CheckFields(const Json& object, const std::string& where, std::initializer_list<const char*> known) {
    if (!object.is_object()) throw SettingsError(where + ": expected an object");
    for (const auto& [name, value] : object.items()) {
        bool ok = name == "comment";
        for (const char* k : known) ok = ok || name == k;
        if (!ok) throw SettingsError(where + ": unknown field \"" + name + "\"");
    }
}

std::string ReadString(const Json& object, const char* field, const std::string& where, const std::string& fallback) {
    // The contains test has to come first, because operator[] on a const Json object cannot insert
    // a missing key and is undefined for one. A field that is present but null is not missing, and
    // fails the type check below.
    if (!object.contains(field)) return fallback;
    const Json& v = object[field];
    if (!v.is_string()) throw SettingsError(where + "." + field + ": expected a string");
    return v.get<std::string>();
}

float ReadSeconds(const Json& object, const char* field, const std::string& where, float fallback) {
    if (!object.contains(field)) return fallback;
    const Json& v = object[field];
    if (!v.is_number()) throw SettingsError(where + "." + field + ": expected a number of seconds");
    const float seconds = v.get<float>();
    // A number too large for a float, such as 1e39, ends up as infinity on the usual platforms and
    // is refused here together with negative ones. 0 is accepted.
    if (!std::isfinite(seconds) || seconds < 0)
        throw SettingsError(where + "." + field + ": expected 0 or more seconds");
    return seconds;
}

// Compares the text with ShowResultName, so the accepted words follow that function. The match is
// exact: "Finished" with a capital throws, as does a number.
ShowResult ReadResult(const Json& object, const std::string& where, ShowResult fallback) {
    if (!object.contains("result")) return fallback;
    const Json& v = object["result"];
    if (v.is_string()) {
        const std::string text = v.get<std::string>();
        for (ShowResult r : {ShowResult::Failed, ShowResult::Skipped, ShowResult::Finished})
            if (text == ShowResultName(r)) return r;
    }
    throw SettingsError(where + ".result: expected \"finished\", \"skipped\" or \"failed\"");
}

}  // namespace

// Both placements take the defaults of AdsPlacementSettings: 3 seconds, finished, showable.
// LoadText also starts from these, so a file that lists only "video" still knows "rewardedVideo".
AdsSettings::AdsSettings() {
    placements["video"] = AdsPlacementSettings{};
    placements["rewardedVideo"] = AdsPlacementSettings{};
}

const std::string& AdsSettings::GameIdFor(RuntimePlatform platform) const {
    switch (platform) {
        case RuntimePlatform::IPhone: return iosGameId;
        case RuntimePlatform::Android: return androidGameId;
        // Leaves the switch rather than returning, so that Other and a value outside the
        // enumerators share the return below.
        case RuntimePlatform::Other: break;
    }
    return otherGameId;
}

std::string AdsSettings::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return file.string() + ": cannot be read";
    std::stringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), file.string());
}

std::string AdsSettings::LoadText(const std::string& text, const std::string& sourceName) {
    // Everything is read into a fresh object, which replaces *this only after the whole document
    // has passed; an error halfway leaves the current settings as they were. Fields missing from
    // the text therefore get the built-in defaults, not the values *this held before the call.
    AdsSettings read;
    try {
        Json doc;
        try {
            doc = Json::parse(text);
        } catch (const Json::parse_error& e) {
            // Turned into a SettingsError so that a syntax error leaves through the same handler
            // as a bad field and gets the source name too.
            throw SettingsError(std::string("not valid JSON (") + e.what() + ")");
        }
        CheckFields(doc, "settings", {"format", "gameIds", "readyDelay", "placements"});
        // The format is the one field that must be there: a document without it is refused like
        // one with another value.
        if (!doc.contains("format") || doc["format"] != FORMAT)
            throw SettingsError(std::string("format: expected \"") + FORMAT + "\"");
        if (doc.contains("gameIds")) {
            const Json& ids = doc["gameIds"];
            CheckFields(ids, "gameIds", {"ios", "android", "other"});
            read.iosGameId = ReadString(ids, "ios", "gameIds", "");
            read.androidGameId = ReadString(ids, "android", "gameIds", "");
            read.otherGameId = ReadString(ids, "other", "gameIds", "");
        }
        read.readyDelay = ReadSeconds(doc, "readyDelay", "settings", read.readyDelay);
        if (doc.contains("placements")) {
            const Json& list = doc["placements"];
            if (!list.is_object()) throw SettingsError("placements: expected an object of placements by id");
            for (const auto& [id, entry] : list.items()) {
                const std::string where = "placements." + id;
                CheckFields(entry, where, {"duration", "result", "showable"});
                // Each entry starts from the defaults and replaces a built-in placement of the
                // same id as a whole. An entry holding only a duration of 5 gives 5 seconds,
                // finished, showable.
                AdsPlacementSettings p;
                p.duration = ReadSeconds(entry, "duration", where, p.duration);
                p.result = ReadResult(entry, where, p.result);
                if (entry.contains("showable")) {
                    if (!entry["showable"].is_boolean())
                        throw SettingsError(where + ".showable: expected true or false");
                    p.showable = entry["showable"].get<bool>();
                }
                read.placements[id] = p;
            }
        }
    } catch (const SettingsError& e) {
        return sourceName + ": " + e.what();
    }
    *this = std::move(read);
    return "";
}

const AdsSettings& AdsSettings::Shared() {
    // The static runs this lambda once, on the first call, so later changes to the file go unseen
    // until the program restarts. A failed LoadFile leaves settings as constructed, which gives
    // the built-in values.
    static const AdsSettings shared = [] {
        AdsSettings settings;
        const std::filesystem::path file = engine::AssetRegistry::Root() / FILE_NAME;
        std::error_code ec;
        // With the error code, exists reports a failed check as false instead of throwing, so such
        // a file counts as missing.
        if (!std::filesystem::exists(file, ec)) {
            engine::Debug::LogWarning("Advertising: there is no " + file.string() + "; the built-in settings are used");
        } else if (std::string error = settings.LoadFile(file); !error.empty()) {
            engine::Debug::LogError("Advertising: " + error + "; the built-in settings are used");
        }
        return settings;
    }();
    return shared;
}
