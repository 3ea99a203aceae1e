// AudioMixer and AudioMixerSnapshot: exposed parameters by name and timed snapshot transitions.
#include "engine/audio/audio_mixer_asset.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/component.h"
#include "engine/core/debug.h"

namespace engine {

// Changes the volume and low-pass cutoff of mixer groups, either directly through a named
// parameter or by fading to the values of a snapshot. SetFloat also records the group and
// parameter it touched, and StepTransition skips recorded ones until ClearFloat releases them, so
// a script's value wins over a fade. TransitionTo captures start and target values, then hands the
// transition to the AudioWorld or, with no time to fill or no world, applies the end at once.
// Volumes are stored linear on the group but set, read and faded in decibels.
ENGINE_DEFINE_TYPE(AudioMixer, "AudioMixer") {}
ENGINE_DEFINE_TYPE(AudioMixerSnapshot, "AudioMixerSnapshot") {}

namespace {

constexpr float MIN_CUTOFF = 10;
// Same value as the mixer's LOWPASS_OPEN, from which a voice is left unfiltered.
constexpr float OPEN_CUTOFF = 22000;

// Reads 0, negative, NaN or very high cutoffs as open and raises low ones to 10 Hz. The result is
// therefore positive, which the logarithm in StepTransition needs.
float CutoffOf(const AudioMixerGroup& group) {
    const float c = group.lowpassCutoff;
    return c > 0 && c < OPEN_CUTOFF ? std::max(c, MIN_CUTOFF) : OPEN_CUTOFF;
}

// For values coming in: 5 becomes 10, 30000 becomes 22000, and zero, negative or non-finite input
// means open.
float ClampCutoff(float hz) {
    return std::isfinite(hz) && hz > 0 ? std::clamp(hz, MIN_CUTOFF, OPEN_CUTOFF) : OPEN_CUTOFF;
}

// Made from the group and the kind, not the exposed name, so two names for the same setting share
// one key and clearing either releases both.
std::string KeyOf(const AudioMixerGroup* group, AudioMixer::ParameterKind parameter) {
    return std::to_string(group ? group->GetInstanceID() : 0) + ":" + std::to_string(static_cast<int>(parameter));
}

}  // namespace

// The first match wins on duplicate names. The pointer leads into exposedParameters, so do not
// keep it across changes to that list.
const AudioMixer::ExposedParameter* AudioMixer::Find(std::string_view parameterName) const {
    for (const ExposedParameter& p : exposedParameters)
        if (p.name == parameterName) return &p;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameterName, float value) {
    const ExposedParameter* p = Find(parameterName);
    AudioMixerGroup* group = p ? p->group.Get() : nullptr;
    if (!group) {
        Debug::LogWarning("AudioMixer '" + name + "' exposes no parameter \"" + std::string(parameterName) + "\"" +
                              (p ? " with a group" : ""),
                          this);
        return false;
    }
    // Refused before anything is written, so neither the group nor the script record changes.
    if (!std::isfinite(value)) {
        Debug::LogWarning("AudioMixer '" + name + "': \"" + std::string(parameterName) + "\" cannot be set to " +
                              std::to_string(value),
                          this);
        return false;
    }
    if (p->parameter == ParameterKind::LowpassCutoff) group->lowpassCutoff = ClampCutoff(value);
    else group->volume = AudioMixerGroup::DecibelsToLinear(value);
    const std::string key = KeyOf(group, p->parameter);
    if (std::find(setByScript_.begin(), setByScript_.end(), key) == setByScript_.end()) setByScript_.push_back(key);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameterName, float& value) const {
    const ExposedParameter* p = Find(parameterName);
    const AudioMixerGroup* group = p ? p->group.Get() : nullptr;
    if (!group) return false;
    // An unfiltered group stored as 0 reads back as 22000.
    value = p->parameter == ParameterKind::LowpassCutoff ? CutoffOf(*group)
                                                         : AudioMixerGroup::LinearToDecibels(group->volume);
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameterName) {
    const ExposedParameter* p = Find(parameterName);
    if (!p) return false;
    // Only the hold is dropped: the group keeps its current value until something else changes it.
    std::erase(setByScript_, KeyOf(p->group.Get(), p->parameter));
    return true;
}

bool AudioMixer::IsSetByScript(const AudioMixerGroup* group, ParameterKind parameter) const {
    return std::find(setByScript_.begin(), setByScript_.end(), KeyOf(group, parameter)) != setByScript_.end();
}

void AudioMixerSnapshot::TransitionTo(float timeToReach) {
    audio_detail::MixerTransition transition;
    transition.mixer = audioMixer;
    // Snapshots of one mixer share its key, while a snapshot without a mixer is its own.
    // CancelTransition below goes by this key.
    transition.key = audioMixer ? Ref<Object>(audioMixer.Get()) : Ref<Object>(this);
    transition.duration = std::isfinite(timeToReach) ? std::max(0.0f, timeToReach) : 0.0;
    for (const GroupSetting& setting : groups) {
        AudioMixerGroup* group = setting.group.Get();
        if (!group) continue;
        audio_detail::MixerTransition::Target target;
        target.group = group;
        // Starts from the group's present level, so a transition begun in the middle of another
        // does not jump.
        target.fromDb = AudioMixerGroup::LinearToDecibels(group->volume);
        target.toDb = std::isfinite(setting.volume) ? std::clamp(setting.volume, -80.0f, 20.0f) : 0.0f;
        target.fromCutoff = CutoffOf(*group);
        target.toCutoff = ClampCutoff(setting.lowpassCutoff);
        transition.targets.push_back(target);
    }
    if (transition.duration > 0) {
        if (audio_detail::AudioWorld* world = audio_detail::AudioWorld::Get()) {
            world->StartTransition(std::move(transition));
            return;
        }
    }
    // A step as long as the whole duration brings t to 1; a duration of 0 gives t = 1 directly.
    audio_detail::StepTransition(transition, transition.duration);  // reaches the end at once
    // An earlier transition under the same key would otherwise go on and overwrite the values just
    // set.
    if (audio_detail::AudioWorld* world = audio_detail::AudioWorld::Find()) world->CancelTransition(transition.key);
}

namespace audio_detail {

// Returns true while there is more to do. Negative time counts as 0, so a fade never runs
// backwards.
bool StepTransition(MixerTransition& transition, double deltaTime) {
    transition.elapsed += std::max(0.0, deltaTime);
    const double t = transition.duration > 0 ? std::min(1.0, transition.elapsed / transition.duration) : 1.0;
    const AudioMixer* mixer = transition.mixer.Get();
    for (MixerTransition::Target& target : transition.targets) {
        AudioMixerGroup* group = target.group.Get();
        if (!group) continue;
        // Checked on each step, so SetFloat during a fade takes hold from the next step on.
        // Without a mixer nothing is held back.
        if (!mixer || !mixer->IsSetByScript(group, AudioMixer::ParameterKind::Volume)) {
            // Linear in decibels: from -20 to 0 dB, halfway is -10 dB.
            const float db = target.fromDb + static_cast<float>(t) * (target.toDb - target.fromDb);
            group->volume = AudioMixerGroup::DecibelsToLinear(db);
        }
        if (!mixer || !mixer->IsSetByScript(group, AudioMixer::ParameterKind::LowpassCutoff)) {
            // Moves by equal ratios rather than equal Hz: from 1000 to 4000 Hz is 2 octaves, so
            // halfway is 2000 Hz, not 2500.
            const double octaves = std::log2(target.toCutoff / target.fromCutoff);
            group->lowpassCutoff = static_cast<float>(target.fromCutoff * std::exp2(octaves * t));
            // Lands exactly on the target, free of rounding from log2 and exp2.
            if (t >= 1) group->lowpassCutoff = target.toCutoff;
        }
    }
    return t < 1;
}

}  // namespace audio_detail

}  // namespace engine
