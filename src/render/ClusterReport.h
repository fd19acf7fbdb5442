#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "growth/GrowthRules.h"
#include "measure/ClusterMeasure.h"
#include "measure/DepositMeasure.h"
#include "measure/GrowthMeasures.h"

// What kelvane-render dla tells about the cluster it grew.
namespace kelvane::render {

// The measure line's words in English, with %1, %2 … where its numbers go, and the numbers as
// the line prints them: the page words the same line in its own language from these.
struct MeasureWords {
    std::string text;
    std::vector<std::string> arguments;
};
MeasureWords ClusterMeasureWords(const ClusterMeasure& measure);
// The same for a deposit on the line seed: its highest and mean heights, its trees and how many
// of them reach its top tenth; with no particle, that there is nothing to measure.
MeasureWords DepositMeasureWords(const DepositMeasure& measure);

// The measure line's words for a cluster grown by these rules from these particles (in the
// order they stuck) on the lattice of half-size edgeCells: round a point, ClusterMeasureWords of
// its MeasureCluster; on a line, the deposit's heights and the trees that reach its top.
MeasureWords GrowthMeasureWords(const GrowthRules& rules, std::span<const LatticePoint> particles,
                                std::int32_t edgeCells);

// The same from MeasureGrowth's measures, which the dimension line words too.
MeasureWords GrowthMeasureWords(const GrowthMeasures& measures);

// The line printed after the measure line: each fractal dimension fitted, with its standard
// error ("1.83 +- 0.02": two decimals, or up to four as the error needs, "1.967 +- 0.001"), by
// mass-radius (whose range the measure line gives), box counting and the growth of the radius of
// gyration round a point, by box counting on a line, with the last two's ranges; a fit that could
// not be made, for too few points, named as such.
MeasureWords DimensionWords(const GrowthMeasures& measures);

// The line printed after the run's summary: radius of gyration and fractal dimension, or why
// the dimension was not measured.
std::string ClusterMeasureLine(const ClusterMeasure& measure);

// The mass-radius relation as an XY data file, "ln r ln N(r)" a line, smallest radius first, so
// that the xy command can plot it; its slope is the dimension. Empty when not measured.
std::string MassRadiusText(const ClusterMeasure& measure);

}  // namespace kelvane::render
