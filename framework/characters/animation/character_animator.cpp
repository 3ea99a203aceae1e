// The character animator: its graph, the parameters it feeds the controller each frame, the
// model's rotation and replacement, and its helpers.
#include "framework/characters/animation/character_animator.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/character_controller.h"
#include "engine/serialization/instantiate.h"
#include "framework/characters/animation/character_animator_events.h"
#include "framework/characters/animation/character_attachments.h"
#include "framework/characters/animation/character_ik.h"
#include "framework/characters/character.h"
#include "framework/characters/character_head_track.h"

namespace Orvane::Characters {

using engine::Quaternion;
using engine::Vector3;

// Drives a character's model by turning the locomotion's per-frame state into smoothed controller
// parameters and passing gestures and states on to the animation graph. Awake finds the animator
// and builds the graph, Start subscribes to landings, and each Update makes missing helpers,
// advances the graph and then writes the parameters. Jump, Dash and OnLand act between frames:
// they fire triggers or push a value that later updates smooth back. Replacing the model empties
// the references to its helpers, which is what makes them get built again on the new one.
ENGINE_DEFINE_TYPE(CharacterAnimator, "Orvane.Characters.CharacterAnimator") {
    type.Method("Jump", static_cast<void (CharacterAnimator::*)(int)>(&CharacterAnimator::Jump));
    type.Method("Dash", &CharacterAnimator::Dash);
    type.Method("SetStiffBody", &CharacterAnimator::SetStiffBody);
    type.Method("SetVisibility", &CharacterAnimator::SetVisibility);
}

namespace {
// False when there is no current engine as well as while it is quitting, so Awake and Update do
// nothing in either case.
bool IsPlaying() {
    engine::Engine* e = engine::Engine::Current();
    return e && !e->isQuitting();
}
}  // namespace

// ---- AnimFloat ----

float CharacterAnimator::AnimFloat::Get(float target, float smooth) {
    // The first call takes the target as it is, so a parameter does not sweep up from 0 when the
    // character appears. Later calls damp towards the target and carry `velocity` from frame to
    // frame.
    if (!setup) {
        setup = true;
        value = target;
        velocity = 0;
    } else {
        value = engine::Mathf::SmoothDamp(value, target, velocity, smooth, engine::Mathf::Infinity,
                                          engine::Time::deltaTime());
    }
    // Only the returned number is flattened to 0. A stored 0.004 is reported as 0 but kept, so the
    // damping goes on from the true value.
    return std::abs(value) < FLOAT_ERROR_MARGIN ? 0.f : value;
}

const CharacterAnimator::Parameters& CharacterAnimator::HASH() {
    // The initialisers follow the field order of Parameters. All the fields are int, so a swapped
    // pair would still compile and feed one parameter's value to another.
    static const Parameters p{
        engine::Animator::StringToHash("MoveForward"), engine::Animator::StringToHash("MoveSides"),
        engine::Animator::StringToHash("TurnSpeed"),   engine::Animator::StringToHash("Movement"),
        engine::Animator::StringToHash("IsGrounded"),  engine::Animator::StringToHash("IsSliding"),
        engine::Animator::StringToHash("IsDashing"),   engine::Animator::StringToHash("VerticalSpeed"),
        engine::Animator::StringToHash("NormalX"),     engine::Animator::StringToHash("NormalY"),
        engine::Animator::StringToHash("NormalZ"),     engine::Animator::StringToHash("Jump"),
        engine::Animator::StringToHash("JumpChain"),   engine::Animator::StringToHash("Land"),
        engine::Animator::StringToHash("LandForce"),   engine::Animator::StringToHash("TimeScale")};
    return p;
}

// ---- lifecycle ----

CharacterAnimator::CharacterAnimator() = default;
CharacterAnimator::~CharacterAnimator() = default;

// The animator is looked up before the graph object is made, because that object falls back to the
// animator's own controller when there is no default state. Without an animator the graph object
// still exists, but it is not set up here.
void CharacterAnimator::Awake() {
    if (!IsPlaying()) return;
    character = GetComponent<Character>();
    // Whichever of the two wakes first, the character knows its animator.
    if (Character* c = character.Get(); c && !c->animator) c->animator = this;
    if (!animator) animator = gameObject()->GetComponentInChildren<engine::Animator>(true);
    characterAnimation = std::make_unique<CharacterAnimation>(this, defaultState.Get());
    const Parameters& h = HASH();
    // Fresh entries have `setup` false, so the first smoothed write of each of these parameters
    // snaps to its target.
    for (int id : {h.moveForward, h.moveSides, h.movement, h.turnSpeed, h.verticalSpeed, h.isGrounded, h.isSliding,
                   h.isDashing, h.landForce, h.normalX, h.normalY, h.normalZ})
        paramValues[id] = AnimFloat{};
    if (animator) characterAnimation->Setup();
}

// Looks for the character again in case Awake did not find it, then subscribes to its landings.
// The listener captures `this` and is keyed by the object and "animator"; OnDestroy has to use the
// same pair to remove it.
void CharacterAnimator::Start() {
    if (!character) character = GetComponent<Character>();
    if (Character* c = character.Get(); c && !c->animator) c->animator = this;
    if (Character* c = character.Get())
        c->onLand().AddListener(this, "animator", [this](float verticalSpeed) { OnLand(verticalSpeed); });
}

void CharacterAnimator::OnDestroy() {
    if (Character* c = character.Get()) c->onLand().RemoveListener(this, "animator");
    if (characterAnimation) characterAnimation->Destroy();
}

engine::GameObject* CharacterAnimator::model() const {
    engine::Animator* a = animator.Get();
    return a ? a->gameObject() : nullptr;
}

// Runs every frame and again after a model change, so each step is skipped once its reference is
// filled. A component already on the model is taken over before a new one is added, which avoids
// duplicates on models authored with their helpers.
void CharacterAnimator::GenerateHelpers() {
    engine::Animator* a = animator.Get();
    engine::GameObject* m = model();
    if (!a || !m) return;
    if (!animEvents) {
        auto* events = m->GetComponent<CharacterAnimatorEvents>();
        if (!events) events = m->AddComponent<CharacterAnimatorEvents>();
        events->Setup(character.Get());
        animEvents = events;
    }
    if (!characterAttachments) {
        auto* attachments = m->GetComponent<CharacterAttachments>();
        if (!attachments) attachments = m->AddComponent<CharacterAttachments>();
        attachments->Setup(a);
        characterAttachments = attachments;
    }
    // Both IK helpers are for humanoid models only. They are made when their flag is on, so a flag
    // switched on during play takes effect at the next update; switching it off does not remove
    // the helper here.
    if (!a->isHuman()) return;
    if (useFootIK && !footIK) {
        auto* ik = m->GetComponent<CharacterFootIK>();
        if (!ik) ik = m->AddComponent<CharacterFootIK>();
        ik->Setup(this);
        footIK = ik;
    }
    if (useHandIK && !handIK) {
        auto* ik = m->GetComponent<CharacterHandIK>();
        if (!ik) ik = m->AddComponent<CharacterHandIK>();
        ik->Setup(this);
        handIK = ik;
    }
}

void CharacterAnimator::Update() {
    if (!IsPlaying()) return;
    if (!character) {
        // The flag limits the error to one log per component instead of one per frame. The
        // animator check below works the same way.
        if (!reportedCharacter_) engine::Debug::LogError(EXC_NO_CHARACTER, this);
        reportedCharacter_ = true;
        return;
    }
    if (!animator) {
        if (!reportedAnimator_) engine::Debug::LogError(EXC_NO_ANIMATOR, this);
        reportedAnimator_ = true;
        return;
    }
    GenerateHelpers();
    if (characterAnimation) characterAnimation->Update();
    // Smart head IK looks along the aim from the first frame, without waiting for a script.
    if (useSmartHeadIK && !headTrack)
        if (CharacterHeadTrack* tracker = GetHeadTracker()) tracker->Untrack(0.15f);
    // Comes last and relies on the checks above, since it uses the character and the animator
    // without testing them again.
    UpdateParameters();
}

CharacterHeadTrack* CharacterAnimator::GetHeadTracker() {
    if (CharacterHeadTrack* known = headTrack.Get()) return known;
    // The model is searched first: while a ragdoll it is not below this object, and after a
    // model change the old one (and its tracker) stays below it until the end of the frame.
    engine::Animator* a = animator.Get();
    CharacterHeadTrack* found = a ? a->gameObject()->GetComponentInChildren<CharacterHeadTrack>(true)
                                  : GetComponentInChildren<CharacterHeadTrack>(true);
    // Only a humanoid model gets a new tracker. On other models an empty result stays uncached, so
    // the next call searches again and can find one added in the meantime.
    if (!found && a && a->isHuman()) found = a->gameObject()->AddComponent<CharacterHeadTrack>();
    headTrack = found;
    return found;
}

// Asks the animator first and then the controller playable inside the graph, so a parameter known
// to either one counts. The writers use it to skip parameters that a given controller does not
// define.
bool CharacterAnimator::HasParameter(int id) const {
    engine::Animator* a = animator.Get();
    if (a && a->HasParameter(id)) return true;
    const engine::AnimatorControllerPlayable* rcp =
        characterAnimation ? characterAnimation->runtimeControllerPlayable.Get() : nullptr;
    return rcp && rcp->state.ParameterIndex(id) >= 0;
}

void CharacterAnimator::SetSmoothed(int id, float target, float smooth) {
    // The value advances even if the controller lacks the parameter, so a controller that has it
    // later picks up a current value, not a stale one.
    const float value = paramValues[id].Get(target, smooth);
    if (HasParameter(id)) animator->SetFloat(id, value);
}

void CharacterAnimator::UpdateParameters() {
    Character* c = character.Get();
    engine::Animator* a = animator.Get();
    const Character::State& state = c->characterState;
    const Parameters& h = HASH();

    // Advances the extra model rotation once per frame; its yaw also serves below to turn the
    // speed into the model's frame.
    const Quaternion rot = characterRotation.Update();
    const Vector3 euler = rot.eulerAngles();
    engine::Transform* modelTransform = a->transform();
    // While a ragdoll holds the bones the model keeps its own turn; a model that is the
    // character's own object is turned by the locomotion alone.
    if (!c->IsRagdoll() && modelTransform != transform()) {
        // Only the yaw is damped, and as an angle, so going from 350 to 10 degrees turns through
        // 20 and not back through 340. Pitch is applied directly and roll is written as 0.
        const float yaw =
            engine::Mathf::SmoothDampAngle(modelTransform->localEulerAngles().y, euler.y, rotationVelocity, 1.f,
                                           engine::Mathf::Infinity, engine::Time::deltaTime());
        modelTransform->SetLocalRotation(Quaternion::Euler(euler.x, yaw, 0));
    }

    const auto* cc = c->GetComponent<engine::CharacterController>();
    const float runSpeed = c->characterLocomotion.runSpeed;
    // Stays zero without an enabled controller or when the speed is below 0.01. Otherwise it is
    // the speed with the yaw taken out, as a fraction of the run speed: at yaw 0, a forward speed
    // of (0, 0, 2) with a run speed of 4 gives z = 0.5.
    Vector3 v = Vector3::zero;
    // A run speed of 0 would make every speed parameter NaN from then on: the character stands.
    if (cc && cc->enabled() && state.forwardSpeed.magnitude() >= 0.01f && runSpeed > 1e-6f)
        v = Quaternion::Inverse(Quaternion::Euler(0, euler.y, 0)) * state.forwardSpeed / runSpeed;

    SetSmoothed(h.moveForward, v.z, 0.1f);
    SetSmoothed(h.moveSides, v.x, 0.2f);
    // The vertical part is left out, so rising or falling does not count as movement.
    SetSmoothed(h.movement, Vector3(v.x, 0, v.z).magnitude(), 0.1f);
    SetSmoothed(h.turnSpeed, state.pivotSpeed, 0.1f);
    SetSmoothed(h.verticalSpeed, state.verticalSpeed, 0.2f);
    // The flags become targets of 0 or 1 and are damped like the speeds, so the controller can
    // blend on them instead of switching.
    SetSmoothed(h.isGrounded, state.isGrounded, 0.1f);
    SetSmoothed(h.isSliding, state.isSliding, 0.1f);
    SetSmoothed(h.isDashing, state.isDashing, 0.05f);
    // The target is always 0. OnLand pushes the value up and this line lets it fade, with a long
    // smoothing time of 2 seconds.
    SetSmoothed(h.landForce, 0, 2.0f);
    // Written without smoothing, so the controller sees a change of time scale in the same frame.
    if (HasParameter(h.timeScale)) a->SetFloat(h.timeScale, engine::Time::timeScale());

    // Up stands in for the ground normal in the air or when the stored normal is nearly zero. A
    // real normal is turned into the character's own space, so a slope reads the same whichever
    // way the character faces relative to the world.
    Vector3 n = Vector3::up;
    if (c->IsGrounded() && state.normal.sqrMagnitude() > 1e-8f)
        n = c->transform()->InverseTransformDirection(state.normal);
    SetSmoothed(h.normalX, n.x, NORMAL_SMOOTH);
    SetSmoothed(h.normalY, n.y, NORMAL_SMOOTH);
    SetSmoothed(h.normalZ, n.z, NORMAL_SMOOTH);
}

void CharacterAnimator::LateUpdate() {
    // The override replaces the whole step, including the stiff body.
    if (overrideLateUpdate) {
        overrideLateUpdate();
        return;
    }
    engine::Animator* a = animator.Get();
    if (!stiffBody || !a || !a->isHuman()) return;
    using B = engine::HumanBodyBones;
    engine::Transform* hips = a->GetBoneTransform(B::Hips);
    // Cancels the hips' turn in the spine: with the hips at 20 degrees and the spine at 5 about
    // the same axis, the spine becomes -15 and the two add up to 5. The result builds on the
    // current pose, so applying it twice to one pose would cancel the hips twice.
    if (engine::Transform* spine = a->GetBoneTransform(B::Spine); spine && hips)
        spine->SetLocalRotation(Quaternion::Inverse(hips->localRotation()) * spine->localRotation());
    // These bones follow their parent rigidly; the ones a rig does not have are skipped.
    for (B b : {B::Chest, B::UpperChest, B::Neck})
        if (engine::Transform* t = a->GetBoneTransform(b)) t->SetLocalRotation(Quaternion::identity);
}

// ---- gestures and states ----

void CharacterAnimator::PlayGesture(engine::AnimationClip* clip, float speed, engine::AvatarMask* mask,
                                    float transitionIn, float transitionOut) {
    // Without a graph object the request is dropped, not queued. The other gesture and state calls
    // below do the same, and GetState returns none.
    if (characterAnimation) characterAnimation->PlayGesture(clip, speed, mask, transitionIn, transitionOut);
}

void CharacterAnimator::CrossFadeGesture(engine::AnimationClip* clip, float speed, engine::AvatarMask* mask,
                                         float transitionIn, float transitionOut) {
    if (characterAnimation) characterAnimation->CrossFadeGesture(clip, speed, mask, transitionIn, transitionOut);
}

void CharacterAnimator::StopGesture(float transitionOut) {
    if (characterAnimation) characterAnimation->StopGesture(transitionOut);
}

void CharacterAnimator::SetState(CharacterState* state, engine::AvatarMask* mask, float weight, float time, float speed,
                                 CharacterAnimation::Layer layer) {
    if (characterAnimation) characterAnimation->SetState(state, mask, weight, time, speed, static_cast<int>(layer));
}

void CharacterAnimator::SetState(engine::AnimatorController* rtc, engine::AvatarMask* mask, float weight, float time,
                                 float speed, CharacterAnimation::Layer layer, bool syncTime) {
    if (characterAnimation)
        characterAnimation->SetState(rtc, mask, weight, time, speed, static_cast<int>(layer), syncTime);
}

void CharacterAnimator::SetState(engine::AnimationClip* clip, engine::AvatarMask* mask, float weight, float time,
                                 float speed, CharacterAnimation::Layer layer) {
    if (characterAnimation) characterAnimation->SetState(clip, mask, weight, time, speed, static_cast<int>(layer));
}

void CharacterAnimator::ResetState(float time, CharacterAnimation::Layer layer) {
    if (characterAnimation) characterAnimation->ResetState(time, static_cast<int>(layer));
}

void CharacterAnimator::ChangeStateWeight(CharacterAnimation::Layer layer, float weight) {
    if (characterAnimation) characterAnimation->ChangeStateWeight(static_cast<int>(layer), weight);
}

CharacterState* CharacterAnimator::GetState(CharacterAnimation::Layer layer) const {
    return characterAnimation ? characterAnimation->GetState(static_cast<int>(layer)) : nullptr;
}

// ---- jumps, dashes, landings ----

void CharacterAnimator::Jump(int jumpChain) {
    engine::Animator* a = animator.Get();
    if (!a) return;
    const Parameters& h = HASH();
    // The chain number is written before the trigger, so the transition the trigger starts can
    // already choose by it. Each is checked separately, as a controller may define just one of
    // them.
    if (HasParameter(h.jumpChain)) a->SetInteger(h.jumpChain, jumpChain);
    if (HasParameter(h.jump)) a->SetTrigger(h.jump);
}

// Sets the smoothed value straight to 1, so a dash shows at once. From the next update it is
// damped towards the character's own dashing flag.
void CharacterAnimator::Dash() { paramValues[HASH().isDashing].Set(1); }

void CharacterAnimator::OnLand(float verticalSpeed) {
    if (!useProceduralLanding) return;
    const Parameters& h = HASH();
    // Maps a downward speed to a force between 0 and 1: with the limit at -10, landing at -5 gives
    // 0.5. UpdateParameters then fades it out.
    paramValues[h.landForce].Set(engine::Mathf::InverseLerp(0, MAX_LAND_FORCE_SPEED, verticalSpeed));
    if (engine::Animator* a = animator.Get(); a && HasParameter(h.land)) a->SetTrigger(h.land);
}

// ---- the model ----

engine::Transform* CharacterAnimator::GetHeadTransform() const {
    engine::Animator* a = animator.Get();
    return a && a->isHuman() ? a->GetBoneTransform(engine::HumanBodyBones::Head) : nullptr;
}

CharacterAttachments* CharacterAnimator::GetCharacterAttachments() {
    // Lets a script get the attachments before the first Update has made them. The result is still
    // none when there is no animator.
    if (!characterAttachments) GenerateHelpers();
    return characterAttachments.Get();
}

void CharacterAnimator::SetCharacterAttachments(CharacterAttachments* attachments) {
    characterAttachments = attachments;
}

CharacterHandIK* CharacterAnimator::GetCharacterHandIK() { return handIK.Get(); }

void CharacterAnimator::SetVisibility(bool visible) {
    engine::GameObject* m = model();
    // A model that is the character's own object is left alone, since deactivating it would switch
    // off the whole character and not just its looks.
    if (m && m != gameObject()) m->SetActive(visible);
}

void CharacterAnimator::ResetControllerTopology(engine::AnimatorController* controller) {
    // Makes the graph object if Awake has not done so, which lets a controller be set before then.
    if (!characterAnimation) characterAnimation = std::make_unique<CharacterAnimation>(this, defaultState.Get());
    characterAnimation->characterAnimator = this;
    characterAnimation->ChangeRuntimeController(controller);
}

void CharacterAnimator::ChangeModel(engine::GameObject* prefab) {
    engine::GameObject* old = model();
    // Refuses when the animator sits on this very object, because destroying the old model would
    // destroy the character. Having no model at all is allowed: the copy is then simply added,
    // under the name "Model".
    if (!prefab || old == gameObject()) {
        engine::Debug::LogWarning("CharacterAnimator: " + gameObject()->name + " has no model to change", this);
        return;
    }
    // An attached object with its bone and its local pose, enough to put it back in the same place
    // on the new skeleton.
    struct Carried {
        engine::HumanBodyBones bone;
        engine::Ref<engine::GameObject> instance;
        Vector3 position;
        Quaternion rotation;
    };
    // Filled before anything is moved, because the reparenting below changes the local poses.
    std::vector<Carried> carried;
    if (CharacterAttachments* attachments = characterAttachments.Get())
        for (const auto& [bone, list] : attachments->attachments)
            for (const CharacterAttachments::Attachment& at : list)
                if (engine::GameObject* go = at.instance.Get())
                    carried.push_back({bone, go, go->transform()->localPosition(), go->transform()->localRotation()});
    // Read before the rebuild, so the new model goes on with the controller in use and not with
    // the one it was authored with.
    engine::AnimatorController* controller = characterAnimation ? characterAnimation->runtimeController.Get() : nullptr;
    const std::string modelName = old ? old->name : std::string("Model");
    if (old) {
        // Carried objects leave the old bones before the old model goes.
        for (const Carried& c : carried)
            if (engine::GameObject* go = c.instance.Get()) go->transform()->SetParent(transform(), true);
        engine::Object::Destroy(old);
    }
    engine::GameObject* copy = engine::Instantiate(prefab, transform(), false);
    if (!copy) return;
    copy->name = modelName;
    copy->transform()->SetLocalPosition(Vector3::zero);
    copy->transform()->SetLocalRotation(Quaternion::identity);
    engine::Animator* a = copy->GetComponentInChildren<engine::Animator>(true);
    animator = a;
    // With root motion on, clips could move the model away from the character object it hangs
    // under.
    if (a) a->applyRootMotion = false;
    // The old helpers live until the old model is really gone, so their references would still
    // look filled. Emptying them makes GenerateHelpers and GetHeadTracker work on the new model.
    animEvents = {};
    footIK = {};
    handIK = {};
    characterAttachments = {};
    headTrack = {};
    // Has to follow the assignment of `animator`, as the graph is built on it. The new model's own
    // controller is used only when there was none before.
    ResetControllerTopology(controller ? controller : (a ? a->controller.Get() : nullptr));
    // The old ragdoll's bones went with the old model. A character lying as a ragdoll keeps it
    // until it falls back to Normal; its next request builds one on the new model.
    if (Character* c = character.Get(); c && autoInitializeRagdoll && !c->IsRagdoll()) c->InitializeRagdoll();
    // Done now and not at the next update, because the loop below needs the new model's
    // attachments.
    GenerateHelpers();
    // Puts each object back on the same humanoid bone with its saved local pose; objects destroyed
    // in the meantime are skipped.
    if (CharacterAttachments* attachments = characterAttachments.Get())
        for (const Carried& c : carried)
            if (engine::GameObject* go = c.instance.Get()) attachments->Attach(c.bone, go, c.position, c.rotation);
}

}  // namespace Orvane::Characters
