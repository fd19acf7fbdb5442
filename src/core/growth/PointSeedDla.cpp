/*
 * Grows a cluster round one occupied cell at the lattice's centre. Start prepares the lattice,
 * FindNext launches and walks particles within the caller's budget until one sticks, and Place
 * occupies the reported cell and readies the lattice for the next walks. FindNext itself leaves
 * the cluster as it was, so each Found needs its Place before the next call.
 */
#include "growth/PointSeedDla.h"

#include <algorithm>
#include <cstdlib>

namespace kelvane {

void PointSeedDla::Start() {
    lattice_.Occupy(0, 0);  // the seed, never drawn
    lattice_.Cover(killRadius_);
}

WalkEnd PointSeedDla::WalkOn(std::int64_t& budget) {
    const auto limit = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{maxSteps_} - walker_.steps, budget));
    const std::int32_t before = walker_.steps;
    const WalkEnd end = stick_.IsCertain()
                            ? Walk(walker_, limit, killRadius_, lattice_, random_)
                            : WalkToContact(walker_, limit, killRadius_, lattice_, random_);
    budget -= walker_.steps - before;
    counts_.Steps += walker_.steps - before;
    return end;
}

GrowthModel::Progress PointSeedDla::FindNext(std::int64_t& budget, LatticePoint& where) {
    const std::int32_t inner = lattice_.EdgeCells() - 1;
    // The ring |x| or |y| = n has 8n cells: for E = 100, n is 99 and the ring is full at 792.
    if (!stick_.IsCertain() && launchRadius_ > inner &&
        lastRingOccupied_ == 8 * std::int64_t{inner})
        return Progress::Finished;
    for (;;) {
        if (!walking_) {
            walker_ = Launch(launchRadius_, random_);
            ++counts_.Launched;
            --budget;
            // A walker refused entry has already cost one unit of budget, so repeated refusals
            // still end the loop.
            walking_ = stick_.IsCertain() || EnterForContactWalk(walker_, lattice_);
            if (!walking_) {
                if (budget <= 0) return Progress::Working;
                continue;
            }
        }
        const WalkEnd end = WalkOn(budget);
        const bool outOfSteps = walker_.steps >= maxSteps_;
        if (end == WalkEnd::Stuck && stick_.Sticks(random_)) {
            walking_ = false;
            counts_.StuckWalkerSteps = walker_.steps;
            where = {walker_.x, walker_.y};
            return Progress::Found;
        }
        if (end == WalkEnd::Escaped || outOfSteps) walking_ = false;
        // Out of budget, mid-walk or between walkers: the run lets events through first.
        if (budget <= 0) return Progress::Working;
    }
}

void PointSeedDla::Place(LatticePoint where) {
    // Walkers that may touch without sticking only ever stick on free cells.
    if (std::max(std::abs(where.x), std::abs(where.y)) == lattice_.EdgeCells() - 1 &&
        !lattice_.IsOccupied(where.x, where.y))
        ++lastRingOccupied_;
    // Must follow the ring test, which reads the flag set here; a cell placed twice is counted
    // once.
    lattice_.Occupy(where.x, where.y);
    launchRadius_ = std::max(std::abs(where.x), std::abs(where.y)) + 5;
    killRadius_ = 3 * launchRadius_;
    lattice_.Cover(killRadius_);
}

}  // namespace kelvane
