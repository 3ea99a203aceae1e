// AnimationTrack: a model's clip shown on the bound animator while a timeline clip plays, through
// a manual animation graph the track poses itself.
#include "engine/timeline/animation_track.h"

#include <algorithm>

#include "engine/animation/model_asset.h"
#include "engine/core/debug.h"

namespace engine {

// Poses an Animator from timeline time. Each playing clip's behaviour calls Request from
// ProcessFrame, which stores the wanted clip and time in the animator's Drive. OnTrackFrame then
// consumes that request and creates, moves or releases the graph, so it has to run after the
// behaviours of the same frame. OnTrackStop releases the graph at once.
ENGINE_DEFINE_TYPE(AnimationPlayableAsset, "AnimationPlayableAsset") {}
ENGINE_DEFINE_TYPE(AnimationTrack, "AnimationTrack") {}

namespace {

class AnimationBehaviour : public PlayableBehaviour {
public:
    explicit AnimationBehaviour(AnimationPlayableAsset& asset, AnimationTrack* track) : asset_(&asset), track_(track) {}

    void OnBehaviourPlay(const FrameData&) override { entered_ = true; }

    void ProcessFrame(const FrameData& info, Object* playerData) override {
        auto* animator = dynamic_cast<Animator*>(playerData);
        if (!animator || !track_) return;
        AnimationClip* clip = asset_->ResolveClip();
        if (!clip) return;
        // A clip just entered starts its animation where the time lands, sweeping no events.
        track_->Request(animator, clip, info.clipTime, info.seekOccurred || entered_);
        // Cleared only after a request went out, so a frame without an animator or a loadable clip
        // keeps the entry pending.
        entered_ = false;
    }

private:
    Ref<AnimationPlayableAsset> asset_;
    AnimationTrack* track_;
    bool entered_ = false;
};

}  // namespace

std::shared_ptr<PlayableBehaviour> AnimationPlayableAsset::CreatePlayable(TimelineGraph&, GameObject*) {
    return std::make_shared<AnimationBehaviour>(*this, track_);
}

AnimationClip* AnimationPlayableAsset::ResolveClip() {
    // Both outcomes are kept: a failure is neither retried nor logged again, and a later change to
    // the clip name has no effect once either is set.
    if (resolved_ || failed_) return resolved_;
    std::string error;
    resolved_ = clip.empty() ? nullptr : LoadClipByPath(clip, error);
    if (!resolved_) {
        failed_ = true;
        Debug::LogError("AnimationTrack \"" + (track_ ? track_->trackName : std::string()) +
                        "\": " + (clip.empty() ? std::string("a clip names no \"clip\"") : error));
    }
    return resolved_;
}

ObjectPtr<PlayableAsset> AnimationTrack::CreateClipAsset() {
    auto asset = MakeObject<AnimationPlayableAsset>();
    // The behaviour made from this asset reaches the track through this pointer; while it is null,
    // ProcessFrame does nothing.
    asset->track_ = this;
    return asset;
}

void AnimationTrack::OnCreateClip(TimelineClip& clip) {
    clip.displayName = "Animation";
    clip.duration = 1;
}

AnimationTrack::Drive* AnimationTrack::Find(Animator* animator, bool create) {
    // Erasing here or appending below can move the entries, so a returned pointer is good only
    // until the next Find.
    std::erase_if(drives_, [](const Drive& d) { return !d.animator; });
    for (Drive& d : drives_)
        if (d.animator.SameObject(animator)) return &d;
    if (!create) return nullptr;
    Drive& d = drives_.emplace_back();
    d.animator = animator;
    return &d;
}

void AnimationTrack::Request(Animator* animator, AnimationClip* clip, double clipTime, bool seek) {
    Drive* d = Find(animator, true);
    d->requested = clip;
    d->time = clipTime;
    // Clip and time are overwritten but seek accumulates: if one overlapping clip asks with true
    // and the next with false, the frame still places the time instead of sweeping to it.
    d->seek = d->seek || seek;
}

// Only the graph and node go; the Drive stays, and with it the warned flag, so the warning is not
// repeated on a later playback.
void AnimationTrack::Release(Drive& d) {
    if (PlayableGraph* g = d.graph.Get(); g && !g->IsDestroyed())
        g->Destroy();  // unbinds it: the controller drives again
    d.graph = Ref<PlayableGraph>();
    d.node = Ref<AnimationClipPlayable>();
}

void AnimationTrack::OnTrackFrame(Object* bound, int activeClips, const FrameData&) {
    auto* animator = dynamic_cast<Animator*>(bound);
    if (!animator) return;
    Drive* d = Find(animator, false);
    if (!d) return;
    AnimationClip* clip = d->requested;
    const bool seek = d->seek;
    // Requests last one frame. If no clip asks again before the next call, the null here leads to
    // the release below.
    d->requested = nullptr;
    d->seek = false;
    if (activeClips == 0 || !clip) {
        Release(*d);
        return;
    }
    PlayableGraph* g = d->graph.Get();
    if (g && (g->IsDestroyed() || animator->boundGraph() != g)) {
        Release(*d);  // someone bound another graph since: take the animator back below
        g = nullptr;
    }
    if (!g) {
        if (animator->boundGraph()) {
            // Binding ours would destroy a graph somebody else built; leave the animator to it.
            if (!d->warned)
                Debug::LogWarning("AnimationTrack \"" + trackName + "\": the animator of \"" +
                                  (animator->gameObject() ? animator->gameObject()->name : std::string()) +
                                  "\" is driven by another animation graph; the track leaves it alone");
            d->warned = true;
            return;
        }
        g = PlayableGraph::Create("Timeline " + trackName);
        if (!g) return;
        // Manual mode leaves the pose to the timeline: time moves only through the SetTime and
        // PrepareFrame calls in this function.
        g->SetTimeUpdateMode(DirectorUpdateMode::Manual);
        AnimationClipPlayable* node = g->CreateClipPlayable(clip);
        g->SetOutput(animator, node);
        d->graph = g;
        d->node = node;
        node->SetTime(d->time);
        return;
    }
    AnimationClipPlayable* node = d->node.Get();
    if (!node) return;
    // With the node at 1.25 and a request for 1.5, the step is 0.25 and the graph advances by it.
    // A request for 0.5 gives -0.75, which cannot be swept forward, so the time is set directly.
    const double step = d->time - node->GetTime();
    if (node->clip.Get() != clip || seek || step < 0) {
        node->clip = clip;
        node->SetTime(d->time);
    } else {
        g->PrepareFrame(step);  // moves on: the clip's events between the two times fire
    }
}

void AnimationTrack::OnTrackStop(Object* bound) {
    if (Drive* d = Find(dynamic_cast<Animator*>(bound), false)) Release(*d);
}

}  // namespace engine
