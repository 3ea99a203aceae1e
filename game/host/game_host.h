// The game's composition root: the start-up wiring of a program that runs the game (asset root,
// random seed, data folder and preference store, cloud folder, input back end, the engine and its
// input hook, the save manager, the build list), done in that order and undone in reverse.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/build_list.h"
#include "engine/core/engine.h"

namespace engine {
class IInputBackend;
}

struct GameHostOptions {
    enum class Scenes {
        None,  // no scene source
        Optional,  // assets/build.json when there is one, else an empty list
        Required,  // assets/build.json, with an error logged when it is missing
    };

    std::optional<std::filesystem::path> assetsDir;  // unset: the asset root stays as it is
    std::optional<int> seed;  // unset: the random source is not seeded
    // The player's data folder, resolved as the program's --data-dir (see DataFolder::Resolve);
    // the preference store opens there. `dataFolderAsGiven` opens it without resolving.
    std::optional<std::filesystem::path> dataDir;
    bool dataFolderAsGiven = false;
    bool openPrefs = true;
    std::optional<std::filesystem::path> cloudDir;  // unset: beside the data folder
    engine::IInputBackend* input = nullptr;  // none: the input back end stays as it is
    // Each frame, in the input step before the input of the frame is read (scripts, the bot).
    std::function<void()> beforeInput;
    // Right after the engine is made, before the host adds its own hooks (a benchmark's clocks).
    std::function<void(engine::Engine&)> onEngine;
    bool saveManager = true;
    Scenes scenes = Scenes::Optional;
};

class GameHost {
public:
    explicit GameHost(GameHostOptions options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    engine::Engine& engine() { return *engine_; }
    // The scene source; empty (and not the source) with Scenes::None.
    engine::BuildList& buildList() { return *buildList_; }
    // False when assets/build.json could not be read, or a required one is missing (the error
    // was logged): a program should stop with that reason.
    bool buildListUsable() const { return buildListUsable_; }
    // The data folder in use: empty when none could be named.
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    // False when the preference store could not be opened on disk (it then lives in memory).
    bool prefsOnDisk() const { return prefsOnDisk_; }

private:
    GameHostOptions options_;
    std::filesystem::path previousAssets_;
    std::filesystem::path dataFolder_;
    bool prefsOnDisk_ = false;
    std::unique_ptr<engine::Engine> engine_;
    std::shared_ptr<engine::BuildList> buildList_;
    bool buildListUsable_ = true;
};
