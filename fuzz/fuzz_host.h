// What every fuzz target shares: the repository's assets as the resource root, a quiet engine
// log, a scratch folder for the files a target writes, and the engine wiring of the runner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "game/host/game_host.h"

namespace fuzz {

// Once per process: assets root, log sinks off, scratch folder made.
void InitOnce();

// A folder of this process's own under the temporary folder, emptied at start.
const std::filesystem::path& Scratch();

std::string Text(const uint8_t* data, size_t size);

// Writes `text` to Scratch()/name and gives the path.
std::filesystem::path WriteScratch(const std::string& name, const std::string& text);

// The runner's wiring with the preference store and the cloud save in memory, a fixed seed, the
// given simulated input and the game's build list.
GameHostOptions HostOptions(engine::IInputBackend* input);

}  // namespace fuzz
