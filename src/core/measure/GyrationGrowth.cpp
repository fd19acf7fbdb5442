#include "measure/GyrationGrowth.h"

#include <algorithm>
#include <cmath>

namespace kelvane {

std::int64_t SampleInterval(std::int64_t particles) {
    return std::clamp<std::int64_t>(particles / 100, 1, 100);
}

GyrationGrowth MeasureGyrationGrowth(std::span<const LatticePoint> particles,
                                     std::optional<std::int64_t> fitFrom) {
    GyrationGrowth g;
    const auto total = static_cast<std::int64_t>(particles.size());
    // The least N with 10 N >= N_final.
    g.fitFrom = fitFrom.value_or((total + 9) / 10);
    const std::int64_t interval = SampleInterval(total);
    // A point a sample, at most: 10^6 of them for 10^8 particles, held once rather than through
    // a doubling list's copies.
    g.series.points.reserve(static_cast<std::size_t>((total + interval - 1) / interval));
    // Whole numbers: exact, and an integer sum does not wait on the last addition's rounding.
    unsigned __int128 squaredSum = 0;
    std::uint64_t farthest = 0;  // squared
    std::size_t first = 0;
    bool firstFound = false;
    for (std::int64_t n = 0; n < total;) {
        const std::int64_t sample = std::min(total, n + interval);
        for (; n < sample; ++n) {
            const LatticePoint& p = particles[static_cast<std::size_t>(n)];
            const std::int64_t x = p.x, y = p.y;
            const auto squared =
                static_cast<std::uint64_t>(x * x) + static_cast<std::uint64_t>(y * y);
            squaredSum += squared;
            farthest = std::max(farthest, squared);
        }
        if (squaredSum == 0) continue;
        if (n >= g.fitFrom && !firstFound) {
            first = g.series.points.size();
            firstFound = true;
        }
        const double radius = std::sqrt(static_cast<double>(squaredSum) / static_cast<double>(n));
        g.series.points.push_back({std::log(static_cast<double>(n)), std::log(radius)});
    }
    const std::size_t fitted = firstFound ? g.series.points.size() - first : 0;
    const double reach = 2 * SmallestRadius;
    if (total < MinParticlesToMeasure || static_cast<double>(farthest) <= reach * reach) return g;
    FitWindow(g.series, first, fitted);
    if (g.series.fit && g.series.fit->slope > 0) {
        const double slope = g.series.fit->slope;
        g.dimension = FittedDimension{1 / slope, *g.series.fit->slopeError / (slope * slope)};
    }
    return g;
}

}  // namespace kelvane
