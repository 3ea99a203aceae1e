// PlayableDirector: time, wrap modes, bindings, and which clips start, play and stop each frame.
#include "engine/timeline/playable_director.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {

// Moves a playhead over a timeline and turns each new time into start, process and stop calls on
// clip behaviours. Build makes the track and clip states from the asset; Update, SetTime, Evaluate
// and Play then hand a time to EvaluateAt, which compares it with the clip ranges and with the
// active flags left by the previous evaluation. A non-null graph_ means the states are built,
// while playing_ only decides whether Update moves time_, so a paused director can still scrub.
// Callbacks run inside EvaluateAt, and evaluating_ makes a Stop from one of them wait.
ENGINE_DEFINE_TYPE(PlayableDirector, "PlayableDirector") {
    type.Method("Play", &PlayableDirector::Play);
    type.Method("Pause", &PlayableDirector::Pause);
    type.Method("Resume", &PlayableDirector::Resume);
    type.Method("Stop", &PlayableDirector::Stop);
    type.Method("Evaluate", &PlayableDirector::Evaluate);
}

// While a graph is built, the asset it was built from counts, so assigning another playableAsset
// does not change the length of the current play.
double PlayableDirector::duration() const {
    const TimelineAsset* asset = asset_ ? asset_.get() : playableAsset.Get();
    return asset ? asset->duration() : 0;
}

// Bound looks the target up again on every evaluation, so a binding changed during play takes
// effect with the next processed frame.
void PlayableDirector::SetGenericBinding(std::string_view track, Object* target) {
    for (TrackBinding& b : bindings)
        if (b.track == track) {
            b.target = target;
            return;
        }
    bindings.push_back({std::string(track), Ref<Object>(target)});
}

Object* PlayableDirector::GetGenericBinding(std::string_view track) const {
    for (const TrackBinding& b : bindings)
        if (b.track == track) return b.target.Get();
    return nullptr;
}

void PlayableDirector::Build() {
    tracks_.clear();
    // Holding the asset here keeps it alive for the raw track and clip pointers stored below.
    // Those pointers also need the asset's track and clip lists to stay unchanged until Stop.
    asset_ = ObjectPtr<TimelineAsset>(playableAsset.Get());
    if (!asset_) return;
    graph_ = std::make_unique<TimelineGraph>(*this);
    for (const auto& track : asset_->tracks) {
        TrackState& state = tracks_.emplace_back();
        state.track = track.get();
        // A muted track keeps a state without clips, so it still gets OnTrackFrame, with a count
        // of 0, and OnTrackStop.
        if (track->muted) continue;
        for (const TimelineClip& clip : track->clips) {
            ClipState& c = state.clips.emplace_back();
            c.clip = &clip;
            if (clip.asset) c.behaviour = clip.asset->CreatePlayable(*graph_, gameObject());
            // A clip without a payload, or whose payload creates nothing, gets a plain behaviour,
            // so the calls in EvaluateAt and Stop need no null check.
            if (!c.behaviour) c.behaviour = std::make_shared<PlayableBehaviour>();
        }
        // Start order makes callbacks run in timeline order even when the asset lists its clips
        // otherwise; clips with equal starts keep their order in the asset.
        std::stable_sort(state.clips.begin(), state.clips.end(),
                         [](const ClipState& a, const ClipState& b) { return a.clip->start < b.clip->start; });
    }
}

