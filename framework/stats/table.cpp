// The level curve.
#include "framework/stats/table.h"

#include <algorithm>
#include <cmath>

namespace Orvane::Stats {

float Table::Tier(float progress, float maxTier, float threshold) {
    const float tier = std::floor((std::sqrt(progress * 8.0f / threshold + 1.0f) + 1.0f) * 0.5f);
    // A progress below the curve's start has no real root: it is still the first tier.
    if (std::isnan(tier)) return std::min(1.0f, maxTier);
    return std::min(tier, maxTier);
}

float Table::Progress(float tier, float threshold) { return std::floor((tier * tier - tier) * threshold * 0.5f); }

float Table::PercentNextTier(float progress) const {
    const float tier = Tier(progress);
    const float lo = Progress(tier, threshold);
    const float hi = Progress(std::min(tier + 1.0f, maxTier), threshold);
    if (!(hi - lo > 0.0f)) return 1.0f;  // the last tier: a full bar
    return (progress - lo) / (hi - lo);
}

}  // namespace Orvane::Stats
