// Scripted steps on the game camera: switch motors, shake, smoothing and culling, turn the
// orbiting or first-person view, and reconfigure a motor of a given type. The camera is the
// camera hook's; a missing hook, controller or motor makes each of them do nothing.
#pragma once

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/camera/camera_motor.h"
#include "framework/camera/camera_motor_first_person.h"
#include "framework/camera/camera_shake.h"
#include "framework/catalogue/target_direction.h"
#include "framework/catalogue/target_game_object.h"
#include "framework/catalogue/target_position.h"
#include "framework/core/iaction.h"
#include "framework/variables/properties.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Camera {

// Declares the steps a designer can put in an action list to drive the camera, each a set of
// reflected settings plus the method that applies them. Two bases hold what is shared: one finds
// the motor to configure, the other builds a shake from common noise settings. The remaining steps
// stand alone because they act on the controller or camera, or choose their motor in another way.
// A step reads its settings when it runs, so editing them later does not touch a motor already
// configured.
class CameraController;

// The controller on the camera hook's object, or none.
CameraController* HookedController();

// The base of the actions that act on one motor: the main motor or the referenced one.
class IActionCameraMotor : public Core::IAction {
    ENGINE_OBJECT(IActionCameraMotor, Core::IAction)
public:
    using Core::IAction::InstantExecute;

    bool mainCameraMotor = false;
    // Read only while mainCameraMotor is false.
    engine::Ref<CameraMotor> cameraMotor;

    // Passes each field to the visitor with its name, base fields first. A derived class must call
    // its base, or the base's settings are left out; a new field needs a line here to be seen at
    // all.
    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("mainCameraMotor", mainCameraMotor);
        v("cameraMotor", cameraMotor);
    }

    // Worked out on each call, so a change of main motor is noticed. Can be null.
    CameraMotor* Motor() const { return mainCameraMotor ? CameraMotor::MAIN_MOTOR() : cameraMotor.Get(); }
    // The motor's type when it is exactly of class T (a subclass is another type), else none.
    template <class T> T* MotorTypeExactly() const;

protected:
    // Protected, so that only the concrete steps can be created.
    IActionCameraMotor() = default;
};

class ActionCameraChange : public Core::IAction {
    // Not built on IActionCameraMotor, since its motor can also come from a variable, which
    // depends on the invoker.
    ENGINE_OBJECT(ActionCameraChange, Core::IAction)
public:
    using Core::IAction::InstantExecute;
    // The numbers are written out so that a new entry does not shift the existing ones.
    enum class CameraMotorFrom { CameraMotor = 0, Variable = 1 };

    bool mainCameraMotor = false;
    // Has no effect while mainCameraMotor is set.
    CameraMotorFrom from = CameraMotorFrom::CameraMotor;
    engine::Ref<CameraMotor> cameraMotor;
    Variables::VariableProperty variable{Variables::VariableProperty::GetVarType::GlobalVariable};
    float transitionTime = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("mainCameraMotor", mainCameraMotor);
        v("from", from);
        v("cameraMotor", cameraMotor);
        v("variable", variable);
        v("transitionTime", transitionTime);
    }

    // The motor named by the fields for this invoker; none when a variable holds no motor's object.
    CameraMotor* ResolveMotor(engine::GameObject* invoker) const;
    // Returns true even when no motor or controller was found.
    bool InstantExecute(engine::GameObject* target, const Core::ActionArray& actions, int index) override;
};

class ActionCameraCullingMask : public Core::IAction {
    ENGINE_OBJECT(ActionCameraCullingMask, Core::IAction)
public:
    using Core::IAction::InstantExecute;
    // -1 has every bit set, so the default shows all layers.
    int cullingMask = -1;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("cullingMask", cullingMask);
    }
    bool InstantExecute(engine::GameObject* target, const Core::ActionArray& actions, int index) override;
};

