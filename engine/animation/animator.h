// The Animator: plays a controller (or the animation graph bound to it) on the bones below its
// object, every frame after Update: samples and blends the layers, writes the bone transforms,
// runs the IK pass, fires clip events and hands root motion to the object or to a component
// that takes it.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/controller_state.h"
#include "engine/animation/ik.h"
#include "engine/animation/model_asset.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class PlayableGraph;

// Stored as numbers in scene files.
enum class AnimatorCullingMode { AlwaysAnimate = 0, CullUpdateTransforms = 1, CullCompletely = 2 };
enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

// Components on the animator's object that take part in the IK pass of layers that ask for one.
class IAnimatorIK {
public:
    virtual ~IAnimatorIK() = default;
    virtual void OnAnimatorIK(int layerIndex) = 0;
};

// A component on the animator's object that takes the root motion instead of the object
// (it reads deltaPosition and deltaRotation, and may call ApplyBuiltinRootMotion).
class IAnimatorMove {
public:
    virtual ~IAnimatorMove() = default;
    virtual void OnAnimatorMove() = 0;
};

// The event being dispatched, for receivers that weigh it (footsteps of faint clips).
struct AnimationEventInfo {
    const AnimationEvent* event = nullptr;
    const AnimationClip* clip = nullptr;
    float weight = 0;
    int layer = 0;
};

// Components on the animator's object that hear every clip event, whatever its function name
// (after the event was sent by name).
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEventInfo& info) = 0;
};

class Animator : public Behaviour {
    ENGINE_OBJECT(Animator, Behaviour)
public:
    Ref<AnimatorController> controller;
    Ref<ModelAsset> avatar;
    bool applyRootMotion = false;
    float speed = 1;
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("controller", controller);
        v("avatar", avatar);
        v("applyRootMotion", applyRootMotion);
        v("speed", speed);
        v("cullingMode", cullingMode);
    }

    static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    // Parameters, by name or hashed id. Unknown names log a warning and change nothing.
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int id, float value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int id, int value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    float GetFloat(std::string_view name) { return GetFloat(StringToHash(name)); }
    float GetFloat(int id);
    int GetInteger(std::string_view name) { return GetInteger(StringToHash(name)); }
    int GetInteger(int id);
    bool GetBool(std::string_view name) { return GetBool(StringToHash(name)); }
    bool GetBool(int id);
    bool HasParameter(int id);

    // Layer -1 means the first layer that has the state. normalizedTime < 0 keeps the time of
    // a state already playing (Play) or starts at 0.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = -1);
    void CrossFade(std::string_view stateName, float fadeSeconds, int layer = -1, float normalizedTime = -1);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer);
    bool IsInTransition(int layer);
    int layerCount();
    float GetLayerWeight(int layer);
    void SetLayerWeight(int layer, float weight);

    // Humanoid avatars.
    bool isHuman() const;
    Transform* GetBoneTransform(HumanBodyBones bone);
    // The bone transforms below the object, by skeleton index (bound on first use).
    const std::vector<Ref<Transform>>& bones();
    void Rebind();

    // IK goals, valid inside OnAnimatorIK; weights fall back to 0 before each layer's pass.
    void SetIKPosition(AvatarIKGoal goal, Vector3 position);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotation(AvatarIKGoal goal, Quaternion rotation);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    void SetIKHintPosition(AvatarIKGoal goal, Vector3 position);
    void SetIKHintPositionWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal);
    float GetIKPositionWeight(AvatarIKGoal goal);
    void SetLookAtPosition(Vector3 position);
    void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                         float clampWeight = 0.5f);

    // Root motion of the last frame, in world space.
    Vector3 deltaPosition() const noexcept { return deltaPosition_; }
    Quaternion deltaRotation() const noexcept { return deltaRotation_; }
    // Moves the object by the frame's root motion (what happens without an IAnimatorMove).
    void ApplyBuiltinRootMotion();

    // A named clip curve of the current pose, weighted by the clips' weights (0 when no playing
    // clip has it).
    float GetCurve(std::string_view name) const;

    // Advances and applies one frame of dt seconds (scaled by `speed`); the engine calls it
    // after Update. Public for tools and benchmarks.
    void Evaluate(float dt);

    // The last pose written (local transforms by skeleton index) and the clips in it.
    const Pose& pose() const noexcept { return pose_; }
    const std::vector<ClipContribution>& playingClips() const noexcept { return clips_; }
    ControllerState& state();

    // Inside an event's dispatch: the event, its clip and weight; none otherwise.
    static const AnimationEventInfo* CurrentEvent();

    // Render answers whether the animator's model was seen in the last drawn frame: 1 seen,
    // 0 not seen, -1 unknown (nothing drawn yet; headless). Culling acts only on 0.
    using VisibilityQuery = int (*)(const Animator&);
    static void SetVisibilityQuery(VisibilityQuery query);

    // The graph that drives this animator instead of its controller; binding another graph
    // destroys the one bound before.
    PlayableGraph* boundGraph() const;
    void BindGraph(PlayableGraph* graph);
    // Lets go of the bound graph without destroying it (the graph's output moved elsewhere).
    void UnbindGraph() { graph_ = Ref<PlayableGraph>(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    void EnsureState();
    void ApplyPose();
    void RunIK();
    void SolveIKGoals();
    void FireEvents();
    void ExtractRootMotion(float dt);
    const Skeleton* skeleton() const;
    void ForEachController(const std::function<void(ControllerState&)>& fn);

    ControllerState state_;
    const AnimatorController* stateFor_ = nullptr;
    const CompiledController* compiledFor_ = nullptr;
    std::vector<Ref<Transform>> bones_;
    const ModelAsset* boundAvatar_ = nullptr;
    Pose pose_;
    std::vector<ClipContribution> clips_;
    std::array<TwoBoneGoal, 4> goals_{};
    Vector3 lookAtPosition_{};
    float lookAtWeight_ = 0, lookAtBody_ = 0, lookAtHead_ = 1, lookAtClamp_ = 0.5f;
    Vector3 deltaPosition_{};
    Quaternion deltaRotation_ = Quaternion::identity;
    Ref<PlayableGraph> graph_;
    bool inIK_ = false;
    std::vector<Vector3> boneFacing_;  // per bone, its facing in its own space (look-at)
    const ModelAsset* boneFacingFor_ = nullptr;
    std::vector<LookAtBone> lookChain_;
};

}  // namespace engine
