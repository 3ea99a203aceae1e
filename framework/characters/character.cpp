// Characters and the player: creation, the frame step, jumps and dashes, pushes, saves, and
// the player's input.
#include "framework/characters/character.h"

#include <cmath>
#include <limits>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/math/plane.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "framework/characters/character_head_track.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "framework/characters/animation/character_animator.h"
#include "framework/characters/touch_stick_input.h"
#include "framework/core/hooks.h"
#include "framework/saves/save_load_manager.h"

namespace Orvane::Characters {

using engine::Quaternion;
using engine::Vector3;

// Turns player input and outside requests into calls on the character's locomotion, and passes
// jumps and dashes on to its animator when it has one. Awake finds the animator, sets up
// locomotion, notes the starting placement and registers for saving, so the other methods count on
// it having run. In a frame the player first reads its input and hands locomotion a direction or a
// target, then Character::Update advances locomotion. While a ragdoll is active or recovering,
// locomotion rests and LateUpdate drives the ragdoll instead. Loading, resetting and scene entry
// all move the character through Place.
ENGINE_DEFINE_TYPE(Character, "Orvane.Characters.Character") {}
ENGINE_DEFINE_TYPE(PlayerCharacter, "Orvane.Characters.PlayerCharacter") {}

namespace {
// False without an engine or while it is quitting. Both Awake methods then stop right after
// GlobalID::Awake, leaving the animator unset and the character unregistered.
bool IsPlaying() {
    engine::Engine* e = engine::Engine::Current();
    return e && !e->isQuitting();
}
}  // namespace

Character::Character() = default;

// The animator is found first because InitializeRagdoll reads its model and mass. initSaveData is
// the placement that ResetData goes back to.
void Character::CharacterAwake() {
    animator = GetComponent<CharacterAnimator>();
    characterLocomotion.Setup(this);
    if (CharacterAnimator* a = animator.Get(); a && a->autoInitializeRagdoll) InitializeRagdoll();
    initSaveData.position = transform()->position();
    initSaveData.rotation = transform()->rotation();
}

// registered_ keeps a second call from registering twice and tells OnDestroy whether there is
// anything to undo. Without a manager it stays false, so a later call can still register.
void Character::RegisterSave(bool limitOnLoad) {
    if (!save || registered_) return;
    if (Core::SaveLoadManager* manager = Core::SaveLoadManager::Instance()) {
        registered_ = true;
        manager->Initialize(this, 50, limitOnLoad);
    }
}

void Character::Awake() {
    GlobalID::Awake();
    if (!IsPlaying()) return;
    CharacterAwake();
    RegisterSave(false);
}

void Character::Update() {
    if (!IsRagdoll()) characterLocomotion.Update();
}

void Character::LateUpdate() {
    if (IsRagdoll()) ragdoll->Update();
}

void Character::OnDestroy() {
    // A model let go of for the ragdoll goes with its character.
    if (IsRagdoll())
        if (engine::Animator* model = ragdoll->animator.Get(); model && !model->transform()->IsChildOf(transform()))
            engine::Object::Destroy(model->gameObject());
    if (registered_ && IsPlaying() && !exitingApplication)
        if (Core::SaveLoadManager* manager = Core::SaveLoadManager::Existing()) manager->OnDestroyIGameSave(this);
    registered_ = false;
}

void Character::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    if (characterLocomotion.pushForce < std::numeric_limits<float>::min()) return;
    // Degrees away from straight up. A floor at 0 sets the terrain normal but is not pushed, a
    // loose body's face at 30 does both, and one at 90 is pushed without touching the normal.
    const float angle = Vector3::Angle(hit.normal, Vector3::up);
    if (angle < 90) characterLocomotion.terrainNormal = hit.normal;
    engine::Rigidbody* body = hit.rigidbody();
    if (angle >= 5 && angle <= 90 && body && !body->isKinematic && hit.controller) {
        // A shorter physics step gives a larger force: speed 2 with pushForce 1 and a step of 0.02
        // gives 100.
        const Vector3 force =
            hit.controller->velocity() * characterLocomotion.pushForce / engine::Time::fixedDeltaTime();
        body->AddForceAtPosition(force, hit.point);
    }
}

CharacterAnimator* Character::GetCharacterAnimator() const { return animator.Get(); }

