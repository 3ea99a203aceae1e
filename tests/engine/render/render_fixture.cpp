// The off-screen surface shared by the drawing tests, read-back and golden comparison.
#include "tests/engine/render/render_fixture.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/quality_settings.h"
#include "engine/render/screen.h"
#include "engine/render/screen_capture.h"

// Mesa's drivers and the desktop libraries SDL loads keep allocations for the life of the
// process; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer calls this hook by name. A "leak:" line drops a report when its text matches a
    // module, function or file name in the allocation's stack, so part of a library name is
    // enough.
    return "leak:libgallium\nleak:libLLVM\nleak:libEGL_mesa\nleak:libglapi\nleak:_dri.so\nleak:libGLX_mesa\n"
           "leak:libdrm\nleak:libexpat\nleak:libdbus\nleak:libX11\nleak:libxcb\n";
}

namespace render_test {

namespace fs = std::filesystem;

// Stays null until the first SetUp that is not skipped. It only borrows the shared surface, so no
// test deletes it.
engine::OffscreenSurface* RenderTest::surface = nullptr;

namespace {

struct SharedSurface {
    // Holds the pointer released from Create; null means there is no context and the tests skip.
    engine::OffscreenSurface* surface = nullptr;
    std::string error;
    // Set before the attempt, so a failed creation is remembered: later tests skip with the same
    // error and do not try again.
    bool tried = false;
};

// Never destroyed, so no driver teardown races the leak checker at exit; it stays reachable.
SharedSurface& Shared() {
    static SharedSurface s;
    if (!s.tried) {
        s.tried = true;
        // The environment must be set before the context is made, because the driver reads it
        // while starting up.
        KeepDriversOnOneThread();
        s.surface = engine::OffscreenSurface::Create(320, 240, s.error).release();
        // Pinning comes after creation because the drivers are loaded by then, and the pinning
        // only finds libraries that are already loaded.
        if (s.surface) PinGraphicsDrivers();
    }
    return s;
}

fs::path SourceDir() {
    // Without the variable the tests must be run from the source folder, or the golden images are
    // not found.
    const char* dir = std::getenv("BUSDEFENSE_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::current_path();
}

}  // namespace

void KeepDriversOnOneThread() {
    // The last argument 0 keeps a value already set in the environment, so a run can still choose
    // its own.
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
}

void PinGraphicsDrivers() {
    // Visits each loaded library and reopens those whose path looks like a graphics driver.
    // RTLD_NOLOAD loads nothing new, RTLD_NODELETE makes the loaded copy stay, and the handle is
    // not needed afterwards.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* path = info->dlpi_name;
            if (path && *path &&
                (std::strstr(path, "/dri/") || std::strstr(path, "mesa") || std::strstr(path, "gallium") ||
                 std::strstr(path, "LLVM") || std::strstr(path, "libGL")))
                dlopen(path, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            // A value other than 0 would end the walk at this library.
            return 0;
        },
        nullptr);
}

engine::Color32 Frame::At(int x, int y) const {
    // Four bytes a pixel, row after row: in a frame 320 wide, (10, 2) starts at byte (2 * 320 +
    // 10) * 4 = 2600. x and y must lie inside the frame, since the vector is indexed without a
    // range check.
    size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void RenderTest::SetUp() {
    SharedSurface& s = Shared();
    // The skip returns from this function only, so a derived SetUp must test IsSkipped() before it
    // builds a scene.
    if (!s.surface) GTEST_SKIP() << "no OpenGL 3.3 off-screen context here, so nothing can be drawn: " << s.error;
    surface = s.surface;
    // The surface is shared by the whole program, so its size is set again for each test, as are
    // the global settings below.
    surface->Resize(WIDTH, HEIGHT);
    engine::RenderSettings::Reset();
    engine::QualitySettings::Reset();
    engine::Graphics::SetSurface(surface);
}

void RenderTest::TearDown() {
    // GoogleTest runs TearDown after a skipped SetUp too, so nothing here relies on a surface
    // having been set.
    engine::Graphics::SetSurface(nullptr);
    engine::RenderSettings::Reset();
    engine::QualitySettings::Reset();
    engine::Screen::Reset();
}

Frame RenderTest::Draw() {
    // Here `engine` is the fixture's member; before `::` only namespaces and types are looked up,
    // so `engine::Graphics` still means the namespace.
    engine.Step(0.02);
    Frame f;
    EXPECT_TRUE(engine::Graphics::ReadPixels(f.rgba, f.width, f.height)) << "nothing was drawn";
    return f;
}

void RenderTest::ExpectMatchesGolden(const Frame& frame, const std::string& name, int tolerance,
                                     double maxBadFraction) {
    fs::path golden = SourceDir() / goldenFolder / (name + ".png");
    std::string error;
    const char* update = std::getenv("BUSDEFENSE_UPDATE_GOLDEN");
    // Just the exact value 1 rewrites the image; the comparison is then left out.
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(engine::ScreenCapture::WritePng(golden, frame.rgba, frame.width, frame.height, error)) << error;
        std::cout << "wrote " << golden << "\n";
        return;
    }
    std::vector<uint8_t> expected;
    int w = 0, h = 0;
    ASSERT_TRUE(engine::ScreenCapture::ReadPng(golden, expected, w, h, error))
        << error << " (run with BUSDEFENSE_UPDATE_GOLDEN=1 to make it)";
    // The loop below uses offsets of the golden image in the frame's bytes, so the sizes must
    // agree first.
    ASSERT_EQ(w, frame.width);
    ASSERT_EQ(h, frame.height);
    size_t bad = 0;
    double total = 0;
    // Filled with 255 so that the alpha bytes, which the loop does not write, are opaque.
    std::vector<uint8_t> diff(expected.size(), 255);
    for (size_t i = 0; i < expected.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            int d = std::abs(static_cast<int>(expected[i + c]) - static_cast<int>(frame.rgba[i + c]));
            worst = std::max(worst, d);
            total += d;
        }
        // A pixel counts once, by its worst channel; a difference equal to the tolerance still
        // passes.
        if (worst > tolerance) ++bad;
        // White means equal, and red deepens four times as fast as the difference: 10 gives a
        // shade of 215, 64 or more gives pure red.
        uint8_t shade = static_cast<uint8_t>(255 - std::min(255, worst * 4));
        diff[i] = 255;
        diff[i + 1] = shade;
        diff[i + 2] = shade;
    }
    size_t pixels = expected.size() / 4;
    // With 320 x 240 = 76800 pixels and the default limit of 0.002, 153 bad pixels pass and 154
    // fail.
    double fraction = static_cast<double>(bad) / static_cast<double>(pixels);
    double mean = total / static_cast<double>(pixels * 3);
    if (std::getenv("BUSDEFENSE_GOLDEN_STATS"))
        std::cout << name << ": " << bad << " of " << pixels << " pixels differ, mean " << mean << "\n";
    if (fraction > maxBadFraction) {
        fs::path out = fs::temp_directory_path() / "busdefense-golden";
        engine::ScreenCapture::WritePng(out / (name + ".actual.png"), frame.rgba, frame.width, frame.height, error);
        engine::ScreenCapture::WritePng(out / (name + ".diff.png"), diff, frame.width, frame.height, error);
        ADD_FAILURE() << name << ": " << bad << " of " << pixels << " pixels differ by more than " << tolerance
                      << " (mean difference " << mean << "); the frame and the difference are in " << out;
    }
}

::testing::AssertionResult Near(engine::Color32 a, engine::Color32 e, int tolerance) {
    auto close = [tolerance](uint8_t x, uint8_t y) {
        return std::abs(static_cast<int>(x) - static_cast<int>(y)) <= tolerance;
    };
    // Alpha is not compared.
    if (close(a.r, e.r) && close(a.g, e.g) && close(a.b, e.b)) return ::testing::AssertionSuccess();
    std::ostringstream s;
    s << "pixel (" << int(a.r) << ", " << int(a.g) << ", " << int(a.b) << ") is not within " << tolerance << " of ("
      << int(e.r) << ", " << int(e.g) << ", " << int(e.b) << ")";
    return ::testing::AssertionFailure() << s.str();
}

}  // namespace render_test
