// Resolution and creation of the player's data folder.
#include "engine/assets/data_folder.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/debug.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Returning no value for both unset and empty variables lets Choose fall through to its next
// source.
std::optional<fs::path> FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return fs::path(value);
}

std::optional<fs::path> Choose(const std::optional<fs::path>& override) {
    if (override && !override->empty()) return *override;
    if (auto env = FromEnvironment(DataFolder::ENV_VARIABLE)) return env;
    if (auto xdg = FromEnvironment("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / DataFolder::FOLDER_NAME;
    if (auto home = FromEnvironment("HOME")) return *home / ".local" / "share" / DataFolder::FOLDER_NAME;
    return std::nullopt;
}

}  // namespace

fs::path DataFolder::Resolve(const std::optional<fs::path>& override) {
    std::optional<fs::path> chosen = Choose(override);
    if (!chosen) {
        Debug::LogError(std::string("Data folder: none could be chosen: give --data-dir or set ") + ENV_VARIABLE +
                        ", XDG_DATA_HOME or HOME");
        return {};
    }
    std::error_code ec;
    // Making the path absolute does not need the folder to exist yet; if it fails, the path is
    // used as chosen.
    fs::path folder = fs::absolute(*chosen, ec);
    if (ec) folder = *chosen;
    folder = folder.lexically_normal();
    // A trailing slash leaves an empty filename, so "/data/saves/" becomes "/data/saves". The
    // relative-path test leaves a bare "/" alone.
    if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();  // "dir/"
    // The outcome is judged by whether a directory is there afterwards, since create_directories
    // also returns false for one that already existed. The error code only supplies the message's
    // wording.
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder)) {
        Debug::LogError("Data folder: cannot create '" + folder.string() + "'" +
                        (ec ? ": " + ec.message() : std::string(": a file of that name is in the way")));
        return {};
    }
    return folder;
}

}  // namespace engine
