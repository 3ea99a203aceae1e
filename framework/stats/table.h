// The level curve of formulas: tiers reached with a total progress, each tier needing `threshold`
// more than the one before (tier 1 at 0, tier 2 at T, tier 3 at 3T, tier 4 at 6T).
#pragma once

namespace Orvane::Stats {

class Table {
public:
    float maxTier = 99;
    float threshold = 50;

    template <class V> void Reflect(V& v) {
        v("maxTier", maxTier);
        v("threshold", threshold);
    }

    float Tier(float progress) const { return Tier(progress, maxTier, threshold); }
    // The fraction of the way from the current tier to the next; 1 at the last tier, where there
    // is no next one.
    float PercentNextTier(float progress) const;

    static float Tier(float progress, float maxTier, float threshold);
    // The total progress at which a tier begins.
    static float Progress(float tier, float threshold);
};

}  // namespace Orvane::Stats
