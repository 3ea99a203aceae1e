// The first-person camera: at the player's head, turned by orbit input with smoothing, with a
// head bob while running, and the player's own model hidden or held still while it is active.
#pragma once

#include <vector>

#include "engine/core/math/rect.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "framework/camera/camera_motor.h"
#include "framework/camera/orbit_input.h"
#include "framework/characters/character.h"
#include "framework/variables/properties.h"

namespace engine {
class Renderer;
}

namespace Orvane::Characters {
class CharacterAnimator;
}

namespace Orvane::Camera {

class CameraMotorTypeFirstPerson : public ICameraMotorType {
    ENGINE_OBJECT(CameraMotorTypeFirstPerson, ICameraMotorType)
public:
    enum class RotateInput { MouseMove = 0, HoldLeftMouse = 1, HoldRightMouse = 2, HoldMiddleMouse = 3 };
    enum class ModelManipulator { None = 0, Hide3DModel = 1, StiffSpineAnimation = 2 };

    static constexpr const char* NAME = "First Person Camera";
    static constexpr const char* INPUT_MOUSE_X = OrbitInputReader::INPUT_MOUSE_X;
    static constexpr const char* INPUT_MOUSE_Y = OrbitInputReader::INPUT_MOUSE_Y;
    static constexpr const char* INPUT_MOUSE_W = OrbitInputReader::INPUT_MOUSE_W;
    static constexpr engine::Rect MOBILE_RECT = OrbitInputReader::MOBILE_RECT;
    static constexpr float HEADBOB_SMOOTH = 0.1f;

    engine::Vector3 positionOffset{0, 2, 0};
    float rotationX = 0, rotationY = 0;              // current yaw and pitch
    float targetRotationX = 0, targetRotationY = 0;  // wanted yaw and pitch
    float rotationXVelocity = 0, rotationYVelocity = 0;
    // The player hook's character when left unset.
    engine::Ref<Characters::PlayerCharacter> player;
    bool cursorLock = false;
    RotateInput rotateInput = RotateInput::MouseMove;
    Variables::Vector2Property sensitivity{engine::Vector2(2, 2)};
    float maxPitch = 120;
    float smoothRotation = 0.1f;
    float headbobPeriod = 0.25f;
    engine::Vector3 headbobAmount{0.1f, 0.05f, 0.01f};
    float headbobLerpAmount = 0;
    float headbobLerpVelocity = 0;
    ModelManipulator modelManipulator = ModelManipulator::Hide3DModel;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("positionOffset", positionOffset);
        v("player", player);
        v("rotateInput", rotateInput);
        v("sensitivity", sensitivity);
        v("maxPitch", maxPitch);
        v("smoothRotation", smoothRotation);
        v("headbobPeriod", headbobPeriod);
        v("headbobAmount", headbobAmount);
        v("modelManipulator", modelManipulator);
    }

    void AddRotation(float pitch, float yaw) {
        targetRotationX += pitch;
        targetRotationY += yaw;
    }

    void EnableMotor() override;
    void DisableMotor() override;
    void UpdateMotor() override;
    engine::Vector3 GetPosition(CameraController* camera) override;
    engine::Vector3 GetDirection(CameraController* camera) override;
    bool UseSmoothPosition() override { return false; }
    bool UseSmoothRotation() override { return false; }
    void OnDestroy() override;

    // The bob in the player's space this frame (zero without a player or a period).
    engine::Vector3 HeadBob();
    bool motorEnabled() const { return enabled_; }

private:
    Characters::PlayerCharacter* Player();
    void ApplyModelManipulator(bool firstPerson);

    bool enabled_ = false;
    int lockOnEnable_ = 0;  // the pointer's lock mode when the view began
    // What the view changed, to undo when it ends: the animator whose model was hidden or whose
    // body was held stiff, or the renderers turned off for a character without an animated model.
    engine::Ref<Characters::CharacterAnimator> hiddenModel_;
    engine::Ref<Characters::CharacterAnimator> stiffened_;
    std::vector<engine::Ref<engine::Renderer>> hidden_;
};

}  // namespace Orvane::Camera