// Turns the track's binding into the type it asks for: the target itself if it fits, a
// GameObject's component, or a component's GameObject. Gives null when nothing fits, and the clips
// are then processed with a null object.
Object* PlayableDirector::Bound(TrackState& state) {
    const TypeInfo* wanted = state.track->BindingType();
    Object* target = wanted ? GetGenericBinding(state.track->trackName) : nullptr;
    if (!target) return nullptr;
    if (target->GetType().IsA(*wanted)) return target;
    Object* found = nullptr;
    if (auto* go = dynamic_cast<GameObject*>(target); go && wanted->IsComponent()) found = go->GetComponent(*wanted);
    else if (auto* component = dynamic_cast<Component*>(target); component && wanted->IsA(GameObject::StaticType()))
        found = component->gameObject();
    // The flag lives in the track state, so the warning comes once per build and not on every
    // frame.
    if (!found && !state.warnedBinding) {
        state.warnedBinding = true;
        Debug::LogWarning("PlayableDirector on '" + gameObject()->name + "': track '" + state.track->trackName +
                              "' needs a " + wanted->Name() + ", but is bound to '" + target->name +
                              "'; its clips fire nothing",
                          this);
    }
    return found;
}

void PlayableDirector::EvaluateAt(double from, double to, bool seek, bool includeFrom) {
    evaluating_ = true;
    // At the end of a held timeline, clips that reach the end count as still running, though a
    // clip's end is otherwise exclusive. With a fixed duration of 10, a clip ending at 10 stays
    // active and one ending at 8 stops.
    const bool holding = !seek && extrapolationMode == DirectorWrapMode::Hold && to >= duration();
    FrameData info{to, seek ? 0.0 : to - from, seek};
    for (TrackState& track : tracks_) {
        Object* bound = Bound(track);
        auto inside = [&](const TimelineClip& clip) {
            return to >= clip.start && (to < clip.end() || (holding && clip.end() >= duration()));
        };
        // Stops first, so that a clip right after another one starts once that one has stopped.
        for (ClipState& c : track.clips)
            if (c.active && !inside(*c.clip)) {
                c.active = false;
                info.clipTime = std::clamp(to - c.clip->start, 0.0, c.clip->duration);
                c.behaviour->OnBehaviourPause(info);
            }
        // Counts only the clips that cover the new time; one that was passed over between two
        // frames is processed but not counted.
        int active = 0;
        for (ClipState& c : track.clips) {
            info.clipTime = std::clamp(to - c.clip->start, 0.0, c.clip->duration);
            if (inside(*c.clip)) {
                if (!c.active) {
                    c.active = true;
                    c.behaviour->OnBehaviourPlay(info);
                }
                c.behaviour->ProcessFrame(info, bound);
                // The start must lie after `from`, because a clip starting right at it was already
                // handled by the evaluation that ended there. Going from 0.9 to 3.2, a clip from 1
                // to 3 gets play, one process and pause in this single call.
                ++active;
            } else if (!seek && (c.clip->start > from || (includeFrom && c.clip->start == from)) &&
                       c.clip->end() <= to) {
                // Begun and ended between two frames: it still plays for the one frame that
                // reached past it.
                c.behaviour->OnBehaviourPlay(info);
                c.behaviour->ProcessFrame(info, bound);
                c.behaviour->OnBehaviourPause(info);
            }
        }
        track.track->OnTrackFrame(bound, active, info);
    }
    evaluating_ = false;
    // A Stop made by a callback was only noted, since running it then would have cleared tracks_
    // in the middle of the loop above. It runs now, so the caller may find graph_ gone when
    // EvaluateAt returns.
    if (stopRequested_) {
        stopRequested_ = false;
        Stop();
    }
}

void PlayableDirector::Play() {
    if (!playableAsset) {
        Debug::LogWarning("PlayableDirector on '" + gameObject()->name + "' has no timeline to play", this);
        return;
    }
    const bool fresh = !graph_;
    if (fresh) Build();
    if (!graph_) return;
    playing_ = true;
    played.Invoke();
    // Only a new build processes a frame here. A resume keeps the clips active as they were and
    // leaves the next frame to Update.
    if (fresh) {
        EvaluateAt(time_, time_, true);
    }
}

void PlayableDirector::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused.Invoke();
}

