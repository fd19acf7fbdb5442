#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "measure/ClusterMeasure.h"
#include "measure/FitSeries.h"

// The box-counting dimension: how the number of boxes of side eps that hold a part of the
// cluster grows as eps shrinks, N(eps) ~ eps^-D.
namespace kelvane {

// Boxes of 1, 2, 4 … cells a side, up to the cluster's extent; the dimension is fitted from
// boxes of SmallestFitBox cells, above the single cells where N counts the cells one by one,
// up to a quarter of the extent, where a few tens of boxes still hold it.
inline constexpr std::int32_t SmallestFitBox = 2;
inline constexpr std::int32_t ExtentPerLargestFitBox = 4;

struct BoxCounting {
    std::int32_t extent = 0;          // as given
    std::vector<std::int64_t> boxes;  // N(eps) for eps = 1, 2, 4 … up to the extent
    // ln N(eps) against ln(1/eps), the largest box first so that x ascends; the fit's slope is
    // the dimension.
    FitSeries series;
    std::int32_t largestFitBox = 0;  // 0 when fewer than MinFitPoints boxes fit the range
    std::optional<FittedDimension> dimension;
};

// Counts the boxes of a grid whose boxes of side s are [k s, (k + 1) s) on each axis that hold
// at least one of the cells (x, y >= 0; a cell given twice counts once), for the box sides from
// 1 up to the extent. The caller places the cells on the grid and says what the extent is: the
// length over which the cluster is self-similar. O(N) but for a radix sort of the cells.
BoxCounting CountBoxes(std::span<const LatticePoint> cells, std::int32_t extent);

// CountBoxes in its parts, for a counter that finds some of the boxes itself (TiledBoxCounting):
// how many box sides, 1, 2, 4 … up to the extent, are counted; the boxes of the first `sides`
// sides that hold the cells (x, y >= 0); and the counts' series and fit.
std::int64_t BoxSides(std::int32_t extent);
std::vector<std::int64_t> CountBoxSides(std::span<const LatticePoint> cells, std::int64_t sides);
BoxCounting FitBoxCounts(std::vector<std::int64_t> boxes, std::int32_t extent);

}  // namespace kelvane
