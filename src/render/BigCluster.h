#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ClusterRow.h"
#include "RenderOptions.h"
#include "bigdla/WittenSanderGrowth.h"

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

// Grows options.particles particles, or fewer when `stop` is set between slices. Returns
// whether it was stopped short.
bool GrowBigCluster(WittenSanderGrowth& growth, std::int64_t particles,
                    const std::atomic<bool>& stop, const BigClusterWatch& watch = {});

// The frames of --animate: at even steps of the particles, frameEvery particles apart when
// given (more than 0), else DefaultFrames of them; the last at `particles`.
inline constexpr std::int64_t DefaultFrames = 50;
std::vector<std::int64_t> FrameCounts(std::int64_t particles, std::int32_t frameEvery);

// The figures of a finished cluster as the ensemble's row and dla's lines give them: the
// steps are the single lattice steps, the jumps not counted among them.
DlaStats BigClusterStats(std::uint32_t seed, const WittenSanderGrowth& growth);

// The ensemble's cluster of one seed; none when `stop` was set before it was finished.
std::optional<ClusterRow> GrowBigClusterRow(const RenderOptions& options, std::uint32_t seed,
                                            const std::atomic<bool>& stop);

}  // namespace kelvane::render
