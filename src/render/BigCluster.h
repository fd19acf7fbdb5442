#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ClusterRow.h"
#include "bigdla/WittenSanderGrowth.h"
#include "growth/GrowthRules.h"
#include "measure/GrowthMeasures.h"

// Growing a Witten-Sander cluster for kelvane-render: a slice of work at a time, so that
// Ctrl-C, the progress bar and the animation's frames come between slices.
namespace kelvane::render {

// What a growth asks to hear of as it goes. Each is optional.
struct BigClusterWatch {
    // Called once a slice, with the particles stuck so far.
    std::function<void(std::int64_t stuck)> progress;
    // Particle counts after which `frame` is called, ascending: the growth stops at each.
    std::vector<std::int64_t> frameAt;
    std::function<void(const WittenSanderGrowth&)> frame;
};

// Units of work (a step or a jump each) between two looks at the stop test and the clock: a
// few milliseconds.
inline constexpr std::int64_t WorkSlice = std::int64_t{1} << 20;

// Grows `particles` particles a slice of `slice` units of work at a time, or fewer when
// `stopped()` says so between slices. Returns whether it was stopped short. StopTest is a
// template parameter so that the page's test, which lets the browser in and so may pause the
// run, is called directly: the page's module pauses only through the functions it instruments
// for that, which a call through a function object would leave.
template <class StopTest>
bool GrowBigCluster(WittenSanderGrowth& growth, std::int64_t particles, const StopTest& stopped,
                    const BigClusterWatch& watch = {}, std::int64_t slice = WorkSlice);

// The renderer's stop test: its flag set (by Ctrl-C, or by an ensemble's failure).
inline auto StopFlag(const std::atomic<bool>& stop) {
    return [&stop] { return stop.load(std::memory_order_relaxed); };
}

// The frames of --animate: at even steps of the particles, frameEvery particles apart when
// given (more than 0), else DefaultFrames of them; the last at `particles`.
inline constexpr std::int64_t DefaultFrames = 50;
std::vector<std::int64_t> FrameCounts(std::int64_t particles, std::int32_t frameEvery);

// The figures of a finished cluster as the ensemble's row and dla's lines give them: the
// steps are the single lattice steps, the jumps not counted among them.
DlaStats BigClusterStats(std::uint32_t seed, const WittenSanderGrowth& growth);

// The ensemble's row of a finished cluster: its figures and its measures.
ClusterRow BigClusterRow(const GrowthRules& rules, const MeasureOptions& measure,
                         std::uint32_t seed, const WittenSanderGrowth& growth);

// The ensemble's cluster of one seed, grown as GrowBigCluster grows it and measured into its
// row, for kelvane-render dla --seeds and the page's many seeds alike; none when `stopped()`
// said so before it was finished.
template <class StopTest>
std::optional<ClusterRow> GrowBigClusterRow(const GrowthRules& rules, const MeasureOptions& measure,
                                            std::int64_t particles, std::uint32_t seed,
                                            const StopTest& stopped,
                                            std::int64_t slice = WorkSlice) {
    WittenSanderGrowth growth(rules, seed);
    if (GrowBigCluster(growth, particles, stopped, {}, slice)) return std::nullopt;
    return BigClusterRow(rules, measure, seed, growth);
}

template <class StopTest>
bool GrowBigCluster(WittenSanderGrowth& growth, std::int64_t particles, const StopTest& stopped,
                    const BigClusterWatch& watch, std::int64_t slice) {
    // The frames grow the cluster to targets short of the whole.
    growth.Reserve(particles);
    std::size_t nextFrame = 0;
    for (;;) {
        const auto stuck = static_cast<std::int64_t>(growth.Particles().size());
        while (nextFrame < watch.frameAt.size() && watch.frameAt[nextFrame] <= stuck) {
            if (watch.frame) watch.frame(growth);
            ++nextFrame;
        }
        if (stuck >= particles) return false;
        if (stopped()) return true;
        std::int64_t target = particles;
        if (nextFrame < watch.frameAt.size()) target = std::min(target, watch.frameAt[nextFrame]);
        growth.Grow(target, slice);
        if (watch.progress) watch.progress(static_cast<std::int64_t>(growth.Particles().size()));
    }
}

}  // namespace kelvane::render
