// Drawn frames of the input pieces: the default touch stick mid-drag, with a cursor image
// drawn at the mouse over everything, compared with a golden image; and the cursor drawn only
// where its image lies, and not at all once hidden or locked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/simulated_input.h"
#include "engine/render/camera.h"
#include "engine/render/cursor.h"
#include "engine/render/texture_2d.h"
#include "engine/serialization/asset_registry.h"
#include "framework/input/touch_stick_manager.h"
#include "tests/engine/render/render_fixture.h"

namespace {

using namespace engine;
using render_test::Frame;

class InputGoldenTest : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        goldenFolder = "tests/framework/input/golden";
        Input::Reset();
        Input::SetBackend(&input);
        engine.AddPhaseHook(FramePhase::Input, [] { Input::BeginFrame(Time::unscaledDeltaTime()); });
        Cursor::Reset();
        GameObject* cam = GameObject::Create("Camera");
        auto* c = cam->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = Color(0.16f, 0.2f, 0.26f, 1);
        std::string error;
        cursorImage = dynamic_cast<Texture2D*>(
            AssetRegistry::Load("Resources/Orvane/Input/cursor_hand.png", Texture2D::StaticType(), error));
        ASSERT_NE(cursorImage, nullptr) << error;
    }
    void TearDown() override {
        Cursor::Reset();
        Input::SetBackend(nullptr);
        Input::Reset();
        RenderTest::TearDown();
    }

    SimulatedInput input;
    Texture2D* cursorImage = nullptr;
};

TEST_F(InputGoldenTest, TheStickMidDragAndTheCursorImage) {
    Orvane::Core::TouchStick* stick = Orvane::Core::TouchStickManager::Instance()->touchStick.Get();
    ASSERT_NE(stick, nullptr);
    Draw();
    // The template is laid out for 1920x1080: here it is a sixth of that size, its area 53
    // pixels wide from (13, 13). The finger goes down in the middle and drags up and right.
    Input::simulateMouseWithTouches = false;
    input.BeginTouch(0, {40, 40});
    Draw();
    input.MoveTouch(0, {75, 62});
    input.SetMousePosition({200, 150});
    Cursor::SetCursor(cursorImage, {0, 0});
    Frame frame = Draw();
    EXPECT_GT(stick->GetDirection().x, 0.5f);
    EXPECT_GT(stick->GetDirection().y, 0.5f);
    ExpectMatchesGolden(frame, "touch_stick_drag_cursor");

    // The cursor changes exactly the pixels of its image, whose tip is at the mouse.
    Cursor::SetVisible(false);
    Frame hidden = Draw();
    ASSERT_EQ(hidden.rgba.size(), frame.rgba.size());
    int minX = frame.width, minY = frame.height, maxX = -1, maxY = -1;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            Color32 a = frame.At(x, y), b = hidden.At(x, y);
            if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    ASSERT_GE(maxX, 0) << "the cursor was drawn";
    const int top = frame.height - 150;  // the mouse, counted from the top
    EXPECT_GE(minX, 200);
    EXPECT_LT(maxX, 200 + cursorImage->width());
    EXPECT_GE(minY, top);
    EXPECT_LT(maxY, top + cursorImage->height());
    EXPECT_LE(minX, 201) << "the tip is on the mouse";
    EXPECT_LE(minY, top + 1);

    Cursor::SetVisible(true);
    Cursor::SetLockState(CursorLockMode::Locked);
    Frame locked = Draw();
    EXPECT_EQ(locked.rgba, hidden.rgba) << "a locked cursor is not drawn";
    input.EndTouch(0);
    Input::simulateMouseWithTouches = true;
}

}  // namespace
