// A fingerprint of the running game: every transform of the loaded scenes, bit for bit, and
// every variable (globals, locals, lists), for checking that a run repeats itself exactly.
#pragma once

#include <cstdint>

namespace engine {
class Engine;
}

uint64_t StateHash(engine::Engine& engine);