class ActionCameraDamping : public Core::IAction {
    ENGINE_OBJECT(ActionCameraDamping, Core::IAction)
public:
    using Core::IAction::InstantExecute;
    // Becomes the controller's positionDuration, as dampingRotation becomes its rotationDuration;
    // both are always written together.
    float dampingTranslation = 0.1f;
    float dampingRotation = 0.1f;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("dampingTranslation", dampingTranslation);
        v("dampingRotation", dampingRotation);
    }
    bool InstantExecute(engine::GameObject* target, const Core::ActionArray& actions, int index) override;
};

class ActionCameraRotate : public Core::IAction {
    ENGINE_OBJECT(ActionCameraRotate, Core::IAction)
public:
    using Core::IAction::InstantExecute;
    // On by default, unlike the main motor flag of the other steps, so an untouched step turns the
    // main view.
    bool mainCamera = true;
    engine::Ref<CameraMotor> cameraMotor;
    // Amounts to add, not angles to reach. Each is evaluated for the invoker when the step runs,
    // and an untouched step adds 10 to the pitch target every time.
    Variables::NumberProperty pitch{10.0f};
    Variables::NumberProperty yaw{0.0f};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("mainCamera", mainCamera);
        v("cameraMotor", cameraMotor);
        v("pitch", pitch);
        v("yaw", yaw);
    }
    bool InstantExecute(engine::GameObject* target, const Core::ActionArray& actions, int index) override;
};

// What the two shake actions share: the shake's noise, its channels and its optional origin.
class IActionCameraShake : public Core::IAction {
    ENGINE_OBJECT(IActionCameraShake, Core::IAction)
public:
    using Core::IAction::InstantExecute;

    float roughness = 10;
    float magnitude = 0.5f;
    bool shakePosition = true;
    bool shakeRotation = true;
    // While this is off, `origin` is ignored and the shake is made without one.
    bool setOrigin = false;
    Core::TargetGameObject origin{Core::TargetGameObject::Target::Camera};
    float radius = 10;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("roughness", roughness);
        v("magnitude", magnitude);
        v("shakePosition", shakePosition);
        v("shakeRotation", shakeRotation);
        v("setOrigin", setOrigin);
        v("origin", origin);
        v("radius", radius);
    }

    // The duration is a parameter because the two kinds differ: a burst passes its own field, a
    // sustained shake passes 0.
    CameraShake MakeShake(float duration, engine::GameObject* invoker) const;

protected:
    // Protected, as this base has settings but no step of its own.
    IActionCameraShake() = default;
};

class ActionCameraShakeBurst : public IActionCameraShake {
    ENGINE_OBJECT(ActionCameraShakeBurst, IActionCameraShake)
public:
    // Given to the shake when it is made, so a later edit affects only the next burst.
    float duration = 1;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("duration", duration);
    }
    bool InstantExecute(engine::GameObject* target, const Core::ActionArray& actions, int index) override;
};

class ActionCameraShakeSustain : public IActionCameraShake {
    ENGINE_OBJECT(ActionCameraShakeSustain, IActionCameraShake)
public:
    // One class does both jobs, so a list normally holds two of these steps: one to start the
    // shake and one to stop it.
    enum class Type { StartShake = 0, StopShake = 1 };

    Type type = Type::StartShake;
    // Used only by StopShake; starting ignores it.
    float fadeTime = 3;

    // Gentler defaults than a burst, for a shake that goes on. They are assigned in the body
    // because a constructor cannot initialise its base's members in its own initialiser list.
    ActionCameraShakeSustain() {
        roughness = 5;
        magnitude = 0.2f;
    }

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("type", type);
        v("fadeTime", fadeTime);
    }
    bool InstantExecute(engine::GameObject* target, const Core::ActionArray& actions, int index) override;
};

// The motor configurers hand their selectors to the motor, which resolves them every frame
// against its own object (so Invoker there is the motor).
class ActionFixedCamera : public IActionCameraMotor {
    ENGINE_OBJECT(ActionFixedCamera, IActionCameraMotor)
public:
    // Replaces the motor's own direction whenever the step runs on a fixed motor, even if left at
    // this default.
    Core::TargetDirection lookAt{Core::TargetDirection::Target::CurrentDirection};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("lookAt", lookAt);
    }
    bool InstantExecute(engine::GameObject* target, const Core::ActionArray& actions, int index) override;
};