// The state is a float, so grounded means within 1e-5 of 1; a value such as 0.5 counts as not
// grounded.
bool Character::IsGrounded() const { return std::abs(characterState.isGrounded - 1) < 1e-5f; }

// Returns 0 for standing, 1 for walking and 2 for running. With runSpeed 4, a speed of 2 is still
// 1 and 2.1 is 2, but only while canRun is set.
int Character::GetCharacterMotion() const {
    const float speed = characterState.forwardSpeed.magnitude();
    if (speed < 1e-5f) return 0;
    return characterLocomotion.canRun && speed > characterLocomotion.runSpeed * 0.5f ? 2 : 1;
}

void Character::Jump() {
    // Locomotion decides whether the jump happens; a negative chain number keeps the animator out
    // of it.
    const int chain = characterLocomotion.Jump();
    if (CharacterAnimator* a = animator.Get(); a && chain >= 0) a->Jump(chain);
}

void Character::Jump(float force) {
    const int chain = characterLocomotion.Jump(force);
    // The animator is given 0 whatever the chain number, so a jump with its own force is shown as
    // the first of a chain.
    if (CharacterAnimator* a = animator.Get(); a && chain >= 0) a->Jump(0);
}

bool Character::Dash(Vector3 dashDirection, float impulse, float duration, float drag) {
    // A refused dash returns before the animator and onDash, so listeners hear only of dashes
    // handed to locomotion.
    if (characterLocomotion.isBusy) return false;
    characterLocomotion.Dash(dashDirection, impulse, duration, drag);
    if (CharacterAnimator* a = animator.Get()) a->Dash();
    onDash.Invoke();
    return true;
}

// Prefers the character animator's model, else searches for a humanoid one. An earlier ragdoll
// object is replaced, and the result is also false when the new one did not initialise.
bool Character::InitializeRagdoll() {
    CharacterAnimator* a = animator.Get();
    engine::Animator* model = a && a->animator ? a->animator.Get() : nullptr;
    if (!model) model = CharacterHeadTrack::FindHumanoidAnimator(gameObject());
    if (!model) return false;
    ragdoll = std::make_unique<CharacterRagdoll>(this, model, a ? a->ragdollMass : CharacterRagdoll::DEFAULT_MASS);
    return ragdoll->isInitialized;
}

CharacterHeadTrack* Character::GetHeadTracker() {
    if (CharacterAnimator* a = animator.Get()) return a->GetHeadTracker();
    return CharacterHeadTrack::ForCharacter(*this);
}

void Character::SetRagdoll(bool active, bool autoStand) {
    // Made on the first request when the model was not set to build one at creation, and again
    // for a model that replaced the one it was built for.
    if ((!ragdoll || !ragdoll->isInitialized) && !InitializeRagdoll()) {
        engine::Debug::LogWarning("Character: " + gameObject()->name + " has no humanoid model for a ragdoll", this);
        return;
    }
    engine::Animator* model = ragdoll->animator.Get();
    const CharacterRagdoll::State state = ragdoll->GetState();
    if (active ? state != CharacterRagdoll::State::Normal : state != CharacterRagdoll::State::Ragdoll) return;
    auto* controller = GetComponent<engine::CharacterController>();
    if (active) {
        // The controller and the animator are switched off first, so neither is still driving the
        // character when the ragdoll starts. The model leaves the hierarchy last, and until it is
        // put back OnDestroy has to destroy it separately.
        if (controller) controller->SetEnabled(false);
        if (model) model->SetEnabled(false);
        ragdoll->Ragdoll(true, autoStand);
        if (model) model->transform()->SetParent(nullptr, true);
    } else {
        // The model is enabled and back under the character before the ragdoll is told to end.
        // IsRagdoll stays true until the state is Normal, so locomotion waits for any recovery.
        if (controller) controller->SetEnabled(true);
        if (model) {
            model->SetEnabled(true);
            model->transform()->SetParent(transform(), true);
        }
        ragdoll->Ragdoll(false, false);
    }
}

// The player overrides the id with PLAYER_ID, so its name is character:player whatever its gid;
// the base class uses the gid.
std::string Character::GetUniqueName() { return engine::Format("character:{0}", GetUniqueCharacterID()); }

std::shared_ptr<Core::SaveRecord> Character::GetSaveData() {
    auto data = std::make_shared<SaveData>();
    data->position = transform()->position();
    data->rotation = transform()->rotation();
    return data;
}

