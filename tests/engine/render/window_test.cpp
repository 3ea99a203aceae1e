// The window under a real display: when there is none, an X virtual frame buffer is started for
// the test (and stopped after it); without either the test is skipped with the reason.
#include <SDL2/SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/render/camera.h"
#include "engine/render/cursor.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/render/texture_2d.h"
#include "engine/render/window.h"
#include "tests/engine/render/render_fixture.h"

namespace {

using namespace engine;

// An Xvfb of our own, on the first free display number it finds.
class VirtualDisplay {
public:
    // Forks an Xvfb and blocks until it writes the display number it chose into the pipe, ended by
    // a newline. Waiting for that number also means waiting until the server is up. A server that
    // wrote "99" gives ":99" as the display. On false the error is set and no child is left
    // running.
    bool Start(std::string& error) {
        int fds[2];
        if (pipe(fds) != 0) {
            error = "no pipe";
            return false;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            // The server goes with the test, even one that crashes, and keeps off its output.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            int quiet = open("/dev/null", O_RDWR);
            dup2(quiet, 0);
            dup2(quiet, 1);
            dup2(quiet, 2);
            // The pipe's write end stays open across exec, so its number can be handed over as
            // text.
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            // Reached only when exec fails, for example because Xvfb is not installed. _exit skips
            // the exit handlers and stream buffers copied from the test process, and ending the
            // child closes its end of the pipe.
            _exit(127);
        }
        // The parent must drop its own write end, or the read below would never see end of file
        // when the child dies and the test would hang.
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            error = "cannot start Xvfb";
            return false;
        }
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            error = "Xvfb did not start (is it installed?)";
            Stop();
            return false;
        }
        display_ = ":" + number;
        return true;
    }
    // The check on pid_ matters: kill with -1 would signal every process the user may signal.
    // Waiting reaps the child, and resetting pid_ lets the destructor run after an earlier stop.
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    ~VirtualDisplay() { Stop(); }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

class WindowTest : public ::testing::Test {
protected:
    // Keeps the current DISPLAY if a window can be opened on it. Otherwise the variable is changed
    // only once the server runs, so a skipped test leaves the environment untouched and restore_
    // false.
    void SetUp() override {
        render_test::KeepDriversOnOneThread();
        const char* current = std::getenv("DISPLAY");
        if (current && *current && Window::DisplayAvailable()) return;
        std::string error;
        if (!xvfb_.Start(error)) GTEST_SKIP() << "no display to open a window on: " << error;
        setenv("DISPLAY", xvfb_.display().c_str(), 1);
        previous_ = current ? current : "";
        restore_ = true;
    }
    // Runs even after a failed ASSERT, so static pointers to the test's window and input do not
    // reach the next test. The server itself stops later, with the fixture's destructor.
    void TearDown() override {
        Graphics::SetSurface(nullptr);
        Input::SetBackend(nullptr);
        Input::Reset();
        Screen::Reset();
        if (restore_) {
            if (previous_.empty()) unsetenv("DISPLAY");
            else setenv("DISPLAY", previous_.c_str(), 1);
        }
    }
    VirtualDisplay xvfb_;
    std::string previous_;
    bool restore_ = false;
};

TEST_F(WindowTest, DrawsFramesTakesInputAndHearsTheCloseRequest) {
    ASSERT_TRUE(Window::DisplayAvailable());
    WindowSettings settings;
    settings.width = 200;
    settings.height = 150;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(settings, error);
    ASSERT_TRUE(window) << error;
    render_test::PinGraphicsDrivers();
    EXPECT_EQ(window->width(), 200);
    EXPECT_EQ(Screen::width(), 200);

    Engine engine;
    SdlInput input;
    window->AttachInput(&input);
    Input::SetBackend(&input);
    engine.AddPhaseHook(FramePhase::Input, [] { Input::BeginFrame(0.02f); });
    Graphics::SetSurface(window.get());
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 1, 0, 1);

    // A key pressed while the window handles its own events still reaches the input.
    SDL_Event key{};
    // The event goes straight into SDL's queue, so no real keyboard or focus is needed.
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&key);
    EXPECT_TRUE(window->ProcessEvents());
    engine.Step(0.02);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    window->Present();

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(Graphics::ReadPixels(rgba, w, h));
    ASSERT_EQ(w, 200);
    // Centre pixel of the 200 by 150 frame: row 75, column 100, four bytes each, so byte 60400 is
    // red and 60401 green.
    EXPECT_EQ(rgba[(75 * 200 + 100) * 4 + 1], 255);
    EXPECT_EQ(rgba[(75 * 200 + 100) * 4 + 0], 0);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->ProcessEvents());
    EXPECT_TRUE(window->closeRequested());
    // The surface was set as a raw pointer, so it is cleared before the window is destroyed.
    Graphics::SetSurface(nullptr);
}

// The system cursor shows only while no image is drawn in its place and it is neither hidden
// nor locked.
TEST_F(WindowTest, TheSystemCursorGivesWayToTheDrawnImage) {
    WindowSettings settings;
    settings.width = 64;
    settings.height = 64;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(settings, error);
    ASSERT_TRUE(window) << error;
    render_test::PinGraphicsDrivers();
    Texture2D image(8, 8);
    Cursor::Reset();
    // Presents first, so that the last cursor change has been applied, and then asks SDL without
    // changing the state.
    auto shown = [&] {
        window->Present();
        return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
    };
    EXPECT_TRUE(shown());
    Cursor::SetCursor(&image, {0, 0});
    EXPECT_FALSE(shown()) << "the image is drawn instead";
    Cursor::SetCursor(nullptr, {0, 0});
    EXPECT_TRUE(shown());
    Cursor::SetVisible(false);
    EXPECT_FALSE(shown());
    Cursor::SetVisible(true);
    Cursor::SetLockState(CursorLockMode::Locked);
    EXPECT_FALSE(shown());
    // The image is already gone and visibility is back on, so the lock is what this has to undo.
    Cursor::Reset();
    EXPECT_TRUE(shown());
}

}  // namespace
