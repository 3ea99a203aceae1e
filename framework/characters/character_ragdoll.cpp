// The ragdoll: the build from the humanoid bones (colliders fitted to the skeleton, masses,
// limited joints), the switch, trailing and the stillness test, and the stand-up blend.
#include "framework/characters/character_ragdoll.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/time.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/primitive_colliders.h"
#include "framework/characters/animation/character_animator.h"
#include "framework/characters/character.h"

namespace Orvane::Characters {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using HB = engine::HumanBodyBones;

namespace {

// Turns a humanoid model into jointed physics bodies and back. Build fits colliders, bodies and
// joints to the bones and leaves them dormant: kinematic, with colliders off. Ragdoll flips that
// switch and moves the state from Normal to Ragdoll or on to Recover. Update then either makes the
// character trail the hips or blends the captured fall pose into the animation, returning to
// Normal when the blend is complete. The bones array, indexed by Bone, is shared by all of these
// steps, and a lost bone ends the whole cycle through LostModel.
float& At(Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
float At(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Compares magnitudes, so (0.1, -0.9, 0.3) gives 1. On a tie x wins over y, and y over z.
int LargestAxis(Vector3 v) {
    const float ax = std::abs(v.x), ay = std::abs(v.y), az = std::abs(v.z);
    if (ax >= ay && ax >= az) return 0;
    return ay >= az ? 1 : 2;
}

// The bone-local unit axis (with its sign) closest to a world direction.
Vector3 ClosestLocalAxis(const Transform& t, Vector3 worldDirection) {
    const Vector3 local = t.InverseTransformDirection(worldDirection);
    const int axis = LargestAxis(local);
    Vector3 unit;
    // Snaps to a whole axis and keeps the sign: a local direction of (0.1, -0.9, 0.3) becomes (0,
    // -1, 0).
    At(unit, axis) = At(local, axis) < 0 ? -1.f : 1.f;
    return unit;
}

// Visits a parent before its children and leaves out t itself. UpdateRecover depends on this
// order, because chunks is filled through here.
void Descendants(Transform* t, const std::function<void(Transform*)>& fn) {
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* child = t->GetChild(i);
        fn(child);
        Descendants(child, fn);
    }
}

}  // namespace

// Keeps both local and world pose: the world values are what the blend starts from, and the local
// rotation shows later whether the animation has moved the bone. When the transform is gone the
// earlier values stay.
void CharacterRagdoll::HumanChunk::Snapshot() {
    Transform* t = transform.Get();
    if (!t) return;
    localPosition = t->localPosition();
    worldPosition = t->position();
    worldRotation = t->rotation();
    localRotation = t->localRotation();
}

// Position in this list is the only link between a humanoid bone and its Bone entry. Reordering it
// would give a limb another limb's limits and mass with no error reported.
std::array<HB, CharacterRagdoll::BONE_COUNT> CharacterRagdoll::HumanBones() {
    return {HB::Hips,         HB::LeftUpperLeg,  HB::LeftLowerLeg, HB::RightUpperLeg,
            HB::RightLowerLeg, HB::Spine,        HB::LeftUpperArm, HB::LeftLowerArm,
            HB::RightUpperArm, HB::RightLowerArm, HB::Head};
}

CharacterRagdoll::CharacterRagdoll(Character* owner, engine::Animator* model, float mass)
    : character(owner), charAnimator(owner ? owner->GetCharacterAnimator() : nullptr), animator(model), ragdollMass(mass) {
    isInitialized = Initialize(true);
}

CharacterRagdoll::~CharacterRagdoll() = default;

// Returns early if already built, unless forced. A model that is missing, not humanoid or short of
// a bone leaves isInitialized false, which makes Ragdoll and Update do nothing. All bones are
// looked up before Build touches any of them.
bool CharacterRagdoll::Initialize(bool forceInitialize) {
    if (isInitialized && !forceInitialize) return true;
    engine::Animator* a = animator.Get();
    if (!a || !a->isHuman()) return isInitialized = false;
    std::array<Transform*, BONE_COUNT> found{};
    const auto human = HumanBones();
    for (int i = 0; i < BONE_COUNT; ++i) {
        found[i] = a->GetBoneTransform(human[i]);
        if (!found[i]) {
            engine::Debug::LogWarning("CharacterRagdoll: the model " + a->gameObject()->name + " has no bone for part " +
                                          std::to_string(i),
                                      a);
            return isInitialized = false;
        }
    }
    return isInitialized = Build(a->transform(), found);
}

void CharacterRagdoll::Clear() {
    for (BoneData& b : bones) {
        // A rebuild replaces what an earlier build made.
        if (auto* j = b.joint.Get()) engine::Object::DestroyImmediate(j);
        // Within a bone the joint goes first and the body last, since the joint is attached to
        // that body. Removal is immediate because Build adds the new components in the same call.
        if (auto* c = b.collider.Get()) engine::Object::DestroyImmediate(c);
        if (auto* r = b.rigidbody.Get()) engine::Object::DestroyImmediate(r);
        // The reset also empties children. Otherwise a rebuild would list each child twice, and
        // BuildCapsule, which tests for exactly one child, would measure a thigh as if it were the
        // end of a limb.
        b = BoneData{};
    }
    chunks.clear();
}

bool CharacterRagdoll::Build(Transform* modelRoot, const std::array<Transform*, BONE_COUNT>& boneTransforms) {
    Clear();
    if (!modelRoot) return false;
    for (int i = 0; i < BONE_COUNT; ++i) {
        if (!boneTransforms[i]) return false;
        bones[i].anchor = boneTransforms[i];
        bones[i].name = boneTransforms[i]->gameObject()->name;
    }
    Transform* hips = root().anchor.Get();
    // World directions of the hips at build time, used as reference axes for the joints.
    // BuildJoints converts them to each bone's own space, so the limits depend on the pose the
    // model has now.
    const Vector3 R = hips->right(), U = hips->up(), F = hips->forward();
    using C = ColliderType;
    // The numbers are the low and high twist limits, the swing limit, then the radius as a share
    // of length and the share of the total mass. These calls also fill the children lists, so they
    // must come before the colliders are built.
    SetupBone(Bone::L_Hip, Bone::Root, R, F, -20, 70, 30, C::Capsule, 0.3f, 0.1f);
    SetupBone(Bone::R_Hip, Bone::Root, R, F, -20, 70, 30, C::Capsule, 0.3f, 0.1f);
    SetupBone(Bone::L_Knee, Bone::L_Hip, R, F, -80, 0, 0, C::Capsule, 0.25f, 0.05f);
    SetupBone(Bone::R_Knee, Bone::R_Hip, R, F, -80, 0, 0, C::Capsule, 0.25f, 0.05f);
    SetupBone(Bone::Spine, Bone::Root, R, F, -20, 20, 10, C::Box, 0.25f, 0.2f);
    SetupBone(Bone::Head, Bone::Spine, R, F, -40, 25, 25, C::Sphere, 1, 0.1f);
    SetupBone(Bone::L_Arm, Bone::Spine, U, F, -70, 10, 50, C::Capsule, 0.25f, 0.075f);
    SetupBone(Bone::R_Arm, Bone::Spine, U, F, -70, 10, 50, C::Capsule, 0.25f, 0.075f);
    SetupBone(Bone::L_Elbow, Bone::L_Arm, F, U, -90, 0, 0, C::Capsule, 0.25f, 0.075f);
    SetupBone(Bone::R_Elbow, Bone::R_Arm, F, U, -90, 0, 0, C::Capsule, 0.2f, 0.075f);
    // The root has no SetupBone call, so its parent stays Bone::Character, which is not a valid
    // index into bones. Code that follows parent must skip the root, as BuildJoints does.
    root().colliderType = C::Box;
    root().density = 0.1f;

    for (BoneData& b : bones)
        if (b.colliderType == C::Capsule) BuildCapsule(b);
    BuildBoxes();
    BuildHead();
    // Colliders stay off until Ragdoll(true), so the animated bones do not collide while the
    // character moves normally.
    for (BoneData& b : bones) b.collider->SetEnabled(false);
    BuildBodies();
    BuildJoints();
    const int ignoreRaycast = engine::LayerMask::NameToLayer("Ignore Raycast");
    for (BoneData& b : bones) b.anchor->gameObject()->layer = ignoreRaycast;

    // The model root is kept apart from its descendants because it is blended in local space and
    // captured at another moment: when the fall starts, not when it ends.
    rootChunk = HumanChunk(modelRoot);
    Descendants(modelRoot, [this](Transform* t) { chunks.emplace_back(t); });
    return true;
}

void CharacterRagdoll::SetupBone(Bone b, Bone parent, Vector3 twist, Vector3 swing, float low, float high,
                                 float swingLimit, ColliderType type, float radiusScale, float density) {
    BoneData& d = bone(b);
    d.parent = parent;
    d.axis = twist;
    d.normalAxis = swing;
    d.minLimit = low;
    d.maxLimit = high;
    d.swingLimit = swingLimit;
    d.colliderType = type;
    d.radiusScale = radiusScale;
    d.density = density;
    bone(parent).children.push_back(b);
}

void CharacterRagdoll::BuildCapsule(BoneData& b) {
    Transform* t = b.anchor.Get();
    Vector3 end;
    // A thigh or upper arm has one child and ends at the knee or elbow. A lower leg or forearm has
    // none, so its end has to be estimated.
    if (b.children.size() == 1) {
        end = bone(b.children[0]).anchor->position();
    } else {
        // Continue the limb past its end by the parent-to-bone offset.
        end = t->position() + (t->position() - bone(b.parent).anchor->position());
    }
    const Vector3 local = t->InverseTransformPoint(end);
    const int axis = LargestAxis(local);
    // The sign is kept because it tells which way the limb runs. With d = -0.4 and a radius scale
    // of 0.3, the capsule is 0.4 high with radius 0.12 and centred at -0.2, so it spans from the
    // bone's origin to its end.
    float d = At(local, axis);
    if (b.children.size() != 1) {
        // Reach the farthest descendant (hand, foot, toes) along that axis.
        Descendants(t, [&](Transform* x) {
            const float along = At(t->InverseTransformPoint(x->position()), axis);
            // Only grows the length in the direction already chosen: from d = -0.4, a foot at
            // -0.45 gives -0.45, while a descendant at +0.1 changes nothing.
            d = d > 0 ? std::max(d, along) : std::min(d, along);
        });
    }
    auto* capsule = t->gameObject()->AddComponent<engine::CapsuleCollider>();
    capsule->direction = axis;
    capsule->height = std::abs(d);
    capsule->radius = std::abs(d) * b.radiusScale;
    Vector3 centre;
    At(centre, axis) = d / 2;
    capsule->center = centre;
    b.collider = capsule;
}

void CharacterRagdoll::BuildBoxes() {
    Transform* spine = bone(Bone::Spine).anchor.Get();
    // Hips and spine start from the same four points, so their boxes would overlap. The cut below
    // gives the hips the lower part and the spine the upper part.
    for (Bone which : {Bone::Root, Bone::Spine}) {
        BoneData& b = bone(which);
        Transform* t = b.anchor.Get();
        // The bounds of the four limb roots, in the bone's space.
        Vector3 lo(INFINITY, INFINITY, INFINITY), hi(-INFINITY, -INFINITY, -INFINITY);
        for (Bone limb : {Bone::L_Hip, Bone::R_Hip, Bone::L_Arm, Bone::R_Arm}) {
            const Vector3 p = t->InverseTransformPoint(bone(limb).anchor->position());
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
        // The thinnest side is raised to half of the longest.
        Vector3 size = hi - lo;
        const int longest = LargestAxis(size);
        int thinnest = 0;
        for (int a = 1; a < 3; ++a)
            if (std::abs(At(size, a)) < std::abs(At(size, thinnest))) thinnest = a;
        // A quarter of the longest side goes to each side of the middle: a longest side of 0.4
        // makes this one 0.2 thick. Limb roots lie nearly in a plane, which would otherwise leave
        // a box with almost no depth.
        const float mid = (At(lo, thinnest) + At(hi, thinnest)) / 2, half = At(size, longest) / 4;
        At(lo, thinnest) = mid - half;
        At(hi, thinnest) = mid + half;
        // Cut through the spine across the axis closest to the spine's up.
        const Vector3 upLocal = t->InverseTransformDirection(spine->up());
        const int upAxis = LargestAxis(upLocal);
        const bool upPositive = At(upLocal, upAxis) > 0;
        // Clamping keeps the cut inside the bounds, so neither box can get a negative size even if
        // the spine lies outside the limb roots.
        const float cut = std::clamp(At(t->InverseTransformPoint(spine->position()), upAxis), At(lo, upAxis),
                                     At(hi, upAxis));
        // For the hips with an axis pointing up, the top is lowered to the cut. If that axis
        // points down, "below" has the larger coordinates, so the low bound is raised instead. The
        // spine does the opposite in both cases.
        const bool keepBelow = which == Bone::Root;
        // "Below" is toward smaller coordinates when the axis points up, larger otherwise.
        if (keepBelow == upPositive)
            At(hi, upAxis) = cut;
        else
            At(lo, upAxis) = cut;
        auto* box = t->gameObject()->AddComponent<engine::BoxCollider>();
        box->center = (lo + hi) * 0.5f;
        box->size = hi - lo;
        b.collider = box;
    }
}

void CharacterRagdoll::BuildHead() {
    BoneData& b = bone(Bone::Head);
    Transform* t = b.anchor.Get();
    const float radius =
        0.25f * Vector3::Distance(bone(Bone::L_Arm).anchor->position(), bone(Bone::R_Arm).anchor->position());
    // Pushing the sphere away from the hips by its own radius makes its surface touch the head
    // bone's origin, so it covers the skull and not the neck. Shoulders 0.4 apart give a radius of
    // 0.1.
    const Vector3 away = t->InverseTransformDirection(t->position() - root().anchor->position()).normalized();
    auto* sphere = t->gameObject()->AddComponent<engine::SphereCollider>();
    sphere->radius = radius;
    sphere->center = away * radius;
    b.collider = sphere;
}

void CharacterRagdoll::BuildBodies() {
    for (BoneData& b : bones) {
        auto* body = b.anchor->gameObject()->AddComponent<engine::Rigidbody>();
        // Here density is a share of the total, not mass per volume. The shares set in Build add
        // up to 1, so at 80 the hips weigh 8 and each lower leg 4. Changing one share changes the
        // total unless another makes up for it.
        body->mass = b.density * ragdollMass;
        body->isKinematic = true;
        b.rigidbody = body;
    }
}

void CharacterRagdoll::BuildJoints() {
    // Starts at 1 because the root hangs from nothing. Bodies must already exist on all bones, as
    // each joint connects to its parent's body.
    for (int i = 1; i < BONE_COUNT; ++i) {
        BoneData& b = bones[i];
        Transform* t = b.anchor.Get();
        auto* joint = t->gameObject()->AddComponent<engine::ConfigurableJoint>();
        joint->connectedBody = bone(b.parent).rigidbody;
        joint->anchor = Vector3::zero;
        joint->axis = ClosestLocalAxis(*t, b.axis);
        joint->secondaryAxis = ClosestLocalAxis(*t, b.normalAxis);
        using M = engine::ConfigurableJointMotion;
        joint->xMotion = joint->yMotion = joint->zMotion = M::Locked;
        // A six-way joint holds the asymmetric twist that a cone joint cannot.
        joint->angularXMotion = M::Limited;
        joint->lowAngularXLimit.limit = b.minLimit;
        joint->highAngularXLimit.limit = b.maxLimit;
        // A swing limit of 0 locks the axis, so knees and elbows bend only around their twist
        // axis, like hinges.
        joint->angularYMotion = b.swingLimit > 0 ? M::Limited : M::Locked;
        joint->angularYLimit.limit = b.swingLimit;
        joint->angularZMotion = M::Locked;
        joint->enableCollision = false;
        b.joint = joint;
    }
}

// More than a query: on a missing bone it also frees the character, clearing isBusy and enabling
// its controller, so that it is not stuck in a fall that can no longer finish. Later calls stop at
// isInitialized until a new build succeeds.
bool CharacterRagdoll::LostModel() {
    for (const BoneData& b : bones)
        if (!b.anchor) {
            // The model went away (destroyed with its scene, or by a script): nothing to move.
            isInitialized = false;
            state = State::Normal;
            if (character) {
                character->characterLocomotion.isBusy = false;
                if (auto* controller = character->GetComponent<engine::CharacterController>())
                    controller->SetEnabled(true);
            }
            return true;
        }
    return false;
}

void CharacterRagdoll::Ragdoll(bool active, bool standUp) {
    if (!isInitialized || LostModel()) return;
    autoStandUp = standUp;
    // Both clocks restart on either switch: changeTime times the stand-up blend, stableTime the
    // wait for stillness.
    changeTime = stableTime = engine::Time::time();
    for (BoneData& b : bones) {
        // Bodies must leave kinematic mode before the push below, since forces do not move a
        // kinematic body.
        if (auto* body = b.rigidbody.Get()) body->isKinematic = !active;
        if (auto* c = b.collider.Get()) c->SetEnabled(active);
    }
    if (active) {
        rootChunk.Snapshot();
        character->characterLocomotion.isBusy = true;
        state = State::Ragdoll;
        // This is the velocity SmoothDamp carries from frame to frame. Left over from an earlier
        // fall, it would jerk the character at the start of this one.
        interpolation = Vector3::zero;
        auto* controller = character->GetComponent<engine::CharacterController>();
        const Vector3 velocity = controller ? controller->velocity() : Vector3::zero;
        // Giving the bodies the controller's velocity lets the fall continue the run or jump
        // instead of dropping straight down.
        for (BoneData& b : bones)
            if (auto* body = b.rigidbody.Get()) body->AddForce(velocity, engine::ForceMode::VelocityChange);
        return;
    }
    state = State::Recover;
    startRecover = true;
    // The fallen pose must be captured before PlaceOnGround, because moving the character carries
    // along the bones parented under it.
    for (HumanChunk& c : chunks) c.Snapshot();
    PlaceOnGround();
    const bool faceDown = root().anchor->forward().y < 0;
    PlayStandUp(faceDown);
    // The knees-to-head direction points forward for a body on its face and backward for one on
    // its back, so it is negated there. The turn itself waits for the first UpdateRecover.
    startRecoverDirection = faceDown ? GetRagdollDirection() : -GetRagdollDirection();
}

void CharacterRagdoll::PlaceOnGround() {
    Transform* hips = root().anchor.Get();
    Transform* self = character->transform();
    const engine::Ray ray(hips->position(), Vector3::down);
    const int count = engine::Physics::RaycastNonAlloc(ray, hitBuffer.data(), static_cast<int>(hitBuffer.size()),
                                                       GROUND_SEARCH, engine::Physics::DefaultRaycastLayers,
                                                       engine::QueryTriggerInteraction::Ignore);
    const engine::RaycastHit* ground = nullptr;
    for (int i = 0; i < count; ++i) {
        Transform* t = hitBuffer[i].transform();
        // The ray starts inside the body, so hits on the character or its own bones are passed
        // over. Otherwise it could be placed on top of itself.
        if (!t || t == self || t->IsChildOf(self) || t == hips || t->IsChildOf(hips)) continue;
        // The nearest qualifying hit, whatever order the buffer holds them in.
        if (!ground || hitBuffer[i].distance < ground->distance) ground = &hitBuffer[i];
    }
    // With no ground within GROUND_SEARCH below the hips, the character stays where it trailed to
    // and still stands up.
    if (!ground) return;
    auto* controller = character->GetComponent<engine::CharacterController>();
    const float skin = controller ? controller->skinWidth : 0;
    self->SetPosition(ground->point + Vector3::up * skin);
}

void CharacterRagdoll::PlayStandUp(bool faceDown) {
    // A character animator takes over completely: an empty path or a clip that fails to load does
    // not fall back to the controller states below. The blend in UpdateRecover runs whether or not
    // a clip plays.
    if (CharacterAnimator* ca = charAnimator.Get()) {
        const std::string& path = faceDown ? ca->standFaceDown : ca->standFaceUp;
        if (path.empty()) return;
        std::string error;
        engine::AnimationClip* clip = engine::LoadClipByPath(path, error);
        if (!clip) {
            engine::Debug::LogWarning("CharacterRagdoll: " + error, ca);
            return;
        }
        ca->CrossFadeGesture(clip, 1, nullptr, 0, 0.25f);
        return;
    }
    engine::Animator* a = animator.Get();
    const std::string& state = faceDown ? standFaceDownState : standFaceUpState;
    if (a && !state.empty()) a->CrossFade(state, 0);
}

Vector3 CharacterRagdoll::GetRagdollDirection() const {
    const Transform* head = bone(Bone::Head).anchor.Get();
    const Transform* lk = bone(Bone::L_Knee).anchor.Get();
    const Transform* rk = bone(Bone::R_Knee).anchor.Get();
    if (!head || !lk || !rk) return Vector3::zero;
    const Vector3 knees = (lk->position() + rk->position()) * 0.5f;
    // Height is dropped, so the result lies flat and is not normalized. It is zero when a bone is
    // missing and close to zero when the body is upright, so callers check its length before
    // turning toward it.
    return Vector3::Scale(head->position() - knees, PLANE_XZ);
}

// Has to run after the animation has posed the model, because the recovery blend reads that pose
// as its target.
void CharacterRagdoll::Update() {
    if (!isInitialized || !character || LostModel()) return;
    if (state == State::Ragdoll) UpdateRagdoll();
    else if (state == State::Recover) UpdateRecover();
}

void CharacterRagdoll::UpdateRagdoll() {
    Transform* self = character->transform();
    Transform* hips = root().anchor.Get();
    const float dt = engine::Time::deltaTime();
    self->SetPosition(
        Vector3::SmoothDamp(self->position(), hips->position(), interpolation, SMOOTH_RAGDOLL_FOLLOW, INFINITY, dt));
    const Vector3 facing = GetRagdollDirection();
    if (facing.sqrMagnitude() > 1e-8f) self->SetRotation(Quaternion::LookRotation(facing, Vector3::up));
    if (!autoStandUp) return;
    const float now = engine::Time::time();
    engine::Rigidbody* body = root().rigidbody.Get();
    // Each frame with the hips above STILL_SPEED restarts the wait. If they last moved at 3.0 s,
    // standing up begins on the first frame past 3.5 s. Only the hips count, so a twitching arm
    // does not delay it.
    if (body && body->velocity().magnitude() > STILL_SPEED) stableTime = now;
    if (now - stableTime > STILL_TIME) character->SetRagdoll(false, false);
}

void CharacterRagdoll::UpdateRecover() {
    Transform* self = character->transform();
    if (startRecover) {
        startRecover = false;
        if (startRecoverDirection.sqrMagnitude() > 1e-8f)
            self->SetRotation(Quaternion::LookRotation(startRecoverDirection, Vector3::up));
    }
    // Runs from 0 to 1 over SMOOTH_RAGDOLL_TRANSITION: 0.3 s after the switch it is 0.4, so the
    // pose is 40 percent animation.
    const float t = engine::Mathf::Clamp01((engine::Time::time() - changeTime) / SMOOTH_RAGDOLL_TRANSITION);
    if (Transform* model = rootChunk.transform.Get()) {
        model->SetLocalPosition(Vector3::Lerp(rootChunk.localPosition, model->localPosition(), t));
        model->SetLocalRotation(Quaternion::Slerp(rootChunk.localRotation, model->localRotation(), t));
    }
    // The animated pose of this frame, before the blend changes it.
    std::vector<Quaternion> animated;
    animated.reserve(chunks.size());
    // Taken for all bones first, since turning a parent below also changes the world rotation of
    // its children. An entry is added even for a lost bone so that the indices still match chunks.
    for (const HumanChunk& c : chunks) animated.push_back(c.transform ? c.transform->rotation() : Quaternion{});
    Transform* hips = root().anchor.Get();
    for (size_t i = 0; i < chunks.size(); ++i) {
        const HumanChunk& c = chunks[i];
        Transform* x = c.transform.Get();
        if (!x) continue;
        // Only the hips have their position blended. The other bones keep their offsets and follow
        // through rotation, so limb lengths do not change.
        if (x == hips) x->SetPosition(Vector3::Lerp(c.worldPosition, x->position(), t));
        // An unchanged local rotation means the animation does not drive this bone. It is left to
        // follow its parent and not held at its old world rotation.
        if (x->localRotation() != c.localRotation)
            x->SetRotation(Quaternion::Slerp(c.worldRotation, animated[i], t));
    }
    // At t = 1 the blend has just written the pure animated pose, so control returns without a
    // visible jump.
    if (t >= 1) {
        state = State::Normal;
        CharacterLocomotion& locomotion = character->characterLocomotion;
        locomotion.isBusy = false;
        // The character stood up on the ground: its first grounded frame is not a landing.
        locomotion.lastGroundTime = engine::Time::time();
        locomotion.verticalSpeed = 0;
    }
}

}  // namespace Orvane::Characters
