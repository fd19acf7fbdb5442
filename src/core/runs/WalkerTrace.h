#pragma once

#include <cstdint>

#include "growth/GrowthModel.h"

namespace kelvane {

// Follows a growth model's walkers one launch or one step at a time, so that the steps of the
// walker that stuck are known: the model counts only the totals of all its walkers. A slice of
// one unit holds either a launch (a walk of no steps follows it) or a step of the walker on its
// way, never both, so the counts' change after each slice says whose step it was. The cluster is
// the model's own, slice for slice: a walk paused and taken up again draws what it would have
// drawn. Several times slower than the model alone, for the runs that ask for it.
class WalkerTrace : public GrowthModel {
  public:
    WalkerTrace(GrowthModel& model, const GrowthCounts& counts, std::int64_t& stuckWalkerSteps)
        : model_(model), counts_(counts), stuckWalkerSteps_(stuckWalkerSteps) {}

    void Start() override { model_.Start(); }
    Progress FindNext(std::int64_t& budget, LatticePoint& where) override;
    void Place(LatticePoint where) override { model_.Place(where); }
    std::uint64_t HeldBytes() const override { return model_.HeldBytes(); }

  private:
    GrowthModel& model_;
    const GrowthCounts& counts_;
    std::int64_t& stuckWalkerSteps_;
    std::int64_t walkerSteps_ = 0;  // of the walker on its way
};

}  // namespace kelvane
