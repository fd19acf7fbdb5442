#include "measure/ClusterMeasure.h"

#include <algorithm>
#include <cmath>

#include "measure/LinearFit.h"

namespace kelvane {

namespace {

// x² + y², exact for every pair of 32-bit coordinates.
std::uint64_t SquaredDistance(const LatticePoint& p) {
    const auto x = static_cast<std::uint64_t>(std::abs(std::int64_t{p.x}));
    const auto y = static_cast<std::uint64_t>(std::abs(std::int64_t{p.y}));
    return x * x + y * y;
}

// The index of the first limit at or above v, or limits.size(): the same few comparisons for
// every v, without a branch to mispredict.
std::size_t FirstAtOrAbove(const std::vector<std::uint64_t>& limits, std::uint64_t v) {
    const std::uint64_t* first = limits.data();
    for (std::size_t n = limits.size(); n > 0;) {
        const std::size_t half = n / 2;
        first = first[half] < v ? first + (n - half) : first;
        n = half;
    }
    return static_cast<std::size_t>(first - limits.data());
}

// ln r and ln N(r) at each radius, ascending: within distance r is x² + y² <= r², compared in
// whole numbers. One pass counts each particle at the least limit floor(r²) that holds it.
std::vector<MassAtRadius> MassesWithin(std::span<const LatticePoint> particles,
                                       const std::vector<double>& radii) {
    std::vector<std::uint64_t> limits;
    for (double r : radii) limits.push_back(static_cast<std::uint64_t>(std::floor(r * r)));
    std::sort(limits.begin(), limits.end());
    limits.erase(std::unique(limits.begin(), limits.end()), limits.end());
    std::vector<std::int64_t> within(limits.size() + 1);  // the last: beyond every limit
    for (const LatticePoint& p : particles) ++within[FirstAtOrAbove(limits, SquaredDistance(p))];
    for (std::size_t i = 1; i < limits.size(); ++i) within[i] += within[i - 1];
    std::vector<MassAtRadius> masses;
    for (double r : radii) {
        const auto limit = static_cast<std::uint64_t>(std::floor(r * r));
        const auto at = std::lower_bound(limits.begin(), limits.end(), limit) - limits.begin();
        const double mass = 1.0 + static_cast<double>(within[static_cast<std::size_t>(at)]);
        masses.push_back({std::log(r), std::log(mass)});  // the seed too
    }
    return masses;
}

}  // namespace

ClusterMeasure MeasureCluster(std::span<const LatticePoint> particles,
                              const MassRadiusWindow& window) {
    ClusterMeasure m;
    m.particles = static_cast<std::int64_t>(particles.size());
    if (particles.empty()) {
        m.unmeasured = Unmeasured::TooFewParticles;
        return m;
    }
    // The squared distances summed in whole numbers and rounded once: while the sum is below
    // 2^53 (every demonstration cluster) it is what adding them as doubles in any order gives;
    // above, doubles would round at each addition, this sum only once.
    unsigned __int128 sum = 0;
    std::uint64_t farthest = 0;
    for (const LatticePoint& p : particles) {
        const std::uint64_t d2 = SquaredDistance(p);
        sum += d2;
        farthest = std::max(farthest, d2);
    }
    m.radiusOfGyration =
        std::sqrt(static_cast<double>(sum) / static_cast<double>(particles.size()));
    m.largestDistance = std::sqrt(static_cast<double>(farthest));

    if (m.particles < MinParticlesToMeasure) {
        m.unmeasured = Unmeasured::TooFewParticles;
        return m;
    }
    m.window = window;
    const double smallestRadius = m.FitFrom();
    const double largestRadius = m.FitTo();
    if (m.largestDistance <= m.ReachNeeded() || !(smallestRadius < largestRadius)) {
        m.unmeasured = Unmeasured::TooSmall;
        return m;
    }
    // r_i = R1 (R2 / R1)^(i / (n - 1)): exactly R1 at i = 0 and evenly spaced in ln r, on
    // through the window's ends for the radii outside it.
    const double ratio = largestRadius / smallestRadius;
    const auto radius = [&](int i) {
        return smallestRadius * std::pow(ratio, double(i) / (MassRadiusRadii - 1));
    };
    std::vector<double> radii;
    int below = 0, above = 0;
    for (int i = -1; i >= -MassRadiusRadii && radius(i) >= 1; --i) ++below;
    for (int i = -below; i < 0; ++i) radii.push_back(radius(i));
    for (int i = 0; i < MassRadiusRadii; ++i) radii.push_back(radius(i));
    for (int i = MassRadiusRadii; i < 2 * MassRadiusRadii && radius(i) <= m.largestDistance; ++i) {
        radii.push_back(radius(i));
        ++above;
    }
    const std::vector<MassAtRadius> masses = MassesWithin(particles, radii);
    m.massRadiusBelow.assign(masses.begin(), masses.begin() + below);
    m.massRadius.assign(masses.begin() + below, masses.end() - above);
    m.massRadiusAbove.assign(masses.end() - above, masses.end());

    std::vector<SeriesPoint> points;
    for (const MassAtRadius& p : m.massRadius) points.push_back({p.lnRadius, p.lnMass});
    const std::optional<LinearFit> fit = FitLine(points);
    if (!fit) {  // a window so narrow that its radii round to one
        m.massRadius.clear();
        m.massRadiusBelow.clear();
        m.massRadiusAbove.clear();
        m.unmeasured = Unmeasured::TooSmall;
        return m;
    }
    m.fractalDimension = fit->slope;
    m.fractalDimensionError = fit->slopeError;
    return m;
}

}  // namespace kelvane
