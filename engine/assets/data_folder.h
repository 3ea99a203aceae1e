// Where the program keeps the player's data (the preference store and saves): chosen from the
// command line, the environment or the platform's per-user data folder.
#pragma once

#include <filesystem>
#include <optional>

namespace engine {

class DataFolder {
public:
    static constexpr const char* ENV_VARIABLE = "BUSDEFENSE_DATA_DIR";
    static constexpr const char* FOLDER_NAME = "busdefense";

    // The first of: `override` (the program's --data-dir), $BUSDEFENSE_DATA_DIR,
    // $XDG_DATA_HOME/busdefense, $HOME/.local/share/busdefense. Empty values count as unset and
    // a relative XDG_DATA_HOME is ignored, as the XDG rules ask. The folder is created when
    // missing and returned as an absolute path. Returns an empty path, with an error in the
    // engine log, when no folder can be named or created.
    static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& override = std::nullopt);
};

}  // namespace engine
