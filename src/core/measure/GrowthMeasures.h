#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "growth/GrowthRules.h"
#include "measure/BoxCounting.h"
#include "measure/ClusterMeasure.h"
#include "measure/DepositMeasure.h"
#include "measure/FitSeries.h"
#include "measure/GyrationGrowth.h"
#include "measure/TiledCells.h"

// Everything a finished run measures, for the front ends to word and plot: one call after the
// run, from the particles in the order they stuck.
namespace kelvane {

struct MeasureOptions {
    MassRadiusWindow massRadius;
    std::optional<std::int64_t> gyrationFitFrom;  // the least N of the growth fit: N_final / 10
};

struct GrowthMeasures {
    SeedShape seedShape = SeedShape::Point;

    // Round a point: the mass-radius relation and its dimension (the measure line's), the same
    // relation as a plot's series with the radii outside the window, and the growth of the
    // radius of gyration.
    ClusterMeasure cluster;
    FitSeries massRadius;
    std::optional<FittedDimension> massRadiusDimension;
    GyrationGrowth gyration;

    // On a line: the deposit's heights and trees (its measure line), and its highest height
    // after each sample as it grew, x the particles stuck (every SampleInterval and the last),
    // y the height.
    DepositMeasure deposit;
    std::vector<SeriesPoint> depositHeight;

    // Both: the boxes that hold the cluster. Round a point the cells are the seed's and the
    // particles', the boxes laid from the lower corner of the cells' bounding box, the extent
    // that box's longer side. On a line the cells are the particles' above the floor (the floor
    // and a particle stuck on it are no part of the deposit), the boxes laid from the floor and
    // from the lattice's side x = -E without wrapping round the periodic sides, the extent the
    // deposit's highest height: across the width it is the same forest over and over. Not
    // counted below MinParticlesToMeasure particles.
    BoxCounting boxes;
};

// O(N) in the particles but for the box counting's copy of the cells (sorted when they are
// spread thin), and on a line the trees' sort.
GrowthMeasures MeasureGrowth(const GrowthRules& rules, std::span<const LatticePoint> particles,
                             std::int32_t edgeCells, const MeasureOptions& options = {});
// The same for a cluster round a point on an unbounded lattice, which holds its cells (the
// seed's and the particles') in tiles: the boxes are counted from the tiles, and the measures
// hold no copy a particle, only a few words a tile.
GrowthMeasures MeasureGrowth(const GrowthRules& rules, std::span<const LatticePoint> particles,
                             const TiledCells& cells, const MeasureOptions& options = {});

}  // namespace kelvane
