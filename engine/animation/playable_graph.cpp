// Graph nodes, connections and evaluation.
#include "engine/animation/playable_graph.h"

#include <algorithm>
#include <functional>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_world.h"
#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/debug.h"

namespace engine {

// Builds and runs a graph of animation nodes that yields one pose for an Animator. The graph owns
// its nodes, while connections and the output are weaker references read through Get(). A frame
// has two passes: PrepareFrame moves the clock of each node, then EvaluatePose pulls a pose from
// the output source down through its inputs. During the pull, clip nodes append to the context's
// clip list the time span they covered and their accumulated weight. PrepareFrame must come first,
// because evaluation reads the times it set.
ENGINE_DEFINE_TYPE(Playable, "Playable") {}
ENGINE_DEFINE_TYPE(AnimationClipPlayable, "AnimationClipPlayable") {}
ENGINE_DEFINE_TYPE(AnimatorControllerPlayable, "AnimatorControllerPlayable") {}
ENGINE_DEFINE_TYPE(AnimationLayerMixerPlayable, "AnimationLayerMixerPlayable") {}
ENGINE_DEFINE_TYPE(PlayableGraph, "PlayableGraph") {}

// ---- nodes ---------------------------------------------------------------------------------

PlayableGraph* Playable::graph() const { return graph_ && !graph_->IsDestroyed() ? graph_ : nullptr; }

// Negative counts become zero. Shrinking drops the connections and weights of the removed ports.
void Playable::SetInputCount(int count) { inputs_.resize(static_cast<size_t>(std::max(count, 0))); }

Playable* Playable::GetInput(int port) const {
    if (port < 0 || port >= GetInputCount()) return nullptr;
    return inputs_[static_cast<size_t>(port)].source.Get();
}

float Playable::GetInputWeight(int port) const {
    if (port < 0 || port >= GetInputCount()) return 0;
    return inputs_[static_cast<size_t>(port)].weight;
}

void Playable::SetInputWeight(int port, float weight) {
    if (port < 0 || port >= GetInputCount()) {
        Debug::LogWarning("SetInputWeight: port " + std::to_string(port) + " is not an input of \"" + name + "\"");
        return;
    }
    inputs_[static_cast<size_t>(port)].weight = weight;
}

void Playable::SetTime(double time) {
    time_ = time;
    prevTime_ = time;  // a jump fires no events
}

// Does nothing once the node has left its graph or the graph is destroyed, since graph() is then
// null.
void Playable::Destroy() {
    if (PlayableGraph* g = graph()) g->DestroyPlayable(this);
}

// The graph's frame number lets a node advance once per frame however often this is called; a node
// without a graph advances on each call. At time 1.0 with dt 0.1 and speed 2, prevTime_ becomes
// 1.0 and time_ 1.2; when paused both are 1.0, an empty span.
void Playable::PrepareFrame(double dt) {
    if (graph_ && frame_ == graph_->frame()) return;
    if (graph_) frame_ = graph_->frame();
    prevTime_ = time_;
    if (!paused_) time_ += dt * speed_;
}

void Playable::Evaluate(const PlayableContext& ctx, Pose& out, float) { out = *ctx.bind; }

void AnimationClipPlayable::Evaluate(const PlayableContext& ctx, Pose& out, float weight) {
    out = *ctx.bind;
    const AnimationClip* c = clip.Get();
    if (!c) return;
    // Only sampling uses the wrapped time; the contribution below carries the unwrapped span from
    // prevTime_ to time_.
    c->SampleInto(*ctx.skeleton, c->WrapTime(static_cast<float>(time_)), out);
    if (ctx.clips && weight > 0) ctx.clips->push_back({c, prevTime_, time_, weight, 0});
}

void AnimatorControllerPlayable::PrepareFrame(double dt) {
    // Repeats the base guard, which returns only from the base method; without it a second call in
    // a frame would still reach state.Update.
    if (graph_ && frame_ == graph_->frame()) return;
    double before = time_;
    Playable::PrepareFrame(dt);
    // The difference already includes speed and pause: dt 0.02 at speed 2 passes 0.04, and a
    // paused node passes 0.
    state.Update(static_cast<float>(time_ - before));
}

void AnimatorControllerPlayable::Evaluate(const PlayableContext& ctx, Pose& out, float weight) {
    // A separate list, so that scaling touches only this controller's clips and not those other
    // nodes have already added to ctx.clips. A clip at 0.6 under an incoming weight of 0.5 is
    // reported at 0.3.
    std::vector<ClipContribution> mine;
    state.Evaluate(*ctx.skeleton, ctx.humans, out, ctx.clips ? &mine : nullptr);
    if (ctx.clips)
        for (ClipContribution& c : mine) {
            c.weight *= weight;
            if (c.weight > 0) ctx.clips->push_back(c);
        }
}

void AnimatorControllerPlayable::SetControllerTime(double seconds) { state.SetTime(seconds); }

// The three mask arrays grow together and may be longer or shorter than the inputs. Clearing
// maskFor_ forces the weights to be computed again at the next evaluation, also when the same mask
// is set again.
void AnimationLayerMixerPlayable::SetLayerMaskFromAvatarMask(int port, AvatarMask* mask) {
    if (port < 0) return;
    auto n = static_cast<size_t>(port) + 1;
    if (masks_.size() < n) {
        masks_.resize(n);
        maskWeights_.resize(n);
        maskFor_.resize(n, nullptr);
    }
    masks_[static_cast<size_t>(port)] = mask;
    maskFor_[static_cast<size_t>(port)] = nullptr;
}

// Layers are blended in port order onto the bind pose, so later ports go over earlier ones.
// Reported clip weights multiply down the tree (0.5 here times 0.4 in a nested mixer gives 0.2),
// but a higher layer does not lower the weight reported for those beneath it.
void AnimationLayerMixerPlayable::Evaluate(const PlayableContext& ctx, Pose& out, float weight) {
    out = *ctx.bind;
    for (size_t i = 0; i < inputs_.size(); ++i) {
        Playable* src = inputs_[i].source.Get();
        float w = std::clamp(inputs_[i].weight, 0.0f, 1.0f);
        if (!src || w <= 0) continue;
        src->Evaluate(ctx, scratch_, weight * w);
        const std::vector<float>* mask = nullptr;
        if (i < masks_.size()) {
            if (AvatarMask* m = masks_[i].Get()) {
                // Mask weights are cached per skeleton, by pointer, so changes to the mask's
                // content show only after the mask is set again or the skeleton differs.
                if (maskFor_[i] != ctx.skeleton) {
                    maskWeights_[i] = m->Weights(*ctx.skeleton, ctx.humans);
                    maskFor_[i] = ctx.skeleton;
                }
                mask = &maskWeights_[i];
            }
        }
        BlendPose(out, scratch_, w, mask);
    }
}

// ---- the graph -----------------------------------------------------------------------------

PlayableGraph* PlayableGraph::Create(std::string graphName) {
    auto* world = animation_detail::AnimationWorld::Get();
    if (!world) {
        Debug::LogError("PlayableGraph::Create: no running engine");
        return nullptr;
    }
    auto g = MakeObject<PlayableGraph>();
    g->name = std::move(graphName);
    PlayableGraph* raw = g.get();
    world->graphs.push_back(std::move(g));
    return raw;
}

void PlayableGraph::Destroy() {
    if (IsDestroyed()) return;
    // The animator may have been bound to another graph since, and that binding must stay.
    if (Animator* a = output_.Get(); a && a->boundGraph() == this) a->UnbindGraph();
    output_ = Ref<Animator>();
    for (auto& n : nodes_) {
        // Nodes can outlive the graph through outside references, so they must not keep a pointer
        // to it.
        n->graph_ = nullptr;
        if (!n->IsDestroyed()) Object::DestroyImmediate(n.get());
    }
    nodes_.clear();
    Object::DestroyImmediate(this);
}

template <class T> T* PlayableGraph::Add() {
    auto node = MakeObject<T>();
    node->graph_ = this;
    T* raw = node.get();
    nodes_.push_back(std::move(node));
    return raw;
}

AnimationClipPlayable* PlayableGraph::CreateClipPlayable(AnimationClip* clip) {
    auto* n = Add<AnimationClipPlayable>();
    n->clip = clip;
    n->name = clip ? clip->name : "clip";
    if (clip) n->SetDuration(clip->length);
    return n;
}

AnimatorControllerPlayable* PlayableGraph::CreateControllerPlayable(AnimatorController* controller) {
    auto* n = Add<AnimatorControllerPlayable>();
    n->controller = controller;
    n->name = controller ? controller->name : "controller";
    // With no controller, the state is built from null rather than left out, so the node can still
    // be connected.
    n->state = ControllerState(controller ? controller->Compiled() : nullptr);
    return n;
}

AnimationLayerMixerPlayable* PlayableGraph::CreateLayerMixer(int inputCount) {
    auto* n = Add<AnimationLayerMixerPlayable>();
    n->name = "layer mixer";
    n->SetInputCount(inputCount);
    return n;
}

bool PlayableGraph::Connect(Playable* source, Playable* destination, int port) {
    if (!source || !destination || source->graph_ != this || destination->graph_ != this || port < 0) {
        Debug::LogError("PlayableGraph::Connect: both nodes must belong to graph \"" + name + "\"");
        return false;
    }
    // A cycle would evaluate forever: refuse when the destination feeds the source already.
    std::function<bool(Playable*)> reaches = [&](Playable* p) {
        // The search starts at the source, so connecting a node to itself is refused too.
        if (p == destination) return true;
        for (const auto& in : p->inputs_)
            if (Playable* s = in.source.Get(); s && reaches(s)) return true;
        return false;
    };
    if (reaches(source)) {
        Debug::LogError("PlayableGraph::Connect: the connection would make a cycle in \"" + name + "\"");
        return false;
    }
    // Ports grow on demand: port 2 on a node with one input gives it three. A source already on
    // the port is replaced, and the port's weight is kept.
    if (destination->GetInputCount() <= port) destination->SetInputCount(port + 1);
    destination->inputs_[static_cast<size_t>(port)].source = source;
    return true;
}

void PlayableGraph::Disconnect(Playable* destination, int port) {
    if (!destination || port < 0 || port >= destination->GetInputCount()) return;
    destination->inputs_[static_cast<size_t>(port)].source = Ref<Playable>();
}

void PlayableGraph::DestroyPlayable(Playable* node) {
    if (!node || node->graph_ != this) return;
    for (auto& n : nodes_)
        for (auto& in : n->inputs_)
            if (in.source.Get() == node) in.source = Ref<Playable>();
    node->graph_ = nullptr;
    // Keeps the node alive past the erase, which may drop its last owner, because the lines below
    // still use it.
    ObjectPtr<Playable> hold(node);
    std::erase_if(nodes_, [node](const ObjectPtr<Playable>& p) { return p.get() == node; });
    if (!node->IsDestroyed()) Object::DestroyImmediate(node);
}

// A null source gives the bind pose, and a null animator detaches the graph. Changing only the
// source leaves the binding alone.
void PlayableGraph::SetOutput(Animator* animator, Playable* source) {
    if (source && source->graph_ != this) {
        Debug::LogError("PlayableGraph::SetOutput: the source is not a node of \"" + name + "\"");
        return;
    }
    outputSource_ = source;
    if (animator != output_.Get()) {
        if (Animator* old = output_.Get(); old && old->boundGraph() == this) old->UnbindGraph();
        output_ = animator;
        if (animator) animator->BindGraph(this);
    }
}

Animator* PlayableGraph::outputAnimator() const { return output_.Get(); }
Playable* PlayableGraph::outputSource() const { return outputSource_.Get(); }

void PlayableGraph::PrepareFrame(double dt) {
    // Must change before the nodes are prepared, or their frame guard would skip them.
    ++frame_;
    // Every node advances, also those not connected yet, so that each keeps its own clock.
    for (size_t i = 0; i < nodes_.size(); ++i) nodes_[i]->PrepareFrame(dt);
}

void PlayableGraph::EvaluatePose(const PlayableContext& ctx, Pose& out) {
    if (Playable* src = outputSource_.Get()) src->Evaluate(ctx, out, 1.0f);
    else out = *ctx.bind;
}

}  // namespace engine
