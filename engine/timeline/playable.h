// What a timeline clip becomes while a director plays it: a behaviour that hears when the clip
// starts and stops playing and is handed every processed frame with its track's bound object.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

class PlayableDirector;

// The moment a behaviour is told about.
struct FrameData {
    // Timeline time now and the time moved since the last evaluation (0 on a seek).
    double time = 0;
    double deltaTime = 0;
    // Set when the time was placed (a scrub, a stop, the first frame), not moved by playback.
    bool seekOccurred = false;
    // How far into the clip being told about the time is (clamped to the clip): what a track
    // that plays media (an animation clip, say) samples.
    double clipTime = 0;
};

class PlayableBehaviour {
public:
    virtual ~PlayableBehaviour() = default;
    // The clip starts playing: the time entered it (or playback started inside it).
    virtual void OnBehaviourPlay(const FrameData& info) { (void)info; }
    // The clip stops playing: the time left it, or the director stopped.
    virtual void OnBehaviourPause(const FrameData& info) { (void)info; }
    // One frame of the clip, with the object bound to its track (none when the track is unbound
    // or bound to something of the wrong kind).
    virtual void ProcessFrame(const FrameData& info, Object* playerData) {
        (void)info;
        (void)playerData;
    }
};

// The run-time side of one director's play, which its clips' behaviours are made for (not the
// animation graph: a timeline only sequences its tracks).
class TimelineGraph {
public:
    explicit TimelineGraph(PlayableDirector& director) : director_(&director) {}
    PlayableDirector& director() const noexcept { return *director_; }

private:
    PlayableDirector* director_;
};

// The payload of a clip: makes the clip's behaviour for a graph. `owner` is the object that
// carries the director.
class PlayableAsset : public Object {
    ENGINE_OBJECT(PlayableAsset, Object)
public:
    virtual std::shared_ptr<PlayableBehaviour> CreatePlayable(TimelineGraph& graph, GameObject* owner);

protected:
    PlayableAsset() = default;
};

}  // namespace engine
