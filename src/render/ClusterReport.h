#pragma once

#include <string>

#include "ClusterMeasure.h"

// What kelvane-render dla tells about the cluster it grew.
namespace kelvane::render {

// The line printed after the run's summary: radius of gyration and fractal dimension, or why
// the dimension was not measured.
std::string ClusterMeasureLine(const ClusterMeasure& measure);

// The mass-radius relation as an XY data file, "ln r ln N(r)" a line, smallest radius first, so
// that the xy command can plot it; its slope is the dimension. Empty when not measured.
std::string MassRadiusText(const ClusterMeasure& measure);

}  // namespace kelvane::render
