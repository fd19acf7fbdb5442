#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "measure/ClusterMeasure.h"

// The stuck particles as kelvane-render dla writes them (--coords, --coords-csv), and as the page
// downloads them: the same bytes from both.
namespace kelvane::render {

// "x y" a line, in the order they stuck: an XY data file the xy command plots.
std::string CoordsText(std::span<const LatticePoint> stuck);

// "order,x,y,steps" and a line a particle: its order from 1, its lattice point and the steps of
// the walker that stuck there (walkerSteps, one a particle).
std::string CoordsCsv(std::span<const LatticePoint> stuck,
                      std::span<const std::int64_t> walkerSteps);

}  // namespace kelvane::render
