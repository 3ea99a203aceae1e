// The animation graph of a character: the default controller, then the states (poses or
// controllers on three layers, kept ordered by layer), then the gestures (one-shot clips),
// each a node of two-input layer mixers chained between four fixed mixers.
#pragma once

#include <memory>
#include <vector>

#include "engine/animation/playable_graph.h"
#include "engine/core/object.h"

namespace engine {
class AnimationClip;
class AnimatorController;
class AvatarMask;
}  // namespace engine

namespace Orvane::Characters {

class CharacterAnimation;
class CharacterAnimator;
class CharacterState;

// One node of the chain: input 0 of its mixer is whatever lies below it, input 1 its own
// animation (masked by avatarMask).
class PlayableBase {
public:
    virtual ~PlayableBase() = default;

    float fadeIn = 0, fadeOut = 0, speed = 1, weight = 1;
    engine::Ref<engine::AvatarMask> avatarMask;
    engine::Ref<engine::AnimationLayerMixerPlayable> mixer;

    void UpdateMixerWeights(float weight);
    // Joins the nodes below and above it again and lets its own nodes go one frame later.
    void Destroy();
    // True once the node is finished.
    virtual bool Update() = 0;
    virtual void Stop(float fadeOut) = 0;

    engine::Playable* animation() const { return animation_.Get(); }

protected:
    // Puts `own` into a new mixer chained between `below` and port 0 of `above`.
    bool Chain(engine::PlayableGraph& graph, engine::Playable* below, engine::Playable* above, engine::Playable* own);
    engine::Ref<engine::Playable> animation_;
};

class PlayableGesture : public PlayableBase {
public:
    static constexpr double NO_FREEZE = -100;

    engine::Ref<engine::AnimationClip> animationClip;
    double endFreezeTime = NO_FREEZE;

    // None when there is no clip or the nodes cannot be chained.
    static std::unique_ptr<PlayableGesture> Create(engine::PlayableGraph& graph, engine::AnimationClip* clip,
                                                   engine::AvatarMask* mask, float fadeIn, float fadeOut, float speed,
                                                   engine::Playable* below, engine::Playable* above);
    bool Update() override;
    void Stop(float fadeOut) override;
    // Freezes the clip (speed 0) for `extra` seconds when less than that remains of it.
    void StretchDuration(float extra);
};

class PlayableState : public PlayableBase {
public:
    int layer = 0;
    engine::Ref<engine::AnimationClip> animationClip;
    engine::Ref<CharacterState> characterState;
    bool isDisposing = false;
    float currentWeight = 0;

    bool Update() override;
    void Stop(float fadeOut) override;
    // Lets the animation run `extra` more seconds and ends the state then (a replaced state).
    void StretchDuration(float extra);
    // What the state does when its layer is reset (a CharacterState plays its exit clip).
    virtual void OnExit(CharacterAnimation&) {}

protected:
    bool Init(engine::PlayableGraph& graph, engine::Playable* own, engine::AvatarMask* mask, float weight,
              float transition, float speed, int layer, engine::Playable* below, engine::Playable* above);
};

class PlayableStateClip : public PlayableState {
public:
    static std::unique_ptr<PlayableStateClip> Create(engine::PlayableGraph& graph, engine::AnimationClip* clip,
                                                     engine::AvatarMask* mask, float weight, float transition,
                                                     float speed, int layer, engine::Playable* below,
                                                     engine::Playable* above);
};

class PlayableStateRTC : public PlayableState {
public:
    // `syncTime` >= 0 starts the controller at that time of its first layer.
    static std::unique_ptr<PlayableStateRTC> Create(engine::PlayableGraph& graph, engine::AnimatorController* rtc,
                                                    engine::AvatarMask* mask, float weight, float transition,
                                                    float speed, int layer, double syncTime, engine::Playable* below,
                                                    engine::Playable* above);
};

class PlayableStateCharacter : public PlayableState {
public:
    static std::unique_ptr<PlayableStateCharacter> Create(CharacterAnimation& animation, CharacterState* state,
                                                          engine::AvatarMask* mask, float weight, float transition,
                                                          float speed, int layer, engine::Playable* below,
                                                          engine::Playable* above);
    void OnExit(CharacterAnimation& animation) override;
};

class CharacterAnimation {
public:
    enum class Layer { Layer1 = 0, Layer2 = 1, Layer3 = 2 };

    static constexpr float EPSILON = 0.01f;
    static constexpr const char* GRAPH_NAME = "Character Graph";
    static constexpr const char* ERR_NORTC = "No Runtime Controller found in Character Animation";

    CharacterAnimator* characterAnimator = nullptr;
    engine::Ref<engine::AnimatorController> runtimeController;
    engine::Ref<engine::PlayableGraph> graph;
    engine::Ref<engine::AnimatorControllerPlayable> runtimeControllerPlayable;
    engine::Ref<engine::AnimationLayerMixerPlayable> mixerStatesInput, mixerStatesOutput;
    engine::Ref<engine::AnimationLayerMixerPlayable> mixerGesturesInput, mixerGesturesOutput;
    std::vector<std::unique_ptr<PlayableGesture>> gestures;
    std::vector<std::unique_ptr<PlayableState>> states;  // ordered by layer

    // The default state's controller, else the animator's own.
    CharacterAnimation(CharacterAnimator* owner, CharacterState* defaultState);
    ~CharacterAnimation();
    CharacterAnimation(const CharacterAnimation&) = delete;
    CharacterAnimation& operator=(const CharacterAnimation&) = delete;

    // Builds the graph on the character's animator; false (with the error logged) without a
    // controller or an animator.
    bool Setup();
    // Rebuilds the graph for another controller (a new model, a new default).
    bool ChangeRuntimeController(engine::AnimatorController* controller);
    void Destroy();
    // Advances every gesture and state; finished ones are removed.
    void Update();

    void PlayGesture(engine::AnimationClip* clip, float speed, engine::AvatarMask* mask, float transitionIn,
                     float transitionOut);
    void CrossFadeGesture(engine::AnimationClip* clip, float speed, engine::AvatarMask* mask, float transitionIn,
                          float transitionOut);
    void StopGesture(float transitionOut);

    void SetState(CharacterState* state, engine::AvatarMask* mask, float weight, float time, float speed, int layer);
    void SetState(engine::AnimatorController* rtc, engine::AvatarMask* mask, float weight, float time, float speed,
                  int layer, bool syncTime);
    void SetState(engine::AnimationClip* clip, engine::AvatarMask* mask, float weight, float time, float speed,
                  int layer);
    void ResetState(float time, int layer);
    void ChangeStateWeight(int layer, float weight);
    CharacterState* GetState(int layer) const;

    bool IsReady() const { return graph.Get() && mixerGesturesOutput.Get(); }

private:
    // Where a state of `layer` goes: after the last state whose layer is not above it.
    size_t StateInsertIndex(int layer) const;
    engine::Playable* StateBelow(size_t index) const;
    engine::Playable* StateAbove(size_t index) const;
    // Stretches the live states of the layer by `time` (a new state replaces them).
    void ReplaceLayer(int layer, float time);
    template <class Made> void InsertState(size_t index, std::unique_ptr<Made> made);
};

}  // namespace Orvane::Characters
