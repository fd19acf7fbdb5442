#pragma once

#include <cstdint>
#include <vector>

#include "growth/GrowthModel.h"
#include "growth/LineSeed.h"

namespace kelvane {

// DLA up from a line, a substrate as in electrodeposition. The floor (LineSeed) is occupied
// from the start; the sides are periodic. With H the highest particle's height (0 before any):
// - a walker launches at height L = min(H + 5, 2E - 1), at an x drawn uniformly from -E..E
//   (one draw); one launched onto an occupied cell is dropped;
// - it steps as the point seed's walkers do (one draw a step: x - 1, down, x + 1, up), never
//   into an occupied cell: such a step is refused and the walker stays, touching the cluster;
// - a step that ends next to the deposit (4 or 8 neighbours, as the contact says) is a contact,
//   and a refused step one too; each contact sticks with the sticking chance, else it walks on;
// - it is removed when a step takes it up to height K = min(3L, 2E), so it never reaches the
//   top row, or when it has walked its step limit;
// - once a particle sticks at height 2E - 1 there is no row left to launch from: the lattice is
//   full.
// Heights are counted in rows, so the walk sees the same lattice at every column.
class LineSeedDla : public GrowthModel {
  public:
    // Throws Exception("Out of memory") when the lattice could never fit.
    LineSeedDla(const GrowthRules& rules, std::int32_t edgeCells, std::int32_t maxSteps,
                RandomSource& random, GrowthCounts& counts);

    void Start() override;
    Progress FindNext(std::int64_t& budget, LatticePoint& where) override;
    void Place(LatticePoint where) override;
    std::uint64_t HeldBytes() const override { return cells_.size(); }

  private:
    static constexpr std::uint8_t Occupied = 1;
    static constexpr std::uint8_t NextToDeposit = 2;

    // The cell of column x (-E..E) at height h, in rows held from the floor up.
    std::size_t Index(std::int32_t x, std::int32_t h) const {
        return static_cast<std::size_t>(h) * static_cast<std::size_t>(line_.Width()) +
               static_cast<std::size_t>(x + line_.edge);
    }
    void Occupy(std::int32_t x, std::int32_t h);
    // Holds the rows up to the removal height and the row above it, which takes marks.
    void HoldRows();
    void RaiseLaunchLine();
    enum class StepEnd { Walking, Contact, Removed };
    // Walks within `limit` steps: a contact, a removal or the steps used up.
    StepEnd WalkOn(std::int32_t limit);

    LineSeed line_;
    Contact contact_;
    StickingChance stick_;
    std::int32_t maxSteps_;
    RandomSource& random_;
    GrowthCounts& counts_;
    std::vector<std::uint8_t> cells_;
    std::int32_t highest_ = 0;                // H
    std::int32_t launchHeight_ = 0;           // L
    std::int32_t removalHeight_ = 0;          // K
    std::int32_t x_ = 0, h_ = 0, steps_ = 0;  // the walker
    bool walking_ = false;
};

}  // namespace kelvane
