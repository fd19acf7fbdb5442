#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "growth/GrowthRules.h"
#include "measure/ClusterMeasure.h"
#include "measure/TiledCells.h"

namespace kelvane {

// What a big-cluster run has done so far.
struct WittenSanderCounts {
    std::int64_t Launched = 0;  // walkers launched
    std::int64_t Steps = 0;     // single lattice steps
    std::int64_t Jumps = 0;     // first-passage jumps across empty squares
    std::int64_t Returns = 0;   // walkers brought back from the far circle
};

// Witten and Sander's DLA on the unbounded square lattice: a point seed at the origin; each
// walker starts at a uniformly random point of a circle just outside the cluster and walks the
// simple lattice walk until it sticks on contact (the rules' contact and sticking chance); a
// walker beyond the far circle is brought back to the launch circle by the exterior Poisson
// kernel. With WalkKind::Jumps it crosses squares that hold no occupied cell in one exact
// first-passage jump; with WalkKind::Steps it walks every step (the reference).
//
// A seed and the rules give the same cluster on every platform.
class WittenSanderGrowth {
  public:
    WittenSanderGrowth(const GrowthRules& rules, std::uint32_t seed);
    ~WittenSanderGrowth();
    WittenSanderGrowth(const WittenSanderGrowth&) = delete;
    WittenSanderGrowth& operator=(const WittenSanderGrowth&) = delete;

    // Grows until `particles` are stuck (the seed not counted) or about `work` units are spent,
    // a step or a jump each, so that a caller can let events through between calls. Returns
    // whether `particles` are stuck. Throws Exception("Out of memory") when the lattice cannot
    // grow.
    bool Grow(std::int64_t particles, std::int64_t work);
    // Holds room for this many particles at once. A run that knows its size reserves it first:
    // a list that grows by copying holds up to two and a half times the particles' 8 bytes while
    // it moves, 2 GB at 10^8. Throws Exception("Out of memory").
    void Reserve(std::int64_t particles);
    // Keeps, from the next particle on, the moves of each particle's walker from its launch to
    // its sticking: its single steps and its jumps, a jump one move. 8 bytes a particle, which
    // Reserve holds room for too.
    void KeepWalkerMoves();

    // The particles stuck, in the order they stuck, without the seed at (0, 0).
    std::span<const LatticePoint> Particles() const;
    // The occupied cells, the seed's and the stuck particles' (each cell once), as the lattice
    // holds them: for the measures, which need no copy of them.
    const TiledCells& Cells() const;
    const WittenSanderCounts& Counts() const;
    // The kept walkers' moves, one for each particle stuck since KeepWalkerMoves.
    std::span<const std::int64_t> WalkerMoves() const;
    // The largest distance of a stuck cell from the origin, in cells (0 for the seed alone).
    double MaxRadius() const;
    // Bytes held by the lattice, its summaries, the particles and the tables this run uses.
    std::uint64_t HeldBytes() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kelvane
