// A mixer: a set of mixer groups with parameters exposed by name (a group's volume in decibels,
// its low-pass cutoff in Hz) and snapshots, each a stored setting of its groups that the mixer
// moves to over a given time. Data assets ("type": "AudioMixer" / "AudioMixerSnapshot").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_mixer_group.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

class AudioMixerSnapshot;

class AudioMixer : public Object {
    ENGINE_OBJECT(AudioMixer, Object)
public:
    enum class ParameterKind {
        // The group's volume, in decibels (0 dB is a gain of 1, -80 dB silence).
        Volume = 0,
        // The group's low-pass cutoff, in Hz.
        LowpassCutoff = 1,
    };

    struct ExposedParameter {
        std::string name;
        Ref<AudioMixerGroup> group;
        ParameterKind parameter = ParameterKind::Volume;

        template <class V> void Reflect(V& v) {
            v("name", name);
            v("group", group);
            v("parameter", parameter);
        }
    };

    std::vector<ExposedParameter> exposedParameters;

    template <class V> void Reflect(V& v) { v("exposedParameters", exposedParameters); }

    // Sets an exposed parameter at once. From then on snapshots leave that parameter alone until
    // ClearFloat. False, with a warning, for a name the mixer does not expose (or whose group is
    // gone) or a value that is not a number.
    bool SetFloat(std::string_view name, float value);
    // The parameter's current value; false when it is not exposed.
    bool GetFloat(std::string_view name, float& value) const;
    // Hands the parameter back to the snapshots; its value stays until the next transition.
    bool ClearFloat(std::string_view name);
    // Whether a script set this setting of the group through SetFloat (and did not clear it).
    bool IsSetByScript(const AudioMixerGroup* group, ParameterKind parameter) const;

private:
    const ExposedParameter* Find(std::string_view name) const;

    std::vector<std::string> setByScript_;
};

class AudioMixerSnapshot : public Object {
    ENGINE_OBJECT(AudioMixerSnapshot, Object)
public:
    struct GroupSetting {
        Ref<AudioMixerGroup> group;
        // Decibels.
        float volume = 0;
        // Hz; 22000 is open.
        float lowpassCutoff = 22000;

        template <class V> void Reflect(V& v) {
            v("group", group);
            v("volume", volume);
            v("lowpassCutoff", lowpassCutoff);
        }
    };

    // The mixer whose groups these are: one transition runs per mixer, and the parameters its
    // scripts set are left alone. May be none (the snapshot then transitions on its own).
    Ref<AudioMixer> audioMixer;
    std::vector<GroupSetting> groups;

    template <class V> void Reflect(V& v) {
        v("audioMixer", audioMixer);
        v("groups", groups);
    }

    // Moves the groups from where they are now to this snapshot's settings over `timeToReach`
    // seconds of the unscaled clock (so that a paused game's menu can still fade the sound),
    // volumes evenly in decibels and cutoffs evenly in octaves. Replaces the transition running
    // on the same mixer. Zero or less (or no running engine) applies the snapshot at once.
    void TransitionTo(float timeToReach);
};

namespace audio_detail {

// One snapshot transition under way, stepped by the engine's audio step.
struct MixerTransition {
    struct Target {
        Ref<AudioMixerGroup> group;
        float fromDb = 0, toDb = 0;
        float fromCutoff = 22000, toCutoff = 22000;
    };
    // The mixer (or the snapshot when it has none): a new transition on it replaces this one.
    Ref<Object> key;
    Ref<AudioMixer> mixer;
    std::vector<Target> targets;
    double elapsed = 0;
    double duration = 0;
};

// Moves every transition on by `deltaTime` seconds; false once this one is done.
bool StepTransition(MixerTransition& transition, double deltaTime);

}  // namespace audio_detail

}  // namespace engine
