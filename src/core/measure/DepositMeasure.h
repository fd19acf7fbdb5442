#pragma once

#include <cstdint>
#include <span>

#include "growth/GrowthRules.h"
#include "measure/ClusterMeasure.h"

// How high a deposit grown on the line seed stands and how it splits into trees, from the
// lattice points of its particles. A dimension about a centre means nothing there: the deposit
// is a forest of trees rooted on the floor, the taller ones screening the shorter from the
// walkers, so that ever fewer reach the top as it grows.
namespace kelvane {

struct DepositMeasure {
    std::int64_t particles = 0;  // as the run counts them, a particle stuck on an occupied cell too
    std::int32_t highestHeight = 0;  // rows above the floor of the highest particle
    double meanHeight = 0;           // of the particles, one that stuck twice counted twice
    // The trees: the connected components of the occupied cells, neighbours as the contact says
    // and across the periodic sides; the floor joins none of them.
    std::int64_t trees = 0;
    // The top tenth of the deposit: the heights h with 10 h >= 9 H, H the highest height, in
    // whole numbers so that no rounding of 0.9 H moves its lower edge; topTenthHeight is the
    // least such h (9 H / 10 rounded up).
    std::int32_t topTenthHeight = 0;
    std::int64_t treesReachingTop = 0;  // trees with a cell in the top tenth
};

// Measures the deposit of these particles (in any order) on the line seed of the lattice of
// half-size edgeCells (LineSeed): the floor is the row y = edgeCells and the sides, x = -E and
// x = E, are neighbours. A particle on the floor's row stuck on the floor itself: it counts for
// the heights, at 0, but belongs to no tree. No particle: all zero. O(N log N) in the particles.
DepositMeasure MeasureDeposit(std::span<const LatticePoint> particles, std::int32_t edgeCells,
                              Contact contact);

// The column x of the line seed's lattice of half-size edgeCells brought into -E..E, whatever
// its distance outside, across as many periodic sides as it takes.
std::int32_t IntoWidth(std::int32_t x, std::int32_t edgeCells);

}  // namespace kelvane
