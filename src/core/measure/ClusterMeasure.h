#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// How big and how dense a DLA cluster is: its radius of gyration and its mass-radius fractal
// dimension, from the lattice points of its particles. Measured only when asked, after a run.
namespace kelvane {

struct LatticePoint {
    std::int32_t x;
    std::int32_t y;
    bool operator==(const LatticePoint&) const = default;
};

// One radius of the mass-radius relation.
struct MassAtRadius {
    double lnRadius;  // ln r
    double lnMass;    // ln N(r), N(r) counting the seed and the particles within distance r
};

enum class Unmeasured {
    No,
    TooFewParticles,  // fewer than MinParticlesToMeasure
    TooSmall,         // no particle farther than 2 * SmallestRadius from the seed
};

struct ClusterMeasure {
    std::int64_t particles = 0;
    double largestDistance = 0;   // of a particle from the seed
    double radiusOfGyration = 0;  // root mean square distance of the particles from the seed
    // The relation the dimension is fitted to, one entry a radius, smallest first; empty when
    // the dimension is not measured.
    std::vector<MassAtRadius> massRadius;
    std::optional<double> fractalDimension;
    Unmeasured unmeasured = Unmeasured::No;
};

// Below this many particles a slope over the radii says little about the cluster.
inline constexpr std::int64_t MinParticlesToMeasure = 50;
// The radii run from SmallestRadius to half the largest distance, evenly spaced in ln r: below
// about two lattice units N(r) counts single cells, and the outer half holds the arms that are
// still growing.
inline constexpr double SmallestRadius = 2.0;
inline constexpr int MassRadiusRadii = 20;
// kelvane-render's --help and the README state these four figures.

// Measures the cluster grown round a seed at (0, 0) from the points where its particles stuck.
// A particle that stuck on a cell already occupied counts again, as the run counts it. The
// fractal dimension is the least-squares slope of ln N(r) against ln r. O(N log N) in the
// particles.
ClusterMeasure MeasureCluster(std::span<const LatticePoint> particles);

}  // namespace kelvane
