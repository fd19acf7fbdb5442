#pragma once

#include <cstdint>

#include "draw/PlotRules.h"
#include "runs/RunHost.h"

namespace kelvane {

struct XYPlotStats {
    std::int64_t Passes = 0;       // passes of the loop, the n of the colour step
    std::int64_t PointsDrawn = 0;  // pixels set (inside the raster or not)
    bool Stopped = false;          // ended by a stop request
    bool Started = false;          // found its file and showed the plot window
};

// The XY plot run: draws a data file point by point, one pixel per (x, y) pair, through the
// chosen origin and the gains read for every point. Throws on a bad field, on a data file that
// cannot be opened and at a bad number (after the points before it are drawn); the run lock is
// lifted on every way out. A FIFO is plotted live: while no data has come the run keeps the
// host's events going and a stop request ends it.
XYPlotStats RunXYPlot(RunHost& host, PlotVariables& vars);
// The same, counting into stats as it goes, so that the host can show the progress.
void RunXYPlot(RunHost& host, PlotVariables& vars, XYPlotStats& stats);

// Exists and is not a directory.
bool FileExists(const std::string& path);

}  // namespace kelvane
