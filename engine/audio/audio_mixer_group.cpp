// AudioMixerGroup: the gain of a group through its chain of parents.
#include "engine/audio/audio_mixer_group.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/debug.h"

namespace engine {

// Both effective values come from one walk from the group up through its parents: volumes multiply
// along the way, while cutoffs keep the smallest. Nothing is cached, so a change to a parent shows
// in the next call. The decibel conversions stand apart and use no group state.
ENGINE_DEFINE_TYPE(AudioMixerGroup, "AudioMixerGroup") {}

template <class F> void AudioMixerGroup::ForEachInChain(F&& visit) const {
    std::vector<const AudioMixerGroup*> seen;
    for (const AudioMixerGroup* g = this; g; g = g->parent.Get()) {
        // Checked before the visit, so a group in a loop counts once: A, B, A visits A and B, then
        // stops.
        if (std::find(seen.begin(), seen.end(), g) != seen.end()) {
            if (!warnedLoop_)
                Debug::LogError("AudioMixerGroup '" + name + "': its parent groups loop back to '" + g->name +
                                    "'; the loop is cut there",
                                this);
            warnedLoop_ = true;
            return;
        }
        seen.push_back(g);
        visit(*g);
    }
}

float AudioMixerGroup::EffectiveVolume() const {
    float gain = 1;
    // NaN from a bad file counts as silence rather than spreading into the mix.
    ForEachInChain([&](const AudioMixerGroup& g) { gain *= g.volume > 0 ? std::min(g.volume, 1.0f) : 0.0f; });
    return gain;
}

float AudioMixerGroup::EffectiveLowpassCutoff() const {
    float cutoff = 0;
    ForEachInChain([&](const AudioMixerGroup& g) {
        // A cutoff of 0 means no filter found yet; 5000, 22000 and 3000 along the chain give 3000.
        if (g.lowpassCutoff > 0 && g.lowpassCutoff < 22000 && (cutoff == 0 || g.lowpassCutoff < cutoff))
            cutoff = g.lowpassCutoff;
    });
    return cutoff;
}

float AudioMixerGroup::DecibelsToLinear(float decibels) {
    if (!(decibels > -80.0f)) return 0;  // NaN too
    return std::pow(10.0f, std::min(decibels, 20.0f) / 20.0f);
}

float AudioMixerGroup::LinearToDecibels(float gain) {
    // 0.0001 is exactly -80 dB; the negated test also keeps NaN, zero and negatives away from
    // log10.
    if (!(gain > 0.0001f)) return -80;
    return std::max(-80.0f, 20.0f * std::log10(gain));
}

}  // namespace engine