void Character::ResetData() { Place(initSaveData.position, initSaveData.rotation); }

void Character::OnLoad(const std::shared_ptr<Core::SaveRecord>& record) {
    auto* data = dynamic_cast<SaveData*>(record.get());
    // A null record or one of another type is ignored and the character stays where it is.
    if (!data) return;
    const Quaternion& q = data->rotation;
    // The length is divided out below to get a unit rotation: (0, 0, 0, 2) has norm 2 and becomes
    // (0, 0, 0, 1). Four zeros give norm 0, which fails the check.
    const float norm = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // A damaged record must not make the character's rotation NaN: keep the rotation then.
    const Quaternion rotation = std::isfinite(norm) && norm > 1e-6f
                                    ? Quaternion(q.x / norm, q.y / norm, q.z / norm, q.w / norm)
                                    : transform()->rotation();
    Place(data->position, rotation);
}

void Character::Place(Vector3 position, Quaternion rotation) {
    transform()->SetPosition(position);
    transform()->SetRotation(rotation);
}

// ---- PlayerCharacter ----

void PlayerCharacter::Awake() {
    GlobalID::Awake();
    if (!IsPlaying()) return;
    // Runs before the scene-load placement below, so initSaveData holds the place the player had
    // in the scene and ResetData returns there.
    CharacterAwake();
    RegisterSave(true);
    if (!GetComponent<Core::HookPlayer>()) gameObject()->AddComponent<Core::HookPlayer>();
    // Comes after RegisterSave, so a pending placement overrides any position set during that
    // call.
    if (ON_LOAD_SCENE_DATA.active) {
        Place(ON_LOAD_SCENE_DATA.position, ON_LOAD_SCENE_DATA.rotation);
        ON_LOAD_SCENE_DATA.Consume();
    }
}

// Input is read before Character::Update so that locomotion works with this frame's direction and
// not the last one's. The jump key works whatever the input type.
void PlayerCharacter::Update() {
    if (IsPlaying()) {
        switch (inputType) {
            case INPUT_TYPE::Directional: UpdateInputDirectional(); break;
            case INPUT_TYPE::SideScrollX: UpdateInputSideScroll(Vector3::right); break;
            case INPUT_TYPE::SideScrollZ: UpdateInputSideScroll(Vector3::forward); break;
            case INPUT_TYPE::TankControl: UpdateInputTank(); break;
            case INPUT_TYPE::PointAndClick: UpdateInputPointAndClick(); break;
            case INPUT_TYPE::FollowPointer: UpdateInputFollowPointer(); break;
        }
        if (IsControllable() && engine::Input::GetKeyDown(jumpKey)) Jump();
    }
    Character::Update();
}

void PlayerCharacter::UpdateInputDirectional() {
    if (!IsControllable()) {
        // Losing control passes on a zero direction at once, without the smoothing of
        // ComputeMovement.
        characterLocomotion.SetDirectionalDirection(Vector3::zero);
        return;
    }
    Vector3 raw;
    if (TouchStickInput::InUse()) {
        const engine::Vector2 stick = TouchStickInput::direction(*this);
        raw = Vector3(stick.x, 0, stick.y);
    } else {
        raw = Vector3(engine::Input::GetAxisRaw(AXIS_H), 0, engine::Input::GetAxisRaw(AXIS_V));
    }
    ComputeMovement(raw);
    Vector3 moveDirection = direction;
    engine::Camera* camera = nullptr;
    if (Core::HookCamera* hook = Core::HookCamera::Instance()) camera = hook->GetComponent<engine::Camera>();
    if (!camera) camera = engine::Camera::main();
    if (camera) {
        const float length = direction.magnitude();
        // Flattening shortens the vector when the camera is pitched, so the length is put back.
        // Looking 60 degrees down, input (0, 0, 1) flattens to 0.5 along the ground and is
        // restored to 1.
        moveDirection = Vector3::Scale(camera->transform()->TransformDirection(direction), PLANE).normalized() * length;
    }
    characterLocomotion.SetDirectionalDirection(moveDirection);
}

