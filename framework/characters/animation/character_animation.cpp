// The character's animation graph and its gesture and state nodes.
#include "framework/characters/animation/character_animation.h"

#include <algorithm>
#include <limits>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/avatar_mask.h"
#include "engine/core/debug.h"
#include "engine/core/math/mathf.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "framework/characters/animation/character_animator.h"
#include "framework/characters/animation/character_state.h"
#include "framework/core/coroutines_manager.h"

namespace Orvane::Characters {

using engine::Playable;
using engine::PlayableGraph;

namespace {

// Plays gestures and states over a character's base controller by splicing nodes into one linear
// playable graph. The chain runs from the controller through the states' input mixer, the state
// layers and the states' output mixer, then likewise through the gestures to the animator. Each
// gesture or state owns a two-input layer mixer: input 0 carries the chain below it, input 1 its
// own animation. The two lists keep the order of the chain, so later entries blend over earlier
// ones. Setup has to build the graph first; after that Update moves the weights and removes what
// has finished.
constexpr double INFINITE_DURATION = 1e300;

// Drops the released nodes a frame later, once nothing evaluates them any more.
engine::Routine ReleaseLater(engine::Ref<Playable> mixer, engine::Ref<Playable> own) {
    co_yield nullptr;
    // Looked up again after the wait, because the whole graph may have been destroyed in the
    // meantime.
    if (Playable* m = mixer.Get()) m->Destroy();
    if (Playable* o = own.Get()) o->Destroy();
}

// The node whose input 0 is `node`.
Playable* NodeAbove(PlayableGraph& graph, const Playable* node) {
    // Searches every node in the graph and gives null when nothing reads from this one.
    for (const auto& n : graph.nodes())
        if (n.get() != node && n->GetInputCount() > 0 && n->GetInput(0) == node) return n.get();
    return nullptr;
}

}  // namespace

// ---- PlayableBase ----

void PlayableBase::UpdateMixerWeights(float w) {
    engine::AnimationLayerMixerPlayable* m = mixer.Get();
    if (!m) return;
    // The chain below stays at full weight; only the layer on top fades, so at w = 0 the lower
    // pose shows unchanged.
    m->SetInputWeight(0, 1);
    m->SetInputWeight(1, w);
}

// Splices a new mixer between two neighbours. Linking it into input 0 of the node above takes the
// place of that node's former link to the node below.
bool PlayableBase::Chain(PlayableGraph& graph, Playable* below, Playable* above, Playable* own) {
    engine::AnimationLayerMixerPlayable* m = graph.CreateLayerMixer(2);
    if (!m || !own) return false;
    // Both are stored before linking, so that Destroy can find and release them if a connection
    // fails.
    mixer = m;
    animation_ = own;
    if (!graph.Connect(below, m, 0) || !graph.Connect(own, m, 1) || !graph.Connect(m, above, 0)) return false;
    m->SetLayerMaskFromAvatarMask(1, avatarMask.Get());
    above->SetInputWeight(0, 1);
    // Starts invisible; the first Update gives the layer its real weight.
    UpdateMixerWeights(0);
    return true;
}

// Takes the node out of the chain by joining its neighbours: with A, B, C in a row, removing B
// makes C read from A. The links change at once, while the nodes themselves are released a frame
// later.
void PlayableBase::Destroy() {
    engine::AnimationLayerMixerPlayable* m = mixer.Get();
    PlayableGraph* graph = m ? m->graph() : nullptr;
    if (graph) {
        Playable* below = m->GetInput(0);
        // The node above is searched for, not remembered, since other layers may have been
        // inserted or removed since this one was chained.
        if (Playable* above = NodeAbove(*graph, m)) {
            if (below) graph->Connect(below, above, 0);
            else graph->Disconnect(above, 0);
        }
        graph->Disconnect(m, 0);
    }
    engine::Ref<Playable> mixerRef(m), ownRef = animation_;
    // Cleared right away, so a further Destroy finds nothing left to unlink.
    mixer = {};
    animation_ = {};
    if (Core::CoroutinesManager* host = Core::CoroutinesManager::Instance()) {
        host->StartCoroutine(ReleaseLater(mixerRef, ownRef));
    } else {
        // Without a coroutine host nothing could run the delayed release, so the nodes go
        // immediately.
        if (Playable* p = mixerRef.Get()) p->Destroy();
        if (Playable* p = ownRef.Get()) p->Destroy();
    }
}

// ---- PlayableGesture ----

std::unique_ptr<PlayableGesture> PlayableGesture::Create(PlayableGraph& graph, engine::AnimationClip* clip,
                                                         engine::AvatarMask* mask, float fadeIn, float fadeOut,
                                                         float speed, Playable* below, Playable* above) {
    if (!clip) return nullptr;
    auto g = std::make_unique<PlayableGesture>();
    g->animationClip = clip;
    g->avatarMask = mask;
    g->fadeIn = fadeIn;
    g->fadeOut = fadeOut;
    g->speed = speed;
    engine::AnimationClipPlayable* node = graph.CreateClipPlayable(clip);
    if (!node) return nullptr;
    node->SetTime(0);
    node->SetSpeed(speed);
    // The duration is what makes the node report done at the clip's end; Stop shortens it to end a
    // gesture early.
    node->SetDuration(clip->length);
    if (!g->Chain(graph, below, above, node)) {
        // Undoes whatever part of the chain was already linked.
        g->Destroy();
        return nullptr;
    }
    return g;
}

// Returns true once the gesture is over, upon which the owner destroys and erases it.
bool PlayableGesture::Update() {
    Playable* node = animation();
    if (!node) return true;
    // Set by StretchDuration: a frozen gesture's time no longer advances to its end, so the clock
    // has to finish it.
    if (endFreezeTime > 0 && engine::Time::timeAsDouble() >= endFreezeTime) {
        Stop(0);
        return true;
    }
    if (node->IsDone()) return true;
    const double time = node->GetTime(), duration = node->GetDuration();
    float w = 1;
    // Fade-out is tested first and wins where the two overlap in a short clip. With duration 2 and
    // fadeOut 0.5, time 1.75 gives weight 0.5; with fadeIn 0.2, time 0.05 gives 0.25.
    if (fadeOut > 0 && time >= duration - fadeOut)
        w = engine::Mathf::Clamp01(static_cast<float>((duration - time) / fadeOut));
    else if (fadeIn > 0 && time <= fadeIn) w = engine::Mathf::Clamp01(static_cast<float>(time / fadeIn));
    weight = w;
    UpdateMixerWeights(w);
    return false;
}

void PlayableGesture::Stop(float value) {
    fadeOut = value;
    // Moves the end to value seconds ahead on the node's time but never later than it was: at time
    // 1 of 3, a value of 0.5 ends it at 1.5.
    if (Playable* node = animation()) node->SetDuration(std::min(node->GetTime() + value, node->GetDuration()));
}

// Makes the gesture last at least extra seconds more, so that a pose remains under the gesture
// fading in over it. If too little is left, it freezes: at 1.9 of 2 with extra 0.3, the pose is
// held for 0.3 seconds.
void PlayableGesture::StretchDuration(float extra) {
    Playable* node = animation();
    if (!node || node->GetDuration() - node->GetTime() >= extra) return;
    node->SetSpeed(0);
    endFreezeTime = engine::Time::timeAsDouble() + extra;
}

// ---- PlayableState ----

bool PlayableState::Init(PlayableGraph& graph, Playable* own, engine::AvatarMask* mask, float targetWeight,
                         float transition, float playSpeed, int stateLayer, Playable* below, Playable* above) {
    avatarMask = mask;
    weight = targetWeight;
    fadeIn = transition;
    // One transition time serves both ways until Stop sets another fade-out.
    fadeOut = transition;
    speed = playSpeed;
    layer = stateLayer;
    // The weight shown starts at 0 and Update walks it to the target in weight.
    currentWeight = 0;
    own->SetSpeed(playSpeed);
    if (!Chain(graph, below, above, own)) {
        Destroy();
        return false;
    }
    return true;
}

// Returns true when the state can be removed: its node has ended, or it was disposed of and has
// faded out.
bool PlayableState::Update() {
    Playable* node = animation();
    if (!node || node->IsDone()) {
        Stop(0);
        return true;
    }
    // The sign gives the direction and the size is the time for a full 0 to 1 change. With fadeIn
    // 0.25 and a frame of 0.02 seconds the weight rises by 0.08.
    const float rate = currentWeight < weight ? fadeIn : -fadeOut;
    // A zero transition jumps straight to the target, which also avoids dividing by zero below.
    if (std::abs(rate) < std::numeric_limits<float>::epsilon()) {
        currentWeight = weight;
    } else {
        // Step toward the target and stop on it: overshooting would make it jitter around it.
        const float next = currentWeight + engine::Time::deltaTime() / rate;
        currentWeight = rate > 0 ? std::min(next, weight) : std::max(next, weight);
    }
    UpdateMixerWeights(engine::Mathf::Clamp01(currentWeight));
    // A weight of 0 alone does not remove a state: one that is not disposing may be raised again
    // by ChangeStateWeight.
    return isDisposing && currentWeight < std::numeric_limits<float>::min();
}

// Only sets a new target; Update does the fading and then reports the state as finished.
void PlayableState::Stop(float value) {
    fadeOut = value;
    isDisposing = true;
    weight = 0;
}

// Retires a replaced state without fading it: its weight stays, and it ends when its node does, at
// most extra seconds from now. The successor meanwhile fades in over a full pose. A looping clip
// at time 4 with extra 0.25 ends at 4.25.
void PlayableState::StretchDuration(float extra) {
    isDisposing = true;
    if (Playable* node = animation()) node->SetDuration(std::min(node->GetDuration(), node->GetTime() + extra));
}

std::unique_ptr<PlayableStateClip> PlayableStateClip::Create(PlayableGraph& graph, engine::AnimationClip* clip,
                                                             engine::AvatarMask* mask, float weight, float transition,
                                                             float speed, int layer, Playable* below, Playable* above) {
    if (!clip) return nullptr;
    engine::AnimationClipPlayable* node = graph.CreateClipPlayable(clip);
    if (!node) return nullptr;
    node->SetTime(0);
    // A looping clip is a pose held until the state is reset; a one-shot ends the state.
    node->SetDuration(clip->loop ? INFINITE_DURATION : clip->length);
    auto s = std::make_unique<PlayableStateClip>();
    s->animationClip = clip;
    // Init has already cleaned up after a failure, so dropping the object is enough.
    if (!s->Init(graph, node, mask, weight, transition, speed, layer, below, above)) return nullptr;
    return s;
}

std::unique_ptr<PlayableStateRTC> PlayableStateRTC::Create(PlayableGraph& graph, engine::AnimatorController* rtc,
                                                           engine::AvatarMask* mask, float weight, float transition,
                                                           float speed, int layer, double syncTime, Playable* below,
                                                           Playable* above) {
    if (!rtc || !rtc->Compiled()) return nullptr;
    engine::AnimatorControllerPlayable* node = graph.CreateControllerPlayable(rtc);
    if (!node) return nullptr;
    // A negative time leaves the new controller's clock as it was created.
    if (syncTime >= 0) node->SetControllerTime(syncTime);
    auto s = std::make_unique<PlayableStateRTC>();
    if (!s->Init(graph, node, mask, weight, transition, speed, layer, below, above)) return nullptr;
    return s;
}

std::unique_ptr<PlayableStateCharacter> PlayableStateCharacter::Create(CharacterAnimation& animation,
                                                                       CharacterState* state, engine::AvatarMask* mask,
                                                                       float weight, float transition, float speed,
                                                                       int layer, Playable* below, Playable* above) {
    engine::AnimatorController* rtc = state ? state->GetRuntimeAnimatorController() : nullptr;
    PlayableGraph* graph = animation.graph.Get();
    if (!rtc || !rtc->Compiled() || !graph) return nullptr;
    engine::AnimatorControllerPlayable* node = graph->CreateControllerPlayable(rtc);
    if (!node) return nullptr;
    auto s = std::make_unique<PlayableStateCharacter>();
    s->characterState = state;
    if (!s->Init(*graph, node, mask, weight, transition, speed, layer, below, above)) return nullptr;
    // Started only once its node is in the chain, so a state that could not be built is never
    // started.
    state->StartState(animation);
    return s;
}

// Called by ResetState before the fade-out begins; it does nothing if the state object no longer
// exists.
void PlayableStateCharacter::OnExit(CharacterAnimation& animation) {
    if (CharacterState* state = characterState.Get()) state->ExitState(animation);
}

// ---- CharacterAnimation ----

CharacterAnimation::CharacterAnimation(CharacterAnimator* owner, CharacterState* defaultState)
    : characterAnimator(owner) {
    // The default state's controller comes first, then the one already on the animator. The choice
    // is only stored here; Setup builds the graph from it.
    engine::AnimatorController* rtc = defaultState ? defaultState->GetRuntimeAnimatorController() : nullptr;
    if (!rtc && owner)
        if (engine::Animator* a = owner->animator.Get()) rtc = a->controller.Get();
    runtimeController = rtc;
}

CharacterAnimation::~CharacterAnimation() { Destroy(); }

void CharacterAnimation::Destroy() {
    // The entries are not spliced out one by one, since the graph they belong to is destroyed as a
    // whole just after.
    gestures.clear();
    states.clear();
    if (PlayableGraph* g = graph.Get()) g->Destroy();
    graph = {};
}

// Builds the graph from scratch, dropping all gestures and states. It returns false if the
// controller, the animator or the graph itself is missing.
bool CharacterAnimation::Setup() {
    engine::AnimatorController* rtc = runtimeController.Get();
    if (!rtc) {
        engine::Debug::LogError(ERR_NORTC, characterAnimator);
        return false;
    }
    engine::Animator* animator = characterAnimator ? characterAnimator->animator.Get() : nullptr;
    if (!animator) {
        engine::Debug::LogError(CharacterAnimator::EXC_NO_ANIMATOR, characterAnimator);
        return false;
    }
    // Comes after the checks, so a missing controller or animator leaves the present graph
    // running.
    Destroy();
    // The animator may still be bound to a graph that this object does not own.
    if (PlayableGraph* old = animator->boundGraph()) old->Destroy();
    // The animator runs its IK pass for the layers of its own controller: give it ours.
    if (!animator->controller) animator->controller = rtc;
    PlayableGraph* g = PlayableGraph::Create(GRAPH_NAME);
    if (!g) return false;
    graph = g;
    g->SetTimeUpdateMode(engine::DirectorUpdateMode::GameTime);
    engine::AnimatorControllerPlayable* rcp = g->CreateControllerPlayable(rtc);
    runtimeControllerPlayable = rcp;
    engine::AnimationLayerMixerPlayable* chain[4];
    for (auto*& m : chain) m = g->CreateLayerMixer(1);
    mixerStatesInput = chain[0];
    mixerStatesOutput = chain[1];
    mixerGesturesInput = chain[2];
    mixerGesturesOutput = chain[3];
    // Links controller and mixers in a row, each at full weight. States are later inserted between
    // the first two mixers and gestures between the last two, which is why gestures cover states.
    Playable* below = rcp;
    for (auto* m : chain) {
        g->Connect(below, m, 0);
        m->SetInputWeight(0, 1);
        below = m;
    }
    g->SetOutput(animator, mixerGesturesOutput.Get());
    g->Play();
    return true;
}

bool CharacterAnimation::ChangeRuntimeController(engine::AnimatorController* controller) {
    // Stored even if Setup then fails; with null, Setup logs an error and the old graph stays.
    runtimeController = controller;
    return Setup();
}

void CharacterAnimation::Update() {
    // Runs backwards so that erasing an entry does not shift those still to be visited.
    for (size_t i = gestures.size(); i-- > 0;)
        if (gestures[i]->Update()) {
            // Must come before the erase: this is what rejoins the chain around the finished
            // layer.
            gestures[i]->Destroy();
            gestures.erase(gestures.begin() + static_cast<std::ptrdiff_t>(i));
        }
    for (size_t i = states.size(); i-- > 0;)
        if (states[i]->Update()) {
            states[i]->Destroy();
            states.erase(states.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

// ---- gestures ----

void CharacterAnimation::PlayGesture(engine::AnimationClip* clip, float speed, engine::AvatarMask* mask,
                                     float transitionIn, float transitionOut) {
    if (!IsReady() || !clip) return;
    // Everything already playing fades out in the time the new gesture takes to fade in.
    StopGesture(transitionIn);
    // The new gesture goes on top of the newest one, or directly on the input mixer when there is
    // none.
    Playable* below = gestures.empty() ? mixerGesturesInput.Get() : gestures.back()->mixer.Get();
    if (auto g = PlayableGesture::Create(*graph.Get(), clip, mask, transitionIn, transitionOut, speed, below,
                                         mixerGesturesOutput.Get()))
        gestures.push_back(std::move(g));
}

void CharacterAnimation::CrossFadeGesture(engine::AnimationClip* clip, float speed, engine::AvatarMask* mask,
                                          float transitionIn, float transitionOut) {
    if (!IsReady() || !clip) return;
    if (gestures.empty()) {
        if (auto g = PlayableGesture::Create(*graph.Get(), clip, mask, transitionIn, transitionOut, speed,
                                             mixerGesturesInput.Get(), mixerGesturesOutput.Get()))
            gestures.push_back(std::move(g));
        return;
    }
    // Only the topmost gesture is held for the transition; the ones under it run to their own
    // ends.
    gestures.back()->StretchDuration(transitionIn);
    if (auto g = PlayableGesture::Create(*graph.Get(), clip, mask, transitionIn, transitionOut, speed,
                                         gestures.back()->mixer.Get(), mixerGesturesOutput.Get()))
        gestures.push_back(std::move(g));
}

void CharacterAnimation::StopGesture(float transitionOut) {
    // Nothing is removed here; Update drops each gesture once its shortened duration has passed.
    for (auto& g : gestures) g->Stop(transitionOut);
}

// ---- states ----

size_t CharacterAnimation::StateInsertIndex(int layer) const {
    // Keeps the list sorted by layer, with a new state after those of its own layer. With layers
    // 0, 1, 1, 3, a new layer 1 goes to index 3 and a new layer -1 to index 0.
    size_t index = 0;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i]->layer <= layer) index = i + 1;
    return index;
}

Playable* CharacterAnimation::StateBelow(size_t index) const {
    // Takes the index before insertion, so the entry just before it is the lower neighbour.
    return index == 0 ? mixerStatesInput.Get() : states[index - 1]->mixer.Get();
}

Playable* CharacterAnimation::StateAbove(size_t index) const {
    // The state now at this index will move up by one and read from the new one.
    return index < states.size() ? states[index]->mixer.Get() : mixerStatesOutput.Get();
}

void CharacterAnimation::ReplaceLayer(int layer, float time) {
    // States already retiring are skipped and keep the end they were given. None is erased here,
    // so an insert index computed afterwards holds.
    for (auto& s : states)
        if (s->layer == layer && !s->isDisposing) s->StretchDuration(time);
}

template <class Made> void CharacterAnimation::InsertState(size_t index, std::unique_ptr<Made> made) {
    // A failed creation arrives as null and leaves the list as it was.
    if (made) states.insert(states.begin() + static_cast<std::ptrdiff_t>(index), std::move(made));
}

void CharacterAnimation::SetState(CharacterState* state, engine::AvatarMask* mask, float weight, float time,
                                  float speed, int layer) {
    if (!IsReady() || !state) return;
    // Checked before ReplaceLayer, so a state without a controller does not end the one now
    // playing.
    if (!state->GetRuntimeAnimatorController()) {
        engine::Debug::LogWarning("CharacterAnimation: state \"" + state->name + "\" has no controller",
                                  characterAnimator);
        return;
    }
    ReplaceLayer(layer, time);
    const size_t index = StateInsertIndex(layer);
    InsertState(index, PlayableStateCharacter::Create(*this, state, mask, weight, time, speed, layer, StateBelow(index),
                                                      StateAbove(index)));
}

void CharacterAnimation::SetState(engine::AnimatorController* rtc, engine::AvatarMask* mask, float weight, float time,
                                  float speed, int layer, bool syncTime) {
    if (!IsReady() || !rtc) return;
    ReplaceLayer(layer, time);
    const size_t index = StateInsertIndex(layer);
    const engine::AnimatorControllerPlayable* rcp = runtimeControllerPlayable.Get();
    // With syncTime the new controller starts at the base controller's present time, which keeps
    // their cycles in step; otherwise it starts at 0.
    const double start = syncTime && rcp ? rcp->GetControllerTime() : 0.0;
    InsertState(index, PlayableStateRTC::Create(*graph.Get(), rtc, mask, weight, time, speed, layer, start,
                                                StateBelow(index), StateAbove(index)));
}

void CharacterAnimation::SetState(engine::AnimationClip* clip, engine::AvatarMask* mask, float weight, float time,
                                  float speed, int layer) {
    if (!IsReady() || !clip) return;
    ReplaceLayer(layer, time);
    const size_t index = StateInsertIndex(layer);
    InsertState(index, PlayableStateClip::Create(*graph.Get(), clip, mask, weight, time, speed, layer,
                                                 StateBelow(index), StateAbove(index)));
}

void CharacterAnimation::ResetState(float time, int layer) {
    for (auto& s : states) {
        if (s->layer != layer) continue;
        if (!s->isDisposing) {
            s->OnExit(*this);
            s->Stop(time);
        } else if (s->weight > 0) {
            s->Stop(time);  // a replaced state still fading under its successor
        }
    }
}

void CharacterAnimation::ChangeStateWeight(int layer, float weight) {
    // Sets only the target, which Update approaches at the state's fade-in or fade-out rate.
    for (auto& s : states)
        if (s->layer == layer && !s->isDisposing) s->weight = weight;
}

CharacterState* CharacterAnimation::GetState(int layer) const {
    // ReplaceLayer retires the previous state, so at most one per layer is live. A layer playing a
    // bare clip or controller gives null, as nothing here sets characterState for those.
    for (const auto& s : states)
        if (s->layer == layer && !s->isDisposing) return s->characterState.Get();
    return nullptr;
}

}  // namespace Orvane::Characters
