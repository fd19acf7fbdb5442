/*
 * Chooses the particle counts at which an animation takes its frames, and turns a grown cluster's
 * counters and measures into the figures and the row of an ensemble.
 */
#include "BigCluster.h"

#include <algorithm>

#include "measure/GrowthMeasures.h"

namespace kelvane::render {

std::vector<std::int64_t> FrameCounts(std::int64_t particles, std::int32_t frameEvery) {
    std::vector<std::int64_t> counts;
    if (particles < 1) return counts;
    if (frameEvery > 0) {
        // Stops short of the total, which is added last, so 10 particles every 5 give 5 and 10,
        // not 10 twice.
        for (std::int64_t n = frameEvery; n < particles; n += frameEvery) counts.push_back(n);
    } else {
        const std::int64_t frames = std::min(DefaultFrames, particles);
        // 120 particles in 50 frames give 2, 4, 7, 9 and so on. No more frames than particles
        // keeps the counts from repeating.
        for (std::int64_t k = 1; k < frames; ++k) counts.push_back(k * particles / frames);
    }
    counts.push_back(particles);
    return counts;
}

DlaStats BigClusterStats(std::uint32_t seed, const WittenSanderGrowth& growth) {
    DlaStats stats;
    stats.Seed = seed;
    stats.Attached = static_cast<std::int64_t>(growth.Particles().size());
    stats.Launched = growth.Counts().Launched;
    stats.Steps = growth.Counts().Steps;
    return stats;
}

ClusterRow BigClusterRow(const GrowthRules& rules, const MeasureOptions& measure,
                         std::uint32_t seed, const WittenSanderGrowth& growth) {
    return MakeClusterRow(seed, BigClusterStats(seed, growth),
                          MeasureGrowth(rules, growth.Particles(), growth.Cells(), measure));
}

}  // namespace kelvane::render
