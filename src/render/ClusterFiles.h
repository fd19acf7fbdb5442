#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "RenderOptions.h"
#include "measure/ClusterMeasure.h"
#include "measure/GrowthMeasures.h"

// What kelvane-render dla writes of a finished cluster after its picture, whatever the model.
namespace kelvane::render {

// --coords, --coords-csv (walkerSteps, a figure a particle, read only for it), --stats (the
// mass-radius relation, empty but round a point) and --plot, each as asked; --plot is named
// among `written` for the summary.
void SaveClusterFiles(const RenderOptions& options, std::span<const LatticePoint> stuck,
                      std::span<const std::int64_t> walkerSteps, const GrowthMeasures& measures,
                      std::vector<std::string>& written);

// The measure line and, with --fits, the dimension line.
void PrintMeasureLines(const RenderOptions& options, const GrowthMeasures& measures);

}  // namespace kelvane::render