void PlayerCharacter::UpdateInputTank() {
    if (!IsControllable()) return;
    // The stick's y drives and its x turns; on keys turning uses the engine's smoothed axis.
    float forward = 0, turn = 0;
    if (TouchStickInput::InUse()) {
        const engine::Vector2 stick = TouchStickInput::direction(*this);
        forward = stick.y;
        turn = stick.x;
    } else {
        forward = engine::Input::GetAxisRaw(AXIS_V);
        turn = engine::Input::GetAxis(AXIS_H);
    }
    // Only the drive is smoothed here, along the character's own forward axis, and then turned
    // into world space; the turn value goes on as read.
    ComputeMovement(Vector3(0, 0, forward));
    characterLocomotion.SetTankDirection(transform()->TransformDirection(direction), turn);
}

void PlayerCharacter::UpdateInputPointAndClick() {
    if (!IsControllable()) return;
    uiConstrained = IsPointerOverUI();
    // A press counts once, on the frame the button goes down. One that lands on UI is dropped,
    // even if the pointer leaves the UI while the button is held.
    if (uiConstrained || !engine::Input::GetMouseButtonDown(static_cast<int>(mouseButtonMove))) return;
    engine::Camera* camera = FindCamera();
    if (!camera) return;
    characterLocomotion.SetTarget(camera->ScreenPointToRay(engine::Input::mousePosition()), mouseLayerMask);
}

void PlayerCharacter::UpdateInputFollowPointer() {
    if (!IsControllable()) return;
    uiConstrained = IsPointerOverUI();
    if (uiConstrained || !engine::Input::GetMouseButton(static_cast<int>(mouseButtonMove))) return;
    engine::Camera* camera = FindCamera();
    if (!camera) return;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    const Vector3 here = transform()->position();
    float enter = 0;
    // The pointer is projected onto a level plane at the character's own height, not onto scene
    // colliders, so the target is level with the character. A ray that misses the plane sets
    // nothing.
    if (!engine::Plane(Vector3::up, here).Raycast(ray, enter)) return;
    const Vector3 hit = ray.GetPoint(enter);
    // Points nearer than 0.05 are ignored, so a pointer resting on the character does not move it.
    // Far ones are shortened below: an offset of (3, 0, 4) is 5 long and becomes (0.6, 0, 0.8).
    const float distance = Vector3::Distance(hit, here);
    if (distance < 0.05f) return;
    // A point at most one unit ahead: the target is renewed every frame the button is held.
    characterLocomotion.SetTarget(distance < 1 ? hit : here + (hit - here) / distance);
}

bool PlayerCharacter::IsPointerOverUI() {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    // Id -1 asks about the mouse; touches are asked about by their own finger ids.
    if (events->IsPointerOverGameObject(-1)) return true;
    for (int i = 0; i < engine::Input::touchCount(); ++i)
        if (events->IsPointerOverGameObject(engine::Input::GetTouch(i).fingerId)) return true;
    return false;
}

engine::Camera* PlayerCharacter::FindCamera() {
    Core::HookCamera* hook = Core::HookCamera::Instance();
    engine::Camera* camera = hook ? hook->GetComponent<engine::Camera>() : nullptr;
    // Looked up anew on each call, so a change of camera is picked up; callers must handle null.
    cacheCamera = camera ? camera : engine::Camera::main();
    return cacheCamera.Get();
}

void PlayerCharacter::UpdateInputSideScroll(Vector3 axis) {
    if (!IsControllable()) return;
    float value = TouchStickInput::InUse() ? TouchStickInput::direction(*this).x : engine::Input::GetAxisRaw(AXIS_H);
    if (invertAxis) value = -value;
    // Movement stays on one world axis and no camera is involved: SideScrollX with value 1 aims
    // along (1, 0, 0), or (-1, 0, 0) when inverted.
    ComputeMovement(axis * value);
    characterLocomotion.SetDirectionalDirection(direction);
}

void PlayerCharacter::ComputeMovement(Vector3 target) {
    if (!useAcceleration) {
        direction = target;
        return;
    }
    // No input selects deceleration. With the defaults the smoothing time is 1 / 4 = 0.25 seconds
    // under input and 1 / 2 = 0.5 seconds when it is released.
    const float rate = target.magnitude() < 1e-5f ? deceleration : acceleration;
    direction =
        Vector3::SmoothDamp(direction, target, directionVelocity, 1.f / rate, INFINITY, engine::Time::deltaTime());
    // Damping only creeps toward zero, so a small remainder is cut off to let the character come
    // to a full stop.
    if (direction.magnitude() < 0.05f && target.magnitude() < 0.05f) direction = Vector3::zero;
}

}  // namespace Orvane::Characters
