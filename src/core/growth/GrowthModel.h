#pragma once

#include <cstdint>
#include <memory>

#include "growth/GrowthRules.h"
#include "growth/RandomSource.h"
#include "measure/ClusterMeasure.h"

namespace kelvane {

// What a growth run has done so far, for its summary and a progress display.
struct GrowthCounts {
    std::int64_t Launched = 0;  // walkers launched (DLA)
    std::int64_t Steps = 0;     // steps walked by all walkers (DLA)
    // The steps of the walker of the particle found last (DLA; 0 for a model without walkers).
    std::int64_t StuckWalkerSteps = 0;
};

// A growth model: where each next particle of the cluster goes. The run that paces, draws and
// records the particles is the same for every model; it asks the model for the next particle a
// slice of work at a time, so that events still go through while one takes long to find.
class GrowthModel {
  public:
    virtual ~GrowthModel() = default;

    enum class Progress {
        Found,     // the next particle's place is known
        Working,   // the slice of work ran out first
        Finished,  // no particle can be added any more (the lattice has no room left)
    };

    // Occupies the seed, takes the memory the first particles need. Called once, after the
    // random source is seeded and the plot is framed.
    virtual void Start() = 0;
    // Works towards the next particle until it is found or `budget` runs out: each launch and
    // each step costs one. `budget` keeps what is left (it may go below 0 by the last walk's
    // overshoot: a walk ends within the steps it was given).
    virtual Progress FindNext(std::int64_t& budget, LatticePoint& where) = 0;
    // Adds the particle found, which the run has drawn.
    virtual void Place(LatticePoint where) = 0;
    // Bytes of the lattice held now.
    virtual std::uint64_t HeldBytes() const = 0;
};

// The model the rules name, on a lattice of half-size edgeCells; a DLA walker walks at most
// maxSteps steps. The model draws from `random` and counts into `counts`, which must outlive
// it. Throws Exception("Out of memory") when the lattice could never fit, before anything is
// taken, and an Exception for the Witten-Sander model, which is no GrowthModel (see
// bigdla/WittenSanderGrowth.h).
std::unique_ptr<GrowthModel> MakeGrowthModel(const GrowthRules& rules, std::int32_t edgeCells,
                                             std::int32_t maxSteps, RandomSource& random,
                                             GrowthCounts& counts);

}  // namespace kelvane
