#include "BigCluster.h"

#include <algorithm>

#include "measure/GrowthMeasures.h"

namespace kelvane::render {

namespace {

// Units of work (a step or a jump each) between two looks at the stop flag and the clock: a
// few milliseconds.
constexpr std::int64_t WorkSlice = std::int64_t{1} << 20;

std::int64_t Moves(const WittenSanderCounts& counts) { return counts.Steps + counts.Jumps; }

}  // namespace

bool GrowBigCluster(WittenSanderGrowth& growth, std::int64_t particles,
                    const std::atomic<bool>& stop, const BigClusterWatch& watch) {
    // The frames and the walkers' moves grow the cluster to targets short of the whole.
    growth.Reserve(particles);
    std::size_t nextFrame = 0;
    std::int64_t movesBefore = Moves(growth.Counts());
    for (;;) {
        const auto stuck = static_cast<std::int64_t>(growth.Particles().size());
        while (nextFrame < watch.frameAt.size() && watch.frameAt[nextFrame] <= stuck) {
            if (watch.frame) watch.frame(growth);
            ++nextFrame;
        }
        if (stuck >= particles) return false;
        if (stop.load(std::memory_order_relaxed)) return true;
        std::int64_t target = particles;
        if (nextFrame < watch.frameAt.size()) target = std::min(target, watch.frameAt[nextFrame]);
        if (watch.walkerMoves) target = std::min(target, stuck + 1);
        growth.Grow(target, WorkSlice);
        if (watch.walkerMoves && static_cast<std::int64_t>(growth.Particles().size()) > stuck) {
            const std::int64_t moves = Moves(growth.Counts());
            watch.walkerMoves->push_back(moves - movesBefore);
            movesBefore = moves;
        }
        if (watch.progress) watch.progress(static_cast<std::int64_t>(growth.Particles().size()));
    }
}

std::vector<std::int64_t> FrameCounts(std::int64_t particles, std::int32_t frameEvery) {
    std::vector<std::int64_t> counts;
    if (particles < 1) return counts;
    if (frameEvery > 0) {
        for (std::int64_t n = frameEvery; n < particles; n += frameEvery) counts.push_back(n);
    } else {
        const std::int64_t frames = std::min(DefaultFrames, particles);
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

std::optional<ClusterRow> GrowBigClusterRow(const RenderOptions& options, std::uint32_t seed,
                                            const std::atomic<bool>& stop) {
    WittenSanderGrowth growth(options.growth, seed);
    if (GrowBigCluster(growth, options.particles, stop)) return std::nullopt;
    return MakeClusterRow(
        seed, BigClusterStats(seed, growth),
        MeasureGrowth(options.growth, growth.Particles(), growth.Cells(), options.measure));
}

}  // namespace kelvane::render
