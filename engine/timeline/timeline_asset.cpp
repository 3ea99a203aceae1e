// Timeline assets: tracks and clips, the default track behaviour, and the ".timeline.json" file.
#include "engine/timeline/timeline_asset.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/serialization/asset_registry.h"
#include "engine/serialization/scene_file.h"

namespace engine {

// Reads timeline files into tracks, clips and payloads, and supplies the do-nothing defaults that
// track and payload types override. The registered loader calls LoadFile, which parses the text
// and passes it to Load; Load creates each track by its type name and lets the track make its own
// clips before the file's values are written over them. Reading is strict: an unknown field or a
// bad value throws a SerializationError that says where it happened, and no partly read timeline
// is returned. The loader turns that exception into an error text and a null result.
ENGINE_DEFINE_TYPE(PlayableAsset, "PlayableAsset") {}
ENGINE_DEFINE_TYPE(TrackAsset, "TrackAsset") {}
ENGINE_DEFINE_TYPE(TimelineAsset, "TimelineAsset") {}

// The default for payloads without behaviour of their own; the graph and the object are there for
// overrides.
std::shared_ptr<PlayableBehaviour> PlayableAsset::CreatePlayable(TimelineGraph&, GameObject*) {
    return std::make_shared<PlayableBehaviour>();
}

namespace {

// The payload for tracks that do not override CreateClipAsset, so their clips have a non-null
// asset too.
class EmptyPlayableAsset : public PlayableAsset {
    ENGINE_OBJECT(EmptyPlayableAsset, PlayableAsset)
};

}  // namespace

ENGINE_DEFINE_TYPE(EmptyPlayableAsset, "EmptyPlayableAsset") {}

// The payload is set before OnCreateClip, so an override can adjust it along with the name and
// length. The returned reference points into the clips vector and is good only until another clip
// is added.
TimelineClip& TrackAsset::CreateDefaultClip() {
    TimelineClip& clip = clips.emplace_back();
    clip.asset = CreateClipAsset();
    OnCreateClip(clip);
    return clip;
}

ObjectPtr<PlayableAsset> TrackAsset::CreateClipAsset() { return MakeObject<EmptyPlayableAsset>(); }

void TrackAsset::OnCreateClip(TimelineClip&) {}

void TrackAsset::OnTrackFrame(Object*, int, const FrameData&) {}

void TrackAsset::OnTrackStop(Object*) {}

// Worked out anew on each call from all clips, those of muted tracks included: clips ending at 3
// and 7.5 give 7.5, and no clips give 0. A fixed duration wins even when clips run past it.
double TimelineAsset::duration() const {
    if (fixedDuration > 0) return fixedDuration;
    double end = 0;
    for (const auto& track : tracks)
        for (const TimelineClip& clip : track->clips) end = std::max(end, clip.end());
    return end;
}

// With duplicate names the first track in file order is returned, and null when none matches.
TrackAsset* TimelineAsset::FindTrack(std::string_view trackName) const {
    for (const auto& track : tracks)
        if (track->trackName == trackName) return track.get();
    return nullptr;
}

ObjectPtr<TimelineAsset> TimelineAsset::LoadFile(const std::filesystem::path& file) {
    std::string text, error;
    if (!ReadTextFile(file, text, error)) throw SerializationError(error);
    return Load(ParseJson(text, file.string()), file.string());
}

ObjectPtr<TimelineAsset> TimelineAsset::Load(const Json& doc, const std::string& source) {
    if (!doc.is_object()) throw SerializationError(source + ": the file must hold a JSON object");
    if (!doc.contains("format") || doc["format"] != FORMAT)
        throw SerializationError(source + ": \"format\" must be \"" + FORMAT + "\"");
    // Unknown top-level fields are errors, so a misspelt "duration" is reported instead of
    // silently ignored. "comment" is accepted but not read.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "format" && it.key() != "tracks" && it.key() != "duration" && it.key() != "comment")
            throw SerializationError(source + ": unknown field \"" + it.key() + "\"");
    auto timeline = MakeObject<TimelineAsset>();
    timeline->name = std::filesystem::path(source).filename().string();
    // Cuts the whole double extension, which path::stem would not: "intro.timeline.json" becomes
    // "intro", where stem would leave "intro.timeline".
    if (auto pos = timeline->name.find(".timeline.json"); pos != std::string::npos) timeline->name.erase(pos);
    if (doc.contains("duration")) {
        const Json& d = doc["duration"];
        if (!d.is_number() || !(d.get<double>() >= 0))
            throw SerializationError(source + ": \"duration\" must be a number of seconds, 0 or more");
        timeline->fixedDuration = d.get<double>();
    }
    // A file without tracks is valid and gives an empty timeline.
    if (!doc.contains("tracks")) return timeline;
    if (!doc["tracks"].is_array()) throw SerializationError(source + ": \"tracks\" must be an array");
    ReadOptions options;
    options.rejectUnknownFields = true;
    int index = 0;
    for (const Json& t : doc["tracks"]) {
        // Error texts count tracks from 0, as clipIndex does for clips below.
        const std::string where = source + ": track " + std::to_string(index++);
        if (!t.is_object() || !t.contains("type") || !t["type"].is_string())
            throw SerializationError(where + ": a track needs a \"type\"");
        std::string error;
        const TypeInfo* type = TypeRegistry::Find(t["type"].get<std::string>(), &error);
        if (!type) throw SerializationError(where + ": " + error);
        // This check makes the static_cast below valid, and it keeps an abstract type from
        // reaching Create.
        if (!type->IsA(TrackAsset::StaticType()) || type->IsAbstract())
            throw SerializationError(where + ": " + type->FullName() + " is not a track type");
        ObjectPtr<TrackAsset> track(static_cast<TrackAsset*>(type->Create()));
        try {
            // "type" and "clips" are not reflected fields of a track and are handled here in Load,
            // so they are named for the strict reader.
            ReadObjectFields(*track, t, options, {"type", "clips"});
        } catch (const SerializationError& e) {
            // Thrown again with the track's position, which the field reader does not know.
            throw SerializationError(where + ": " + e.what());
        }
        track->name = track->trackName;
        if (t.contains("clips")) {
            if (!t["clips"].is_array()) throw SerializationError(where + ": \"clips\" must be an array");
            int clipIndex = 0;
            for (const Json& c : t["clips"]) {
                const std::string at = where + " ('" + track->trackName + "'), clip " + std::to_string(clipIndex++);
                // The clip starts with the track's defaults, so a field left out of the file keeps
                // them: start 0 and duration 5, unless OnCreateClip set others.
                TimelineClip& clip = track->CreateDefaultClip();
                try {
                    if (!c.is_object()) throw SerializationError("a clip must be an object");
                    // "asset" holds the fields of the clip's payload (what it plays, say).
                    Json times = c;
                    // The clip does not reflect "asset", so the strict read of the clip's own
                    // fields works on a copy without it.
                    times.erase("asset");
                    FromJson(clip, times, options);
                    if (c.contains("asset")) {
                        // A track type may make clips without a payload; "asset" fields in the
                        // file would then have nowhere to go.
                        if (!clip.asset) throw SerializationError("clips of this track carry no \"asset\" fields");
                        ReadObjectFields(*clip.asset, c["asset"], options);
                    }
                } catch (const SerializationError& e) {
                    throw SerializationError(at + ": " + e.what());
                }
                // Checked after reading, so the track's defaults are covered too. A clip of
                // duration 0 could never be active, since its end is exclusive, and a NaN would
                // slip past the plain comparisons without isfinite.
                if (!std::isfinite(clip.start) || clip.start < 0 || !std::isfinite(clip.duration) || clip.duration <= 0)
                    throw SerializationError(at + ": a clip needs a start of 0 or more and a duration above 0");
            }
        }
        timeline->tracks.push_back(std::move(track));
    }
    return timeline;
}

namespace {

// The variable exists only so that its initializer runs during static initialization and registers
// the loader without an explicit call.
const bool registered = [] {
    AssetRegistry::RegisterLoader(
        ".timeline.json",
        [](const std::filesystem::path& file, std::string_view, std::string& error) -> ObjectPtr<Object> {
            try {
                return TimelineAsset::LoadFile(file);
            } catch (const SerializationError& e) {
                // The exception stops here: the registry's caller gets the message through
                // `error`, with a null object.
                error = e.what();
                return {};
            }
        });
    return true;
}();

}  // namespace

}  // namespace engine
