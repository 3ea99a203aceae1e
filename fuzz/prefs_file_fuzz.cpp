// The bytes of a preference-store file: opening it either reads it or sets it aside with a clear
// message; either way the store then works.
#include <fstream>

#include "engine/assets/player_prefs.h"
#include "fuzz/fuzz_host.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InitOnce();
    const fs::path folder = fuzz::Scratch() / "prefs";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / engine::PlayerPrefs::FILE_NAME, std::ios::binary) << fuzz::Text(data, size);
    engine::PlayerPrefs::Open(folder);
    (void)engine::PlayerPrefs::GetString("gamedata:profiles");
    (void)engine::PlayerPrefs::GetInt("volume");
    engine::PlayerPrefs::SetInt("fuzz", 7);
    engine::PlayerPrefs::Save();
    if (engine::PlayerPrefs::GetInt("fuzz") != 7) __builtin_trap();  // the store must work after any file
    engine::PlayerPrefs::Close();
    return 0;
}
