#include "measure/ClusterMeasure.h"

#include <algorithm>
#include <cmath>

namespace kelvane {

namespace {

// x² + y², exact for every pair of 32-bit coordinates.
std::uint64_t SquaredDistance(const LatticePoint& p) {
    const auto x = static_cast<std::uint64_t>(std::abs(std::int64_t{p.x}));
    const auto y = static_cast<std::uint64_t>(std::abs(std::int64_t{p.y}));
    return x * x + y * y;
}

// Least-squares slope of y against x.
double Slope(const std::vector<MassAtRadius>& points) {
    double meanX = 0, meanY = 0;
    for (const MassAtRadius& p : points) {
        meanX += p.lnRadius;
        meanY += p.lnMass;
    }
    meanX /= static_cast<double>(points.size());
    meanY /= static_cast<double>(points.size());
    double covariance = 0, variance = 0;
    for (const MassAtRadius& p : points) {
        covariance += (p.lnRadius - meanX) * (p.lnMass - meanY);
        variance += (p.lnRadius - meanX) * (p.lnRadius - meanX);
    }
    return covariance / variance;
}

}  // namespace

ClusterMeasure MeasureCluster(std::span<const LatticePoint> particles) {
    ClusterMeasure m;
    m.particles = static_cast<std::int64_t>(particles.size());
    if (particles.empty()) {
        m.unmeasured = Unmeasured::TooFewParticles;
        return m;
    }
    std::vector<std::uint64_t> squared(particles.size());
    std::transform(particles.begin(), particles.end(), squared.begin(), SquaredDistance);
    std::sort(squared.begin(), squared.end());

    double sum = 0;
    for (std::uint64_t d2 : squared) sum += static_cast<double>(d2);
    m.radiusOfGyration = std::sqrt(sum / static_cast<double>(squared.size()));
    m.largestDistance = std::sqrt(static_cast<double>(squared.back()));

    if (m.particles < MinParticlesToMeasure) {
        m.unmeasured = Unmeasured::TooFewParticles;
        return m;
    }
    const double largestRadius = m.largestDistance / 2;
    if (largestRadius <= SmallestRadius) {
        m.unmeasured = Unmeasured::TooSmall;
        return m;
    }
    // r_i = 2 (R / 2)^(i / (n - 1)): exactly 2 and R at the ends, evenly spaced in ln r.
    const double ratio = largestRadius / SmallestRadius;
    for (int i = 0; i < MassRadiusRadii; ++i) {
        const double r = SmallestRadius * std::pow(ratio, double(i) / (MassRadiusRadii - 1));
        // Within distance r: x² + y² <= r², compared in whole numbers.
        const auto limit = static_cast<std::uint64_t>(std::floor(r * r));
        const auto within = std::upper_bound(squared.begin(), squared.end(), limit);
        const double mass = 1.0 + static_cast<double>(within - squared.begin());  // the seed too
        m.massRadius.push_back({std::log(r), std::log(mass)});
    }
    m.fractalDimension = Slope(m.massRadius);
    return m;
}

}  // namespace kelvane
