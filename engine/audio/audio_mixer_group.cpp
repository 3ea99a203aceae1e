// AudioMixerGroup: the gain of a group through its chain of parents.
#include "engine/audio/audio_mixer_group.h"

#include <algorithm>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/debug.h"

namespace engine {

ENGINE_DEFINE_TYPE(AudioMixerGroup, "AudioMixerGroup") {}

float AudioMixerGroup::EffectiveVolume() const {
    std::vector<const AudioMixerGroup*> seen;
    float gain = 1;
    for (const AudioMixerGroup* g = this; g; g = g->parent.Get()) {
        if (std::find(seen.begin(), seen.end(), g) != seen.end()) {
            if (!warnedLoop_)
                Debug::LogError("AudioMixerGroup '" + name + "': its parent groups loop back to '" + g->name +
                                    "'; the loop is cut there",
                                this);
            warnedLoop_ = true;
            break;
        }
        seen.push_back(g);
        // NaN from a bad file counts as silence rather than spreading into the mix.
        gain *= g->volume > 0 ? std::min(g->volume, 1.0f) : 0.0f;
    }
    return gain;
}

}  // namespace engine
