// What the camera tests share: a camera with a controller on the camera hook, motors of any
// type, a player, and simulated input read once per frame.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math/vector3.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/simulated_input.h"
#include "engine/render/camera.h"
#include "engine/render/cursor.h"
#include "engine/render/screen.h"
#include "framework/camera/camera_controller.h"
#include "framework/camera/camera_motor.h"
#include "framework/core/hooks.h"
#include "tests/framework/catalogue/catalogue_fixtures.h"

namespace camera_fixtures {

class CameraTest : public catalogue_fixtures::CatalogueActionsTest {
protected:
    CameraTest() {
        engine::Cursor::Reset();
        engine::Screen::Reset();
        engine::Input::Reset();
        engine::Input::SetBackend(&input);
        engine.AddPhaseHook(engine::FramePhase::Input, [] { engine::Input::BeginFrame(engine::Time::unscaledDeltaTime()); });
    }
    ~CameraTest() override {
        engine::Input::Reset();
        engine::Cursor::Reset();
    }

    void Frames(int count = 1, double dt = 0.02) {
        for (int i = 0; i < count; ++i) engine.Step(dt);
    }

    // A camera at `at` looking along +Z, hooked, with a controller whose motor is `motor`.
    Orvane::Camera::CameraController* MakeCamera(engine::Vector3 at = {}, Orvane::Camera::CameraMotor* motor = nullptr) {
        auto* go = engine::GameObject::Create("Main Camera");
        go->transform()->SetPosition(at);
        go->AddComponent<engine::Camera>();
        go->AddComponent<Orvane::Core::HookCamera>();
        auto* controller = go->AddComponent<Orvane::Camera::CameraController>();
        controller->currentCameraMotor = engine::Ref<Orvane::Camera::CameraMotor>(motor);
        return controller;
    }

    // A motor of type T at `at`, its object turned by the Euler angles `euler`.
    template <class T> T* MakeMotor(engine::Vector3 at = {}, const std::string& name = "Motor", bool main = false,
                                    engine::Vector3 euler = {}) {
        auto* go = engine::GameObject::Create(name);
        go->SetActive(false);  // the fields are set before the motor wakes
        go->transform()->SetPosition(at);
        go->transform()->SetRotation(engine::Quaternion::Euler(euler));
        T* type = go->AddComponent<T>();
        go->AddComponent<Orvane::Camera::CameraMotor>()->isMainCameraMotor = main;
        go->SetActive(true);
        return type;
    }
    static Orvane::Camera::CameraMotor* MotorOf(Orvane::Camera::ICameraMotorType* type) {
        return type->GetComponent<Orvane::Camera::CameraMotor>();
    }

    // A bare object standing for the player (the player hook on it).
    engine::GameObject* MakePlayerObject(engine::Vector3 at = {}) {
        auto* go = engine::GameObject::Create("Player");
        go->transform()->SetPosition(at);
        go->AddComponent<Orvane::Core::HookPlayer>();
        return go;
    }

    static void ExpectNear(engine::Vector3 a, engine::Vector3 b, float tolerance = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }

    engine::SimulatedInput input;
};

}  // namespace camera_fixtures
