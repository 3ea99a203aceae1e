// A mixer group: a bus that sources play through, with a volume that scales everything routed
// to it and to the groups below it. A data asset ("type": "AudioMixerGroup" in a .asset.json).
#pragma once

#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

class AudioMixerGroup : public Object {
    ENGINE_OBJECT(AudioMixerGroup, Object)
public:
    // Linear gain, 0..1 (0.5 is about -6 dB), the same scale as AudioSource.volume.
    float volume = 1;
    // The group this one plays into; its volume multiplies this one's. None for the master output.
    Ref<AudioMixerGroup> parent;
    // Hz of the group's low-pass filter; 22000 (or more, or 0) leaves the sound open.
    float lowpassCutoff = 22000;

    template <class V> void Reflect(V& v) {
        v("volume", volume);
        v("parent", parent);
        v("lowpassCutoff", lowpassCutoff);
    }

    // Mixer levels are authored in decibels: 0 dB is a gain of 1, -6 dB about 0.5, and -80 dB
    // (or less) silence.
    static float DecibelsToLinear(float decibels);
    static float LinearToDecibels(float gain);

    // The gain of this group with the volumes of all its parents applied, clamped to 0..1 each.
    // A parent chain that loops back on itself is cut where it comes back (with an error, once).
    float EffectiveVolume() const;
    // The lowest cutoff along the chain of parents (filters in series are bounded by the
    // lowest); 0 when none filters.
    float EffectiveLowpassCutoff() const;

private:
    // This group and its parents, cut where the chain loops back (with an error, once).
    template <class F> void ForEachInChain(F&& visit) const;

    mutable bool warnedLoop_ = false;
};

}  // namespace engine
