#include "measure/ClusterMeasure.h"

#include <algorithm>
#include <cmath>

#include "measure/LinearFit.h"
#include "measure/RadixSort.h"

namespace kelvane {

namespace {

// x² + y², exact for every pair of 32-bit coordinates.
std::uint64_t SquaredDistance(const LatticePoint& p) {
    const auto x = static_cast<std::uint64_t>(std::abs(std::int64_t{p.x}));
    const auto y = static_cast<std::uint64_t>(std::abs(std::int64_t{p.y}));
    return x * x + y * y;
}

// ln r and ln N(r) for the squared distances sorted ascending.
MassAtRadius MassWithin(const std::vector<std::uint64_t>& squared, double r) {
    // Within distance r: x² + y² <= r², compared in whole numbers.
    const auto limit = static_cast<std::uint64_t>(std::floor(r * r));
    const auto within = std::upper_bound(squared.begin(), squared.end(), limit);
    const double mass = 1.0 + static_cast<double>(within - squared.begin());  // the seed too
    return {std::log(r), std::log(mass)};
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
    std::vector<std::uint64_t> squared(particles.size());
    std::transform(particles.begin(), particles.end(), squared.begin(), SquaredDistance);
    RadixSort(squared);

    double sum = 0;
    for (std::uint64_t d2 : squared) sum += static_cast<double>(d2);
    m.radiusOfGyration = std::sqrt(sum / static_cast<double>(squared.size()));
    m.largestDistance = std::sqrt(static_cast<double>(squared.back()));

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
    for (int i = 0; i < MassRadiusRadii; ++i)
        m.massRadius.push_back(MassWithin(squared, radius(i)));
    for (int i = -1; i >= -MassRadiusRadii && radius(i) >= 1; --i)
        m.massRadiusBelow.insert(m.massRadiusBelow.begin(), MassWithin(squared, radius(i)));
    for (int i = MassRadiusRadii; i < 2 * MassRadiusRadii && radius(i) <= m.largestDistance; ++i)
        m.massRadiusAbove.push_back(MassWithin(squared, radius(i)));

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
