#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "measure/ClusterMeasure.h"
#include "measure/FitSeries.h"

// The growth of the radius of gyration as the cluster grew: R_g(N) ~ N^(1/D), from the
// particles in the order they stuck.
namespace kelvane {

// Particles between two samples as the cluster grew: every 1 % of the particles, and at most
// every 100, so that a small run still has a hundred samples and a large one a sample every
// hundred particles. At least 1.
std::int64_t SampleInterval(std::int64_t particles);

struct GyrationGrowth {
    // ln R_g(N) against ln N, sampled at every SampleInterval particles and at the last (R_g
    // about the seed, of the first N particles, a particle that stuck on an occupied cell
    // counted again), leaving out a sample whose R_g is 0, whose logarithm is none. The fit's
    // slope is 1 / D.
    FitSeries series;
    std::int64_t fitFrom = 0;  // the least N fitted
    // D = 1 / slope, its error the slope's through the derivative: error / slope².
    std::optional<FittedDimension> dimension;
};

// The samples and the fit over those of N >= fitFrom, by default N >= N_final / 10, where the
// cluster has outgrown the lattice's first few cells. No fit below MinParticlesToMeasure
// particles, with no particle farther than 2 SmallestRadius from the seed (as the mass-radius
// measure's default: a cluster that filled a tiny lattice, whose R_g stands still as particles
// stick on its cells again), or with fewer than MinFitPoints samples fitted. O(N): each sample's
// R_g comes from a running sum of the squared distances.
GyrationGrowth MeasureGyrationGrowth(std::span<const LatticePoint> particles,
                                     std::optional<std::int64_t> fitFrom = {});

}  // namespace kelvane
