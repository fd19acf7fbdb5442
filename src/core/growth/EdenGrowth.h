#pragma once

#include <cstdint>
#include <vector>

#include "growth/CellTable.h"
#include "growth/GrowthModel.h"

namespace kelvane {

// Eden's growth, version A: each new particle takes a site of the cluster's perimeter chosen
// uniformly at random, the perimeter being every empty cell of the lattice that touches an
// occupied one (its 4 nearest neighbours, or 8 with 8-contact). No walkers: one draw (two outputs
// of the generator) a particle.
//
// The lattice is the one DLA's walkers know, its outermost ring left empty. Round the point
// seed, the seed (0, 0), occupied at the start and never drawn, and the sites |x|, |y| <= E - 1.
// On the line seed (LineSeed), the floor row y = E, occupied at the start and never drawn, and
// the sites of heights 1 to 2E - 1 above it, the top row left empty as the ring's; the sides are
// periodic, so every column -E..E has sites. When no site is left (the lattice is full),
// FindNext says Finished.
//
// A particle, in two steps: PickPerimeterSite (the one draw), then, once the run has drawn it,
// AddToCluster (the site leaves the perimeter by a swap-remove, and its empty neighbours join
// at the end, in a fixed order), and so the perimeter's order is part of a seed's cluster.
//
// Only the cluster and its perimeter are held, in a table keyed by the cell (the line seed's
// floor is known without it), so that a cluster on the largest edge takes what it does on a
// small one; the perimeter is a list, with each site's place in the table.
class EdenGrowth : public GrowthModel {
  public:
    // The most perimeter sites the draw reaches each of; a larger perimeter is refused as out
    // of memory (it would take gigabytes first).
    static constexpr std::uint32_t MaxPerimeter = 1u << 30;

    // Throws Exception("Out of memory") before anything is taken when the first perimeter (the
    // line seed's row above the floor) could never fit.
    EdenGrowth(const GrowthRules& rules, std::int32_t edgeCells, RandomSource& random);

    void Start() override;
    // Each call costs 1 of the budget and finds a site, or says Finished.
    Progress FindNext(std::int64_t& budget, LatticePoint& where) override;
    // `where` is the site FindNext found last.
    void Place(LatticePoint where) override;
    std::uint64_t HeldBytes() const override;

  private:
    // One perimeter site, uniformly: the draw (PerimeterIndex).
    LatticePoint PickPerimeterSite();
    // The site leaves the perimeter and joins the cluster; its empty neighbours join the
    // perimeter.
    void AddToCluster(LatticePoint site);
    // Swap-remove: the last site takes the place of the one that leaves.
    void RemoveFromPerimeter(LatticePoint site);
    // The empty neighbours of an occupied cell not yet on the perimeter join it, in the order of
    // the neighbour steps.
    void AddNeighboursToPerimeter(LatticePoint cell);
    void AddToPerimeter(LatticePoint site);
    // The neighbour one step away that is a site of the lattice, wrapped across the line seed's
    // sides; false when it lies off the sites (beyond the ring, on the floor, on the top row).
    bool NeighbourSite(LatticePoint cell, int step, LatticePoint& neighbour) const;

    std::int32_t edge_;
    int neighbourSteps_;  // 4 or 8
    bool lineSeed_;
    RandomSource& random_;
    // Every cell of the cluster and its perimeter: Occupied, or a site's index in perimeter_ + 1.
    CellTable cells_;
    std::vector<LatticePoint> perimeter_;
};

// The mark of an occupied cell in EdenGrowth's table.
inline constexpr std::uint32_t EdenOccupied = 0xFFFFFFFFu;

// The draw, the whole of Eden's use of the generator: the index, among n perimeter sites, of the
// one chosen by two outputs, a then b: floor(n x v / 2^30) with v = a x 32768 + b. v takes every
// value of 0..2^30 - 1 once, so for every n up to 2^30 each index is chosen by at least one v.
std::uint32_t PerimeterIndex(std::uint32_t n, std::int32_t a, std::int32_t b);

}  // namespace kelvane
