// Shared set-up for drawing tests: one off-screen OpenGL surface for the whole program (the test
// is skipped with the reason when none can be made), frames read back as pixels, and
// comparison with committed golden images.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math/color.h"
#include "engine/render/offscreen_surface.h"

namespace render_test {

struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first
    // (x, y) from the top-left corner, as image viewers count.
    engine::Color32 At(int x, int y) const;
};

class RenderTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 320;
    static constexpr int HEIGHT = 240;

    void SetUp() override;
    void TearDown() override;

    // Steps one frame (which draws it) and reads it back.
    Frame Draw();
    // Fails with the numbers, and leaves the frame and a difference image beside the test's
    // output, when more than `maxBadFraction` of the pixels differ by more than `tolerance` in
    // a channel. BUSDEFENSE_UPDATE_GOLDEN=1 writes the golden image instead.
    void ExpectMatchesGolden(const Frame& frame, const std::string& name, int tolerance = 24,
                             double maxBadFraction = 0.002);

    engine::Engine engine;
    // Where the golden images are, under the source folder.
    std::string goldenFolder = "tests/engine/render/golden";
    static engine::OffscreenSurface* surface;
};

// Asks Mesa's software renderer to draw on the calling thread and to keep no shader cache
// thread: the leak checker of sanitizer builds crashes now and then when it stops the renderer's
// threads at exit. Call before the first context is made.
void KeepDriversOnOneThread();

// Keeps the graphics drivers loaded until the process ends, so that the leak checker can name
// the driver allocations it reports (and the suppressions below match them).
void PinGraphicsDrivers();

// Channels within `tolerance` of the colour (0..255).
::testing::AssertionResult Near(engine::Color32 actual, engine::Color32 expected, int tolerance = 12);

}  // namespace render_test
