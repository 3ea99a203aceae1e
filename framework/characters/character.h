// A scene object with a character collider that walks, jumps, dashes and falls through its
// locomotion and remembers its place in saved games; the player is the one driven by input.
#pragma once

#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "engine/input/key_code.h"
#include "engine/physics/physics_receiver.h"
#include "engine/render/camera.h"
#include "framework/catalogue/igniters/character_events.h"
#include "framework/catalogue/scene_actions.h"
#include "framework/characters/character_locomotion.h"
#include "framework/characters/character_ragdoll.h"
#include "framework/core/global_id.h"
#include "framework/saves/igame_save.h"
#include "framework/saves/save_record.h"

namespace Orvane::Characters {

class CharacterAnimator;
class CharacterHeadTrack;

class Character : public Core::GlobalID,
                  public Core::IGameSave,
                  public engine::IPhysicsReceiver,
                  public Core::ICharacterEvents {
    ENGINE_OBJECT(Character, Core::GlobalID)
public:
    static constexpr const char* ERR_NOCAM = "No Main Camera found.";

    struct State {
        engine::Vector3 forwardSpeed;
        float sidesSpeed = 0;
        float pivotSpeed = 0;
        bool targetLock = false;
        float isGrounded = 1;
        float isSliding = 0;
        float isDashing = 0;
        float verticalSpeed = 0;
        engine::Vector3 normal;
    };

    struct SaveData : Core::Serializable<SaveData> {
        engine::Vector3 position;
        engine::Quaternion rotation;

        template <class V> void Reflect(V& v) {
            v("position", position);
            v("rotation", rotation);
        }
    };

    // A pending placement of the player after a scene load (the scene-loading action's record).
    using OnLoadSceneData = Core::OnLoadSceneData;

    CharacterLocomotion characterLocomotion;
    State characterState;
    engine::Ref<CharacterAnimator> animator;  // found on the same object at creation
    engine::Event<> onDash;
    engine::Event<CharacterLocomotion::STEP> onStep;
    engine::Event<bool> onIsControllable;
    bool save = true;
    SaveData initSaveData;
    // Built when the animator asks for one, else on the first request (from its settings).
    std::unique_ptr<CharacterRagdoll> ragdoll;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("characterLocomotion", characterLocomotion);
        v("save", save);
    }

    Character();

    // The jump (its number in the chain) and the landing (vertical speed at touch-down); the
    // jump and landing igniters listen to these.
    engine::Event<int>& onJump() override { return onJump_; }
    engine::Event<float>& onLand() override { return onLand_; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

    bool IsControllable() const { return characterLocomotion.isControllable; }
    bool IsGrounded() const;
    int GetCharacterMotion() const;
    const State& GetCharacterState() const { return characterState; }
    CharacterAnimator* GetCharacterAnimator() const;

    void Jump();
    void Jump(float force);
    bool Dash(engine::Vector3 direction, float impulse, float duration, float drag);
    void RootMovement(float impulse, float duration, float gravityInfluence, const engine::FloatCurve& acForward,
                      const engine::FloatCurve& acSides, const engine::FloatCurve& acVertical) {
        characterLocomotion.RootMovement(impulse, duration, gravityInfluence, acForward, acSides, acVertical);
    }
    // Acts only on a change: on while Normal, off while a ragdoll (a recovery takes no request).
    void SetRagdoll(bool active, bool autoStand = true);
    bool IsRagdoll() const { return ragdoll && ragdoll->GetState() != CharacterRagdoll::State::Normal; }
    // Builds the ragdoll from the humanoid model below the character; false without one.
    bool InitializeRagdoll();
    // The head tracker of the humanoid model, or none.
    CharacterHeadTrack* GetHeadTracker();

    std::string GetUniqueName() override;
    virtual std::string GetUniqueCharacterID() { return gid; }
    const Core::SaveRecordType& GetSaveDataType() override { return Core::SaveRecordType::Of<SaveData>(); }
    std::shared_ptr<Core::SaveRecord> GetSaveData() override;
    void ResetData() override;
    void OnLoad(const std::shared_ptr<Core::SaveRecord>& record) override;

protected:
    void CharacterAwake();
    void RegisterSave(bool limitOnLoad);
    void Place(engine::Vector3 position, engine::Quaternion rotation);

private:
    engine::Event<int> onJump_;
    engine::Event<float> onLand_;
    bool registered_ = false;
};

class PlayerCharacter : public Character {
    ENGINE_OBJECT(PlayerCharacter, Character)
public:
    enum class INPUT_TYPE {
        PointAndClick = 0,
        Directional = 1,
        FollowPointer = 2,
        SideScrollX = 3,
        SideScrollZ = 4,
        TankControl = 5
    };
    enum class MOUSE_BUTTON { LeftClick = 0, RightClick = 1, MiddleClick = 2 };

    static constexpr const char* AXIS_H = "Horizontal";
    static constexpr const char* AXIS_V = "Vertical";
    static constexpr const char* PLAYER_ID = "player";
    static inline const engine::Vector3 PLANE{1, 0, 1};
    // Set by the scene-loading action (ActionLoadScenePlayer) before it loads a scene.
    static inline OnLoadSceneData& ON_LOAD_SCENE_DATA = Core::ON_LOAD_SCENE_DATA;

    INPUT_TYPE inputType = INPUT_TYPE::Directional;
    MOUSE_BUTTON mouseButtonMove = MOUSE_BUTTON::LeftClick;
    int mouseLayerMask = ~0;
    bool invertAxis = false;
    engine::KeyCode jumpKey = engine::KeyCode::Space;
    bool uiConstrained = false;
    engine::Ref<engine::Camera> cacheCamera;
    engine::Vector3 direction;
    engine::Vector3 directionVelocity;
    bool useAcceleration = true;
    float acceleration = 4;
    float deceleration = 2;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("inputType", inputType);
        v("mouseButtonMove", mouseButtonMove);
        v("mouseLayerMask", mouseLayerMask);
        v("invertAxis", invertAxis);
        v("jumpKey", jumpKey);
        v("useAcceleration", useAcceleration);
        v("acceleration", acceleration);
        v("deceleration", deceleration);
    }

    void Awake() override;
    void Update() override;
    std::string GetUniqueCharacterID() override { return PLAYER_ID; }

    // Smooths the input toward `target` (critically damped, smoothing time 1 / rate).
    void ComputeMovement(engine::Vector3 target);

    // True when the event system reports the mouse pointer, or any current touch, over UI.
    static bool IsPointerOverUI();

private:
    void UpdateInputDirectional();
    void UpdateInputTank();
    void UpdateInputPointAndClick();
    void UpdateInputFollowPointer();
    void UpdateInputSideScroll(engine::Vector3 axis);
    // The camera hook's camera, else the main camera; kept in cacheCamera.
    engine::Camera* FindCamera();
};

}  // namespace Orvane::Characters