void PlayableDirector::Stop() {
    if (evaluating_) {
        stopRequested_ = true;
        return;
    }
    // Nothing is built, so no clip or track needs telling and stopped does not fire; only the
    // start time for the next Play is reset.
    if (!graph_) {
        time_ = initialTime;
        return;
    }
    FrameData info{time_, 0, true};
    for (TrackState& track : tracks_) {
        for (ClipState& c : track.clips)
            if (c.active) {
                c.active = false;
                c.behaviour->OnBehaviourPause(info);
            }
        // Runs after the track's clips have paused, and before tracks_ is cleared, because Bound
        // reads the track state.
        track.track->OnTrackStop(Bound(track));
    }
    tracks_.clear();
    graph_.reset();
    asset_ = {};
    playing_ = false;
    time_ = initialTime;
    // Fires last, so a handler that reads the director sees it stopped, with the time back at
    // initialTime.
    stopped.Invoke();
}

// Builds on demand without setting playing_, so a director that is not playing can show a frame
// while Update leaves its time alone.
void PlayableDirector::Evaluate() {
    if (!graph_) Build();
    if (graph_ && !evaluating_) EvaluateAt(time_, time_, true);
}

void PlayableDirector::SetTime(double seconds) {
    // A NaN would pass through std::clamp unchanged and end up in time_.
    if (!std::isfinite(seconds)) return;
    time_ = std::clamp(seconds, 0.0, std::max(0.0, duration()));
    // Inside a callback only time_ changes; a nested evaluation would work on the same clip flags
    // as the one under way.
    if (graph_ && !evaluating_) EvaluateAt(time_, time_, true);
}

void PlayableDirector::Start() {
    if (playOnAwake && playableAsset) {
        time_ = initialTime;
        Play();
    }
}

void PlayableDirector::Update() {
    if (!playing_ || !graph_ || timeUpdateMode == TimelineUpdateMode::Manual) return;
    const double delta =
        timeUpdateMode == TimelineUpdateMode::UnscaledGameTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // Written as a negation so that a NaN delta is turned away along with zero and negative ones.
    if (!(delta > 0)) return;
    const double end = duration();
    const double from = time_;
    double to = time_ + delta;
    if (to < end) {
        // Set before the evaluation, so callbacks that read time() get the new time.
        time_ = to;
        EvaluateAt(from, to, false);
        return;
    }
    switch (extrapolationMode) {
        case DirectorWrapMode::Hold:
            time_ = end;
            EvaluateAt(from, end, false);
            break;
        case DirectorWrapMode::None:
            time_ = end;
            EvaluateAt(from, end, false);
            // If a callback's own Stop has already run, graph_ is null and this call only resets
            // the time, so stopped does not fire twice.
            Stop();
            break;
        case DirectorWrapMode::Loop: {
            // The rest of this pass, then the clips start over from the beginning.
            EvaluateAt(from, end, false);
            // A Stop asked for during the rest of the pass has run by now, and there is nothing
            // left to loop.
            if (!graph_) return;
            // Carries the overshoot into the new pass: with an end of 4, a time of 3.9 and a delta
            // of 0.3 give 0.2. Whole passes inside one long delta are dropped, not replayed. The
            // check on end avoids fmod by zero, which gives NaN.
            to = end > 0 ? std::fmod(to - end, end) : 0;
            FrameData info{0, 0, true};
            for (TrackState& track : tracks_)
                for (ClipState& c : track.clips)
                    if (c.active) {
                        c.active = false;
                        c.behaviour->OnBehaviourPause(info);
                    }
            time_ = to;
            // Without includeFrom, a clip from 0 to 0.1 would be missed when the new pass begins
            // at 0.2.
            EvaluateAt(0, to, false, true);
            break;
        }
    }
}

// Unlike Stop, this calls neither OnBehaviourPause nor OnTrackStop and does not fire stopped.
void PlayableDirector::OnDestroy() {
    // The clips' behaviours hear nothing more: their objects may be going too.
    tracks_.clear();
    graph_.reset();
    playing_ = false;
}

}  // namespace engine
