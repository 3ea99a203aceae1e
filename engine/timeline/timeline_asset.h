// A timeline: tracks of clips placed at a start time for a duration, read from a
// "*.timeline.json" file. Each track kind is a registered type; the director binds every track
// to an object of the scene by the track's name.
//
//   { "format": "busdefense-timeline/1",
//     "tracks": [ { "type": "ActivationTrack", "name": "Sign",
//                   "clips": [ { "start": 1, "duration": 2 } ] } ] }
//
// A clip's "asset" member, when there is one, sets the fields of the clip's payload.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "engine/serialization/json_fields.h"
#include "engine/timeline/playable.h"

namespace engine {

struct TimelineClip {
    std::string displayName = "Clip";
    double start = 0;
    double duration = 5;
    // Made by the track for each new clip.
    ObjectPtr<PlayableAsset> asset;

    double end() const noexcept { return start + duration; }

    template <class V> void Reflect(V& v) {
        v("displayName", displayName);
        v("start", start);
        v("duration", duration);
    }
};

class TrackAsset : public Object {
    ENGINE_OBJECT(TrackAsset, Object)
public:
    // Names the track's binding on the director.
    std::string trackName;
    // A muted track plays no clips.
    bool muted = false;
    std::vector<TimelineClip> clips;

    template <class V> void Reflect(V& v) {
        v("name", trackName);
        v("muted", muted);
    }

    // A new clip at 0 with this track's payload, as OnCreateClip leaves it.
    TimelineClip& CreateDefaultClip();
    // What the bound object must be (a component type or GameObject); none when the track binds
    // nothing. A GameObject bound to a component track gives its component of that type.
    virtual const TypeInfo* BindingType() const { return nullptr; }
    // Once per director frame, after the track's clips: how many of them are playing.
    virtual void OnTrackFrame(Object* bound, int activeClips, const FrameData& info);
    // The director stopped: leave the bound object as the track wants it after playback.
    virtual void OnTrackStop(Object* bound);

protected:
    TrackAsset() = default;
    virtual ObjectPtr<PlayableAsset> CreateClipAsset();
    // Sets up a clip made by CreateDefaultClip (name, length).
    virtual void OnCreateClip(TimelineClip& clip);
};

class TimelineAsset : public Object {
    ENGINE_OBJECT(TimelineAsset, Object)
public:
    static constexpr const char* FORMAT = "busdefense-timeline/1";

    std::vector<ObjectPtr<TrackAsset>> tracks;
    // Seconds; 0 means "the end of the last clip".
    double fixedDuration = 0;

    double duration() const;
    TrackAsset* FindTrack(std::string_view trackName) const;

    // Throws SerializationError naming the file, the track and the clip.
    static ObjectPtr<TimelineAsset> Load(const Json& doc, const std::string& sourceName);
    static ObjectPtr<TimelineAsset> LoadFile(const std::filesystem::path& file);
};

}  // namespace engine
