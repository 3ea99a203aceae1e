// The timeline player: plays a timeline asset on the game (or unscaled) clock, binds its tracks
// to scene objects by track name, and tells each clip's behaviour when the clip starts and
// stops playing and every frame it is processed. Setting the time scrubs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/timeline/timeline_asset.h"

namespace engine {

// What happens at the end of the timeline.
enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };
enum class TimelineUpdateMode { GameTime = 0, UnscaledGameTime = 1, Manual = 2 };
enum class PlayState { Paused = 0, Playing = 1 };

class PlayableDirector : public Behaviour {
    ENGINE_OBJECT(PlayableDirector, Behaviour)
public:
    struct TrackBinding {
        // The track's name in the timeline.
        std::string track;
        // A scene object or component.
        Ref<Object> target;

        template <class V> void Reflect(V& v) {
            v("track", track);
            v("target", target);
        }
    };

    Ref<TimelineAsset> playableAsset;
    bool playOnAwake = true;
    // None: stop at the end; Hold: stay on the last frame, still playing; Loop: start over.
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
    TimelineUpdateMode timeUpdateMode = TimelineUpdateMode::GameTime;
    double initialTime = 0;
    std::vector<TrackBinding> bindings;
    Event<> played;
    Event<> paused;
    Event<> stopped;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("playableAsset", playableAsset);
        v("playOnAwake", playOnAwake);
        v("extrapolationMode", extrapolationMode);
        v("timeUpdateMode", timeUpdateMode);
        v("initialTime", initialTime);
        v("bindings", bindings);
        v("played", played);
        v("paused", paused);
        v("stopped", stopped);
    }

    // Starts (or resumes) playback; from a stop it builds the clips' behaviours and processes
    // the frame at the current time at once.
    void Play();
    // Holds the time where it is; the clips that play stay playing.
    void Pause();
    void Resume() { Play(); }
    // Every playing clip stops playing, the tracks leave their objects as they want them after
    // playback, and the time goes back to initialTime.
    void Stop();
    // Processes the frame at the current time (a seek), also while paused.
    void Evaluate();

    PlayState state() const noexcept { return playing_ ? PlayState::Playing : PlayState::Paused; }
    // Built from Play until Stop.
    bool isPlaying() const noexcept { return playing_; }
    double time() const noexcept { return time_; }
    // Scrubs: while a play is under way, the frame at the new time is processed at once, with
    // no sweep over what lies between; stopped, it is where the next Play starts. Clamped to
    // 0 .. duration.
    void SetTime(double seconds);
    double duration() const;

    void SetGenericBinding(std::string_view track, Object* target);
    Object* GetGenericBinding(std::string_view track) const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct ClipState {
        const TimelineClip* clip = nullptr;
        std::shared_ptr<PlayableBehaviour> behaviour;
        bool active = false;
    };
    struct TrackState {
        TrackAsset* track = nullptr;
        std::vector<ClipState> clips;
        bool warnedBinding = false;
    };

    void Build();
    // A seek processes the frame at `to` only. Otherwise clips passed over entirely between
    // `from` and `to` still play, are processed once, and stop; those that begin right at
    // `from` count only with `includeFrom` (a loop's start: nothing processed that time yet).
    void EvaluateAt(double from, double to, bool seek, bool includeFrom = false);
    Object* Bound(TrackState& track);

    ObjectPtr<TimelineAsset> asset_;  // kept while the graph lives
    std::unique_ptr<TimelineGraph> graph_;
    std::vector<TrackState> tracks_;
    double time_ = 0;
    bool playing_ = false;
    // Callbacks run inside an evaluation; a Stop they ask for waits for its end.
    bool evaluating_ = false;
    bool stopRequested_ = false;
};

}  // namespace engine
