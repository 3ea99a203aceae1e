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

    template <class V> void Reflect(V& v) {
        v("volume", volume);
        v("parent", parent);
    }

    // The gain of this group with the volumes of all its parents applied, clamped to 0..1 each.
    // A parent chain that loops back on itself is cut where it comes back (with an error, once).
    float EffectiveVolume() const;

private:
    mutable bool warnedLoop_ = false;
};

}  // namespace engine
