// The event-system service: replacing authored event systems, hooking the camera after scene
// loads (and doing nothing without one), what the pointer is over, and canvases that follow
// the general render mode.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/physics_raycaster.h"
#include "engine/ui/standalone_input_module.h"
#include "framework/catalogue/event_system/canvas_render_mode.h"
#include "framework/catalogue/event_system/event_system_manager.h"
#include "framework/core/databases.h"
#include "framework/core/hooks.h"
#include "framework/core/trigger.h"
#include "tests/framework/catalogue/event_system/pointer_fixture.h"

using namespace Orvane::Core;
using engine::GameObject;

namespace {

// Checks how the event-system service takes over from authored event systems, finds a camera in
// each loaded scene, answers what lies under the pointer and steers canvas modes. The tests bring
// the service up with Instance or through a component that needs it, then change the scene, the
// pointer or the general settings and read the outcome. Input, screen and camera helpers come from
// the pointer fixture.
class EventSystemManagerTest : public event_system_test::PointerTest {};

TEST_F(EventSystemManagerTest, AuthoredEventSystemsAreReplacedByTheServicesOwn) {
    // Held as Ref rather than raw pointers, because the components are tested again after their
    // destruction, when a Ref reads as false.
    std::vector<engine::Ref<engine::Component>> authored;
    for (const char* name : {"EventSystem A", "EventSystem B"}) {
        GameObject* go = GameObject::Create(name);
        authored.emplace_back(go->AddComponent<engine::EventSystem>());
        authored.emplace_back(go->AddComponent<engine::StandaloneInputModule>());
    }
    // Proves that the first authored system was in charge, so the later change of current() is the
    // service's doing.
    ASSERT_EQ(engine::EventSystem::current(), authored[0].Get());

    EventSystemManager* service = EventSystemManager::Instance();
    ASSERT_NE(service, nullptr);
    auto* own = service->GetComponent<engine::EventSystem>();
    ASSERT_NE(own, nullptr);
    // Checked before any Step: the change of current system is immediate, while the destruction is
    // only checked after the frame.
    EXPECT_EQ(engine::EventSystem::current(), own) << "the authored ones stop at once";
    EXPECT_EQ(service->inputModule.Get(), service->GetComponent<OrvaneStandaloneInputModule>());
    Step();
    for (const auto& component : authored) EXPECT_FALSE(component) << "destroyed at the end of the frame";
    EXPECT_EQ(engine::FindObjectsOfType<engine::EventSystem>().size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<engine::StandaloneInputModule>().size(), 1u);
    EXPECT_EQ(EventSystemManager::Instance(), service);
}

TEST_F(EventSystemManagerTest, ATriggerWakesTheServiceWithoutAWord) {
    // The trigger alone has to bring the service up, so the test asks Existing() and leaves
    // Instance() alone. An empty log rules out even information messages.
    GameObject::Create("T")->AddComponent<Trigger>();
    EXPECT_NE(EventSystemManager::Existing(), nullptr);
    Step(3);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(EventSystemManagerTest, SceneLoadsHookTheCameraAndGiveItARaycaster) {
    // The service has to be there before the first load, since it is what reacts to loaded scenes.
    EventSystemManager::Instance();
    struct Case {
        const char* scene;
        std::function<void(engine::Scene&)> build;
        const char* hooked;  // "" when nothing may be hooked
    };
    // Creates the object inside the scene being built, and sets the tag before the camera is
    // added.
    auto camera = [](engine::Scene& s, const char* name, bool tagged) {
        GameObject* go = GameObject::CreateIn(&s, name);
        if (tagged) go->SetTag(engine::Camera::MAIN_CAMERA_TAG);
        go->AddComponent<engine::Camera>();
        return go;
    };
    // In the tagged case the untagged Side comes first, so picking by creation order would hook
    // the wrong camera. The untagged case shows that a lone camera needs no tag, and the last one
    // that an existing raycaster is not doubled.
    const std::vector<Case> cases = {
        {"EsmNoCamera", [](engine::Scene& s) { GameObject::CreateIn(&s, "Ground"); }, ""},
        {"EsmTagged",
         [&](engine::Scene& s) {
             camera(s, "Side", false);
             camera(s, "Main", true);
         },
         "Main"},
        {"EsmUntagged", [&](engine::Scene& s) { camera(s, "Only", false); }, "Only"},
        {"EsmHasRaycaster",
         [&](engine::Scene& s) { camera(s, "Main", true)->AddComponent<engine::PhysicsRaycaster>(); }, "Main"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        engine::SceneManager::RegisterScene(c.scene, c.build);
        ASSERT_TRUE(engine.LoadSceneNow(c.scene));
        HookCamera* hook = HookCamera::Instance();
        EXPECT_EQ(hook ? hook->gameObject()->name : std::string(), c.hooked);
        std::vector<engine::PhysicsRaycaster*> raycasters = engine::FindObjectsOfType<engine::PhysicsRaycaster>();
        // The first character tells an empty expected name from a real one.
        if (*c.hooked) {
            // Exactly one raycaster in total also means that none from the previous case's scene
            // is left.
            ASSERT_EQ(raycasters.size(), 1u);
            EXPECT_EQ(raycasters[0]->gameObject(), hook->gameObject());
        } else {
            EXPECT_TRUE(raycasters.empty());
        }
        EXPECT_EQ(log.Count(engine::LogType::Error) + log.Count(engine::LogType::Exception), 0);
        Step();
    }
}

TEST_F(EventSystemManagerTest, WhatThePointerIsOver) {
    MakeCamera();
    engine::Canvas* canvas = MakeCanvas();
    GameObject* button = MakeElement("Button", canvas);
    // Moves the button 300 up from the canvas centre, to (960, 840) on the 1920x1080 screen. With
    // a height of 80 it spans 800 to 880 and leaves the box at CENTRE uncovered.
    button->GetComponent<engine::RectTransform>()->anchoredPosition = {0, 300};
    GameObject* box = MakeBox("Box", {0, 0, 0});
    EventSystemManager* service = EventSystemManager::Instance();
    struct Case {
        engine::Vector2 at;
        GameObject* over;
        bool overUI;
    };
    // Both answers are needed: over the box an object is found, yet the pointer is not over UI.
    for (const Case& c : std::vector<Case>{{{960, 840}, button, true}, {CENTRE, box, false}, {AWAY, nullptr, false}}) {
        SCOPED_TRACE(c.over ? c.over->name : "nothing");
        MoveTo(c.at);
        EXPECT_EQ(service->GetPointerGameObject(), c.over);
        EXPECT_EQ(service->IsPointerOverUI(), c.overUI);
    }
    EXPECT_EQ(service->GetPointerGameObject(7), nullptr) << "a pointer the module never saw";
    EXPECT_FALSE(service->IsPointerOverUI(7));
}

TEST_F(EventSystemManagerTest, CanvasesFollowTheGeneralRenderMode) {
    using Mode = DatabaseGeneral::GENERAL_SCREEN_SPACE;
    GameObject* cameraObject = MakeCamera();
    auto* camera = cameraObject->GetComponent<engine::Camera>();
    DatabaseGeneral* settings = DatabaseGeneral::Load();
    ASSERT_NE(settings, nullptr);
    // The settings are shared beyond this test, so the authored mode is kept here and put back at
    // the end.
    const Mode authored = settings->generalRenderMode;
    struct Case {
        Mode mode;
        engine::RenderMode expected;
        bool withCamera;
    };
    for (const Case& c : std::vector<Case>{{Mode::ScreenSpaceOverlay, engine::RenderMode::ScreenSpaceOverlay, false},
                                           {Mode::ScreenSpaceCamera, engine::RenderMode::ScreenSpaceCamera, true},
                                           {Mode::WorldSpaceCamera, engine::RenderMode::WorldSpace, true}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The mode is set before CanvasRenderMode is added, and the canvas is checked with no
        // frame in between, so adding the component is what applies it.
        settings->generalRenderMode = c.mode;
        engine::Canvas* canvas = MakeCanvas();
        canvas->gameObject()->AddComponent<CanvasRenderMode>();
        EXPECT_EQ(canvas->renderMode, c.expected);
        // An overlay canvas is expected to have no camera, although a main camera exists.
        EXPECT_EQ(canvas->worldCamera.Get(), c.withCamera ? camera : nullptr);
        engine::Object::DestroyImmediate(canvas->gameObject());
    }

    // The hooked camera wins over the main one.
    GameObject* hooked = MakeCamera("Hooked", false);
    // This camera is untagged and the tagged one still exists, so only the HookCamera component
    // can make the canvas choose it.
    hooked->AddComponent<HookCamera>();
    settings->generalRenderMode = Mode::ScreenSpaceCamera;
    engine::Canvas* canvas = MakeCanvas();
    canvas->gameObject()->AddComponent<CanvasRenderMode>();
    EXPECT_EQ(canvas->worldCamera.Get(), hooked->GetComponent<engine::Camera>());
    settings->generalRenderMode = authored;
}

}  // namespace
