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

// Below this many particles a slope over the radii says little about the cluster.
inline constexpr std::int64_t MinParticlesToMeasure = 50;
// By default the radii run from SmallestRadius to half the largest distance, evenly spaced in
// ln r: below about two lattice units N(r) counts single cells, and the outer half holds the
// arms that are still growing.
inline constexpr double SmallestRadius = 2.0;
inline constexpr int MassRadiusRadii = 20;
// kelvane-render's --help and docs/render.md state these four figures.

// One radius of the mass-radius relation.
struct MassAtRadius {
    double lnRadius;  // ln r
    double lnMass;    // ln N(r), N(r) counting the seed and the particles within distance r
};

enum class Unmeasured {
    No,
    TooFewParticles,  // fewer than MinParticlesToMeasure
    TooSmall,         // no particle farther than reachNeeded from the seed
};

// The radii the mass-radius dimension is fitted over. By default from SmallestRadius to half
// the largest distance of a particle; either end may be chosen instead, from > 0 and, when both
// are chosen, from < to.
struct MassRadiusWindow {
    std::optional<double> from;
    std::optional<double> to;
    bool operator==(const MassRadiusWindow&) const = default;
};

struct ClusterMeasure {
    std::int64_t particles = 0;
    double largestDistance = 0;   // of a particle from the seed
    double radiusOfGyration = 0;  // root mean square distance of the particles from the seed
    // The relation the dimension is fitted to, one entry a radius, smallest first; empty when
    // the dimension is not measured.
    std::vector<MassAtRadius> massRadius;
    std::optional<double> fractalDimension;
    std::optional<double> fractalDimensionError;  // the slope's standard error (LinearFit)
    // The same relation outside the window, at the same spacing in ln r, for a plot that shows
    // where the power law holds: below it down to r = 1 (within which N(r) is the seed alone),
    // above it up to the largest distance, at most MassRadiusRadii radii on each side. Empty
    // when the dimension is not measured.
    std::vector<MassAtRadius> massRadiusBelow, massRadiusAbove;
    MassRadiusWindow window;  // as asked
    // The window's ends, and how far some particle must lie from the seed for the window to
    // hold: twice its start by default, where the end is half the largest distance, or the
    // chosen end, beyond which N(r) would only repeat the total.
    double FitFrom() const { return window.from.value_or(SmallestRadius); }
    double FitTo() const { return window.to.value_or(largestDistance / 2); }
    double ReachNeeded() const { return window.to ? *window.to : 2 * FitFrom(); }
    Unmeasured unmeasured = Unmeasured::No;
};

// Measures the cluster grown round a seed at (0, 0) from the points where its particles stuck.
// A particle that stuck on a cell already occupied counts again, as the run counts it. The
// fractal dimension is the least-squares slope of ln N(r) against ln r at MassRadiusRadii radii
// evenly spaced in ln r across the window. Two passes over the particles, holding no copy of
// them: a cluster of 10^8 particles is measured in the memory it was grown in.
ClusterMeasure MeasureCluster(std::span<const LatticePoint> particles,
                              const MassRadiusWindow& window = {});

}  // namespace kelvane
