// The fixture of tests that run an engine: a temporary folder, a fresh engine stepped at a fixed
// frame time, and the random source seeded, so that a test sees the same frames on every run.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    static constexpr double DT = 0.02;
    static constexpr int SEED = 1;

    EngineTest() { engine::Random::InitState(SEED); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(DT);
    }

    // Made before the engine and removed after it, so the engine's files outlive it.
    TempFolder folder;
    engine::Engine engine;
};

}  // namespace testing_support
