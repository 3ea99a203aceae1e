// The animation graph: named graphs of nodes (clip players, controller players, layer mixers)
// whose output drives an animator. Graphs are updated once a frame on game time (or unscaled
// time, or only when asked); nodes blend real poses, each input with its weight.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/controller_state.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

class Animator;
class AnimationClip;
class AnimatorController;
class AvatarMask;
class PlayableGraph;

enum class DirectorUpdateMode { GameTime = 0, UnscaledGameTime = 1, Manual = 2 };

// What a node sees while the graph evaluates.
struct PlayableContext {
    const Skeleton* skeleton = nullptr;
    const HumanBoneMap* humans = nullptr;
    const Pose* bind = nullptr;
    std::vector<ClipContribution>* clips = nullptr;
};

class Playable : public Object {
    ENGINE_OBJECT(Playable, Object)
public:
    struct Input {
        Ref<Playable> source;
        float weight = 0;
    };

    PlayableGraph* graph() const;
    int GetInputCount() const { return static_cast<int>(inputs_.size()); }
    void SetInputCount(int count);
    Playable* GetInput(int port) const;
    float GetInputWeight(int port) const;
    void SetInputWeight(int port, float weight);

    double GetTime() const noexcept { return time_; }
    void SetTime(double time);
    float GetSpeed() const noexcept { return speed_; }
    void SetSpeed(float speed) noexcept { speed_ = speed; }
    // Infinite by default; a node past its duration is done.
    double GetDuration() const noexcept { return duration_; }
    void SetDuration(double d) noexcept { duration_ = d; }
    bool IsDone() const noexcept { return time_ >= duration_; }
    void Pause() noexcept { paused_ = true; }
    void Play() noexcept { paused_ = false; }

    // Removes the node from its graph (its inputs and outputs are disconnected).
    void Destroy();
    bool IsValid() const noexcept { return graph_ != nullptr && !IsDestroyed(); }

    virtual void PrepareFrame(double dt);
    virtual void Evaluate(const PlayableContext& ctx, Pose& out, float weight);

protected:
    friend class PlayableGraph;
    PlayableGraph* graph_ = nullptr;
    std::vector<Input> inputs_;
    double time_ = 0, prevTime_ = 0;
    double duration_ = 1e300;
    float speed_ = 1;
    bool paused_ = false;
    int frame_ = -1;  // the graph frame it was last prepared in (a node with two outputs advances once)
};

class AnimationClipPlayable : public Playable {
    ENGINE_OBJECT(AnimationClipPlayable, Playable)
public:
    Ref<AnimationClip> clip;
    void Evaluate(const PlayableContext& ctx, Pose& out, float weight) override;
};

class AnimatorControllerPlayable : public Playable {
    ENGINE_OBJECT(AnimatorControllerPlayable, Playable)
public:
    ControllerState state;
    Ref<AnimatorController> controller;
    void PrepareFrame(double dt) override;
    void Evaluate(const PlayableContext& ctx, Pose& out, float weight) override;
    // The controller's own time: moves the first layer's state (synchronising with another).
    void SetControllerTime(double seconds);
    double GetControllerTime() const { return state.time(); }
};

// Input 0 is the pose below; each higher input is blended over it by its weight, limited to
// the bones of its mask when it has one.
class AnimationLayerMixerPlayable : public Playable {
    ENGINE_OBJECT(AnimationLayerMixerPlayable, Playable)
public:
    void SetLayerMaskFromAvatarMask(int port, AvatarMask* mask);
    void Evaluate(const PlayableContext& ctx, Pose& out, float weight) override;

private:
    std::vector<Ref<AvatarMask>> masks_;
    std::vector<std::vector<float>> maskWeights_;
    std::vector<const Skeleton*> maskFor_;
    Pose scratch_;
};

class PlayableGraph : public Object {
    ENGINE_OBJECT(PlayableGraph, Object)
public:
    // Kept by the running engine until Destroy (or the engine ends).
    static PlayableGraph* Create(std::string name);
    void Destroy();
    bool IsValid() const noexcept { return !IsDestroyed(); }

    DirectorUpdateMode updateMode = DirectorUpdateMode::GameTime;
    void SetTimeUpdateMode(DirectorUpdateMode mode) noexcept { updateMode = mode; }
    void Play() noexcept { playing_ = true; }
    void Stop() noexcept { playing_ = false; }
    bool IsPlaying() const noexcept { return playing_; }

    AnimationClipPlayable* CreateClipPlayable(AnimationClip* clip);
    AnimatorControllerPlayable* CreateControllerPlayable(AnimatorController* controller);
    AnimationLayerMixerPlayable* CreateLayerMixer(int inputCount);

    // Connects source's output into port `destinationPort` of destination (growing its inputs),
    // with weight 0 as a new input has; false when either node is not of this graph or a cycle
    // would form.
    bool Connect(Playable* source, Playable* destination, int destinationPort);
    void Disconnect(Playable* destination, int port);
    void DestroyPlayable(Playable* node);

    // The output: drives the animator (binding this graph to it, which destroys the animator's
    // previous graph) from the source node.
    void SetOutput(Animator* animator, Playable* source);
    Animator* outputAnimator() const;
    Playable* outputSource() const;

    // Advances every node reachable from the output by dt (the engine does this every frame
    // for a playing graph that is not Manual, before its animator evaluates).
    void PrepareFrame(double dt);
    void EvaluatePose(const PlayableContext& ctx, Pose& out);
    const std::vector<ObjectPtr<Playable>>& nodes() const noexcept { return nodes_; }
    int frame() const noexcept { return frame_; }

private:
    template <class T> T* Add();
    std::vector<ObjectPtr<Playable>> nodes_;
    Ref<Animator> output_;
    Ref<Playable> outputSource_;
    bool playing_ = false;
    int frame_ = 0;
};

}  // namespace engine
