/*
 * Sets up the process state the fuzz targets run on and turns their raw input into strings and
 * files. InitOnce points the asset registry at the repository's assets, so a target wanting
 * another root must set it afterwards, on each run.
 */
#include "fuzz/fuzz_host.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/debug.h"
#include "engine/serialization/asset_registry.h"

namespace fuzz {

namespace fs = std::filesystem;

void InitOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Debug::SetDefaultSinkEnabled(false);
    const char* root = std::getenv("BUSDEFENSE_SOURCE_DIR");
    engine::AssetRegistry::SetRoot(fs::path(root ? root : BUSDEFENSE_SOURCE_DIR) / "assets");
    Scratch();
}

const fs::path& Scratch() {
    // The static initialiser runs once, clearing leftovers from an earlier process with the same
    // id.
    static const fs::path folder = [] {
        fs::path p = fs::temp_directory_path() / ("busdefense-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(p);
        fs::create_directories(p);
        return p;
    }();
    return folder;
}

std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

fs::path WriteScratch(const std::string& name, const std::string& text) {
    fs::path file = Scratch() / name;
    // The name may hold subfolders, as in "templates/fuzz.prefab.json".
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the semicolon, so the text is written out before the path is
    // returned.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return file;
}

GameHostOptions HostOptions(engine::IInputBackend* input) {
    GameHostOptions options;
    options.seed = 1;
    options.openPrefs = false;
    options.input = input;
    options.scenes = GameHostOptions::Scenes::Optional;
    return options;
}

}  // namespace fuzz
