// Set-up for the event-system tests: simulated input on a 1920x1080 screen, a main camera at
// (0, 0, -10) looking at the origin, world boxes, a UI canvas, pointer gestures, and global
// variables for the igniters' stores.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/simulated_input.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/serialization/asset_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/variables/database_variables.h"
#include "tests/framework/core/core_fixtures.h"

namespace event_system_test {

// Replaces real input with a simulated device and builds the cameras, boxes and UI elements that
// the pointer tests aim at. A test places objects, sets pointer or key state through the gesture
// helpers, and steps the engine; a hook in the input phase passes that state on at the start of
// input handling in each frame. Screen, input, time scale and the asset registry are process-wide,
// so the destructor puts them back.
class PointerTest : public fixtures::RuntimeTest {
protected:
    static constexpr const char* DATABASE_KEY = "Resources/Orvane/Databases/DatabaseVariables.asset.json";
    static constexpr double DT = 0.02;
    // On a box at the origin, and on nothing.
    inline static const engine::Vector2 CENTRE{960, 540};
    // Away from the centred element, which covers x 810 to 1110 and y 500 to 580.
    inline static const engine::Vector2 AWAY{100, 100};

    // The simulated device is attached after the reset. The pointer starts on nothing, so no
    // object is hovered before a test moves it.
    PointerTest() {
        engine::Screen::Reset();
        engine::Input::Reset();
        engine::Input::SetBackend(&input);
        // Input frames take unscaled time, so they keep their length when a test sets the time
        // scale to 0.
        engine.AddPhaseHook(engine::FramePhase::Input,
                            [] { engine::Input::BeginFrame(engine::Time::unscaledDeltaTime()); });
        input.SetMousePosition(AWAY);
        database = engine::MakeObject<Orvane::Variables::DatabaseVariables>();
        // Puts an empty database under this key, so that a test sees only the globals it adds
        // itself.
        engine::AssetRegistry::Register(DATABASE_KEY, database);
    }
    ~PointerTest() override {
        // The backend is a member of this fixture, so the static input system has to let go of it
        // before it is destroyed.
        engine::Input::SetBackend(nullptr);
        engine::Input::Reset();
        engine::Screen::Reset();
        engine::Time::SetTimeScale(1);
        engine::AssetRegistry::ClearCache();
    }

    // Appends without looking for an existing entry of that name, so a test should add each name
    // once.
    void AddGlobal(const std::string& name, Orvane::Variables::DataType type, const engine::Value& value) {
        Orvane::Variables::SOVariable entry;
        entry.variable = Orvane::Variables::Variable(name, type, value, false);
        database->variables.references.push_back(std::move(entry));
    }

    // Untagged cameras let a test tell the main camera from others.
    engine::GameObject* MakeCamera(const char* name = "Camera", bool tagged = true) {
        engine::GameObject* go = engine::GameObject::Create(name);
        if (tagged) go->SetTag(engine::Camera::MAIN_CAMERA_TAG);
        go->transform()->SetPosition({0, 0, -10});
        go->AddComponent<engine::Camera>();
        return go;
    }

    // A unit box, inactive when `dormant` so that a trigger and igniters can be set up on it.
    engine::GameObject* MakeBox(const char* name, engine::Vector3 position, bool dormant = false) {
        engine::GameObject* go = engine::GameObject::Create(name);
        // Switched off before the collider is added, so nothing on the object runs until the test
        // activates it.
        if (dormant) go->SetActive(false);
        go->transform()->SetPosition(position);
        go->AddComponent<engine::BoxCollider>();
        return go;
    }

    // The raycaster is what lets the pointer find elements on this canvas.
    engine::Canvas* MakeCanvas() {
        engine::GameObject* go = engine::GameObject::Create("Canvas");
        engine::RequireRectTransform(go);
        auto* canvas = go->AddComponent<engine::Canvas>();
        go->AddComponent<engine::GraphicRaycaster>();
        return canvas;
    }

    // A centred element of the canvas, 300x80, with a raycast-target image.
    engine::GameObject* MakeElement(const char* name, engine::Canvas* canvas, bool dormant = false) {
        engine::GameObject* go = engine::GameObject::Create(name);
        if (dormant) go->SetActive(false);
        go->transform()->SetParent(canvas->transform(), false);
        engine::RectTransform* rt = engine::RequireRectTransform(go);
        // With both anchors at the centre, sizeDelta is the element's actual size and
        // anchoredPosition its offset from the canvas centre.
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        rt->sizeDelta = {300, 80};
        go->AddComponent<engine::Image>();
        return go;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(DT);
    }
    // The new position counts only once a frame has run, hence the Step.
    void MoveTo(engine::Vector2 p) {
        input.SetMousePosition(p);
        Step();
    }
    // Down on one frame, up on the next, as the input scripts click.
    void Click(engine::Vector2 p, int button = 0) {
        input.SetMousePosition(p);
        input.SetMouseButton(button, true);
        Step();
        input.SetMouseButton(button, false);
        Step();
    }
    // Holds for frames x 0.02 s, so 30 frames make 0.6 s, then runs one more frame in which the
    // release is seen.
    void HoldButton(engine::Vector2 p, int button, int frames) {
        input.SetMousePosition(p);
        input.SetMouseButton(button, true);
        Step(frames);
        input.SetMouseButton(button, false);
        Step();
    }
    // Leaves the pointer where it is, so hovering has to be arranged beforehand.
    void HoldKey(engine::KeyCode key, int frames) {
        input.SetKey(key, true);
        Step(frames);
        input.SetKey(key, false);
        Step();
    }

    engine::SimulatedInput input;
    engine::ObjectPtr<Orvane::Variables::DatabaseVariables> database;
};

}  // namespace event_system_test
