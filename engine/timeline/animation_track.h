// The animation track: while one of its clips plays, its bound Animator shows a clip of a model
// ("models/x.model.json#Wave"), posed at the clip's local time, so scrubbing the timeline scrubs
// the pose. Outside its clips the animator's controller drives the model again.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/playable_graph.h"
#include "engine/timeline/timeline_asset.h"

namespace engine {

class AnimationTrack;

class AnimationPlayableAsset : public PlayableAsset {
    ENGINE_OBJECT(AnimationPlayableAsset, PlayableAsset)
public:
    // "models/x.model.json#Clip".
    std::string clip;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("clip", clip);
    }

    std::shared_ptr<PlayableBehaviour> CreatePlayable(TimelineGraph& graph, GameObject* owner) override;
    // The clip named, loaded on first use; none (reported once) when it cannot be.
    AnimationClip* ResolveClip();

private:
    friend class AnimationTrack;
    AnimationTrack* track_ = nullptr;
    AnimationClip* resolved_ = nullptr;
    bool failed_ = false;
};

class AnimationTrack : public TrackAsset {
    ENGINE_OBJECT(AnimationTrack, TrackAsset)
public:
    const TypeInfo* BindingType() const override { return &Animator::StaticType(); }
    void OnTrackFrame(Object* bound, int activeClips, const FrameData& info) override;
    void OnTrackStop(Object* bound) override;

    // A playing clip asks for its animation at its local time this frame; the last asked wins
    // when clips overlap.
    void Request(Animator* animator, AnimationClip* clip, double clipTime, bool seek);

protected:
    ObjectPtr<PlayableAsset> CreateClipAsset() override;
    void OnCreateClip(TimelineClip& clip) override;

private:
    // One per animator the track drives (one track asset is shared by every director playing
    // its timeline).
    struct Drive {
        Ref<Animator> animator;
        Ref<PlayableGraph> graph;
        Ref<AnimationClipPlayable> node;
        AnimationClip* requested = nullptr;
        double time = 0;
        bool seek = false;
        bool warned = false;
    };
    Drive* Find(Animator* animator, bool create);
    void Release(Drive& d);
    std::vector<Drive> drives_;
};

}  // namespace engine
