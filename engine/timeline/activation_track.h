// The activation track: its bound object is active while one of the track's clips plays and
// inactive outside them; after playback it is left as `postPlaybackState` says.
#pragma once

#include <optional>

#include "engine/timeline/timeline_asset.h"

namespace engine {

class ActivationPlayableAsset : public PlayableAsset {
    ENGINE_OBJECT(ActivationPlayableAsset, PlayableAsset)
};

class ActivationTrack : public TrackAsset {
    ENGINE_OBJECT(ActivationTrack, TrackAsset)
public:
    enum class PostPlaybackState { Active = 0, Inactive = 1, Revert = 2, LeaveAsIs = 3 };

    PostPlaybackState postPlaybackState = PostPlaybackState::Revert;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("postPlaybackState", postPlaybackState);
    }

    const TypeInfo* BindingType() const override;
    void OnTrackFrame(Object* bound, int activeClips, const FrameData& info) override;
    void OnTrackStop(Object* bound) override;

protected:
    ObjectPtr<PlayableAsset> CreateClipAsset() override;
    void OnCreateClip(TimelineClip& clip) override;

private:
    // What the object was before the track first touched it, for Revert. One timeline asset is
    // shared by every director that plays it, so this is kept per bound object.
    std::vector<std::pair<Ref<GameObject>, bool>> before_;
};

}  // namespace engine
