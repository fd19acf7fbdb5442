#pragma once

#include "growth/DlaWalk.h"
#include "growth/GrowthModel.h"
#include "growth/Lattice.h"

namespace kelvane {

// DLA round one seed at the lattice's centre, the demonstration's model. Walkers launch from the
// border of a square of half-side R round the centre (R = 5 at first, then the largest |x| or
// |y| of a stuck particle plus 5), step at random and touch the cluster next to an occupied
// cell; one that reaches the kill square, 3R, or its step limit is dropped.
//
// At a sticking probability of 1 every contact sticks, and the walk is the demonstration's own
// (DlaWalk's Walk). Below 1, each contact is decided by one draw (StickingChance) and a walker
// that does not stick walks on, never entering an occupied cell (WalkToContact). Such walkers
// never stick on an occupied cell, so once the launch square lies outside the lattice (launches
// are clamped onto its last inner ring) and that ring is full, none can get in: the lattice is
// full and the model Finished.
class PointSeedDla : public GrowthModel {
  public:
    PointSeedDla(const GrowthRules& rules, std::int32_t edgeCells, std::int32_t maxSteps,
                 RandomSource& random, GrowthCounts& counts)
        : lattice_(edgeCells, rules.contact),
          stick_(rules.stick),
          maxSteps_(maxSteps),
          random_(random),
          counts_(counts) {}

    void Start() override;
    Progress FindNext(std::int64_t& budget, LatticePoint& where) override;
    void Place(LatticePoint where) override;
    std::uint64_t HeldBytes() const override { return lattice_.HeldBytes(); }

  private:
    // Walks the walker on within the steps left to it and to the budget.
    WalkEnd WalkOn(std::int64_t& budget);

    Lattice lattice_;
    StickingChance stick_;
    std::int32_t maxSteps_;
    RandomSource& random_;
    GrowthCounts& counts_;
    std::int32_t launchRadius_ = 5;
    std::int32_t killRadius_ = 15;
    Walker walker_{};
    bool walking_ = false;               // walker_ is on its way
    std::int64_t lastRingOccupied_ = 0;  // cells of the last inner ring, |x| or |y| = E - 1
};

}  // namespace kelvane
