// ActivationTrack: the bound object shown while a clip plays.
#include "engine/timeline/activation_track.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {

// Switches the bound object on while at least one clip is active and off otherwise. OnTrackFrame
// records the object's state before first changing it, and OnTrackStop uses up that record when it
// applies postPlaybackState. The clip assets add no behaviour of their own; the count of active
// clips decides.
ENGINE_DEFINE_TYPE(ActivationPlayableAsset, "ActivationPlayableAsset") {}
ENGINE_DEFINE_TYPE(ActivationTrack, "ActivationTrack") {}

const TypeInfo* ActivationTrack::BindingType() const { return &GameObject::StaticType(); }

ObjectPtr<PlayableAsset> ActivationTrack::CreateClipAsset() { return MakeObject<ActivationPlayableAsset>(); }

void ActivationTrack::OnCreateClip(TimelineClip& clip) { clip.displayName = "Active"; }

void ActivationTrack::OnTrackFrame(Object* bound, int activeClips, const FrameData&) {
    auto* go = dynamic_cast<GameObject*>(bound);
    if (!go) return;
    std::erase_if(before_, [](const auto& entry) { return !entry.first; });
    // Must run before SetActive, and only for an object without a record; otherwise Revert would
    // restore a state the track had set itself.
    if (std::none_of(before_.begin(), before_.end(), [&](const auto& e) { return e.first.SameObject(go); }))
        before_.emplace_back(go, go->activeSelf());
    const bool active = activeClips > 0;
    if (go->activeSelf() != active) go->SetActive(active);
}

void ActivationTrack::OnTrackStop(Object* bound) {
    auto* go = dynamic_cast<GameObject*>(bound);
    auto it = std::find_if(before_.begin(), before_.end(), [&](const auto& e) { return go && e.first.SameObject(go); });
    const bool known = it != before_.end();
    const bool wasActive = known && it->second;
    // Dropping the record lets the next playback capture the state afresh. wasActive is read first
    // because the erase invalidates the iterator.
    if (known) before_.erase(it);
    if (!go) return;
    switch (postPlaybackState) {
        case PostPlaybackState::Active: go->SetActive(true); break;
        case PostPlaybackState::Inactive: go->SetActive(false); break;
        case PostPlaybackState::Revert:
            if (known) go->SetActive(wasActive);
            break;
        case PostPlaybackState::LeaveAsIs: break;
    }
}

}  // namespace engine