class ActionFollowCamera : public IActionCameraMotor {
    ENGINE_OBJECT(ActionFollowCamera, IActionCameraMotor)
public:
    // Left at Invoker, this means the motor's own object once the motor resolves it, not the
    // object that ran the step.
    Core::TargetGameObject anchor{Core::TargetGameObject::Target::Invoker};
    Core::TargetDirection lookAt{Core::TargetDirection::Target::Player};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("anchor", anchor);
        v("lookAt", lookAt);
    }
    bool InstantExecute(engine::GameObject* target, const Core::ActionArray& actions, int index) override;
};

class ActionRailwayCamera : public IActionCameraMotor {
    ENGINE_OBJECT(ActionRailwayCamera, IActionCameraMotor)
public:
    // The default is again the motor's own object, so the point to follow along the rail usually
    // has to be chosen.
    Core::TargetPosition target{Core::TargetPosition::Target::Invoker};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
    }
    bool InstantExecute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
};

class ActionTargetCamera : public IActionCameraMotor {
    ENGINE_OBJECT(ActionTargetCamera, IActionCameraMotor)
public:
    // Has no "leave as is" setting: running the step writes this and the three fields below over
    // the motor's values.
    float anchorDistance = 3;
    float horizontalOffset = 0.5f;
    Core::TargetGameObject anchor{Core::TargetGameObject::Target::Player};
    Core::TargetPosition target{Core::TargetPosition::Target::Invoker};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("anchorDistance", anchorDistance);
        v("horizontalOffset", horizontalOffset);
        v("anchor", anchor);
        v("target", target);
    }
    bool InstantExecute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
};

class ActionFPSCamera : public IActionCameraMotor {
    ENGINE_OBJECT(ActionFPSCamera, IActionCameraMotor)
public:
    engine::Vector3 positionOffset{0, 2, 0};
    // Goes to the motor as headbobPeriod, and `amount` as headbobAmount.
    float period = 0.5f;
    engine::Vector3 amount{0.05f, 0.05f, 0.01f};
    // Uses the motor type's own enum, so the choice is assigned straight across without
    // conversion.
    CameraMotorTypeFirstPerson::ModelManipulator modelManipulator =
        CameraMotorTypeFirstPerson::ModelManipulator::StiffSpineAnimation;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("positionOffset", positionOffset);
        v("period", period);
        v("amount", amount);
        v("modelManipulator", modelManipulator);
    }
    bool InstantExecute(engine::GameObject* target, const Core::ActionArray& actions, int index) override;
};

class ActionAdventureCamera : public IActionCameraMotor {
    ENGINE_OBJECT(ActionAdventureCamera, IActionCameraMotor)
public:
    using Core::IAction::Execute;

    // These three are applied on every run, whatever the change flags say; one left off switches
    // that feature off on the motor.
    bool allowOrbitInput = true;
    bool allowZoom = true;
    bool avoidWallClip = true;
    // Each flag guards its own offset. With both off, the step ends in InstantExecute and
    // `duration` and the two offsets go unused.
    bool changeTargetOffset = false;
    bool changePivotOffset = false;
    float duration = 0.2f;
    // The offset to end at, not an amount to add: from (0, 1, 0) to (0, 2, 0), the halfway value
    // is (0, 1.5, 0).
    engine::Vector3 targetOffset;
    engine::Vector3 pivotOffset;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("allowOrbitInput", allowOrbitInput);
        v("allowZoom", allowZoom);
        v("avoidWallClip", avoidWallClip);
        v("changeTargetOffset", changeTargetOffset);
        v("changePivotOffset", changePivotOffset);
        v("duration", duration);
        v("targetOffset", targetOffset);
        v("pivotOffset", pivotOffset);
    }

    // Without an offset to change the action is done at once; otherwise the routine moves them.
    bool InstantExecute(engine::GameObject* target, const Core::ActionArray& actions, int index) override;
    // Offsets move in a straight line over `duration` (0 or less: straight to the end).
    engine::Routine Execute(engine::GameObject* target, const Core::ActionArray& actions, int index) override;
};

}  // namespace Orvane::Camera
