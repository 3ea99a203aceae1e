// A humanoid character turned into a physics ragdoll and back: eleven bodies with colliders and
// limited joints built from the model's bones, the character trailing the body while it falls,
// and a blend from the ragdoll pose back into the animation when it stands up.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"

namespace Orvane::Characters {

class Character;
class CharacterAnimator;

class CharacterRagdoll {
public:
    enum class State { Normal = 0, Ragdoll = 1, Recover = 2 };
    enum class Bone {
        Root = 0,
        L_Hip = 1,
        L_Knee = 2,
        R_Hip = 3,
        R_Knee = 4,
        Spine = 5,
        L_Arm = 6,
        L_Elbow = 7,
        R_Arm = 8,
        R_Elbow = 9,
        Head = 10,
        Character = 11
    };
    enum class ColliderType { Capsule, Box, Sphere };
    static constexpr int BONE_COUNT = 11;

    struct BoneData {
        std::string name;
        engine::Ref<engine::Transform> anchor;
        engine::Ref<engine::ConfigurableJoint> joint;
        engine::Ref<engine::Rigidbody> rigidbody;
        engine::Ref<engine::Collider> collider;
        Bone parent = Bone::Character;
        float minLimit = 0, maxLimit = 0, swingLimit = 0;
        engine::Vector3 axis, normalAxis;
        float radiusScale = 0;
        ColliderType colliderType = ColliderType::Capsule;
        std::vector<Bone> children;
        float density = 0.1f;
    };

    struct HumanChunk {
        engine::Ref<engine::Transform> transform;
        engine::Vector3 localPosition, worldPosition;
        engine::Quaternion worldRotation, localRotation;
        HumanChunk() = default;
        explicit HumanChunk(engine::Transform* t) : transform(t) { Snapshot(); }
        void Snapshot();
    };

    static constexpr float SMOOTH_RAGDOLL_FOLLOW = 0.2f;
    static constexpr float SMOOTH_RAGDOLL_TRANSITION = 0.75f;
    static inline const engine::Vector3 PLANE_XZ{1, 0, 1};
    static constexpr float STILL_SPEED = 0.1f;
    static constexpr float STILL_TIME = 0.5f;
    static constexpr float GROUND_SEARCH = 5;
    // Without a character animator to say otherwise.
    static constexpr float DEFAULT_MASS = 80;

    Character* character = nullptr;
    // The character's animator (none without one) and the model's engine animator.
    engine::Ref<CharacterAnimator> charAnimator;
    engine::Ref<engine::Animator> animator;
    // Total mass of the bodies.
    float ragdollMass = DEFAULT_MASS;
    // Without a character animator, the states of the model's controller played to stand up.
    std::string standFaceUpState = "StandUpFaceUp";
    std::string standFaceDownState = "StandUpFaceDown";

    State state = State::Normal;
    bool isInitialized = false;
    engine::Vector3 interpolation;
    float changeTime = -100;
    float stableTime = -100;
    std::vector<HumanChunk> chunks;
    HumanChunk rootChunk;
    bool startRecover = false;
    engine::Vector3 startRecoverDirection;
    bool autoStandUp = false;
    std::array<BoneData, BONE_COUNT> bones;
    std::array<engine::RaycastHit, 10> hitBuffer;

    // Builds at once when the character has a humanoid model.
    CharacterRagdoll(Character* character, engine::Animator* animator, float ragdollMass);
    CharacterRagdoll(const CharacterRagdoll&) = delete;
    CharacterRagdoll& operator=(const CharacterRagdoll&) = delete;
    ~CharacterRagdoll();

    bool Initialize(bool forceInitialize = false);
    void Ragdoll(bool active, bool autoStandUp);
    State GetState() const noexcept { return state; }
    // After every frame: trailing while a ragdoll, the blend while recovering.
    void Update();
    engine::Vector3 GetRagdollDirection() const;

    BoneData& root() { return bones[0]; }
    BoneData& bone(Bone b) { return bones[static_cast<int>(b)]; }
    const BoneData& bone(Bone b) const { return bones[static_cast<int>(b)]; }

    // The humanoid bones the ragdoll is made of, in Bone order.
    static std::array<engine::HumanBodyBones, BONE_COUNT> HumanBones();
    // Builds from the given bone transforms (in Bone order) under the model root.
    bool Build(engine::Transform* modelRoot, const std::array<engine::Transform*, BONE_COUNT>& boneTransforms);

private:
    void SetupBone(Bone b, Bone parent, engine::Vector3 twist, engine::Vector3 swing, float low, float high,
                   float swingLimit, ColliderType type, float radiusScale, float density);
    void BuildCapsule(BoneData& b);
    void BuildBoxes();
    void BuildHead();
    void BuildBodies();
    void BuildJoints();
    void Clear();
    // True (and back to Normal, no longer built) when a bone of the model is gone.
    bool LostModel();
    void UpdateRagdoll();
    void UpdateRecover();
    void PlaceOnGround();
    void PlayStandUp(bool faceDown);
};

}  // namespace Orvane::Characters
