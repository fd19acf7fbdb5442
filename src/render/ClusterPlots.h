#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ClusterReport.h"
#include "growth/GrowthRules.h"
#include "measure/ClusterMeasure.h"
#include "plot/SvgPlot.h"

// The plots behind kelvane-render dla's measures, side by side in one SVG document (--plot).
namespace kelvane::render {

// A plot's texts in English with %1, %2 … where their numbers go, and the numbers, as the
// measure line's: the page words the same plots in its own language from these.
struct PlotWords {
    MeasureWords title;
    MeasureWords description;
    MeasureWords xLabel;
    MeasureWords yLabel;
    MeasureWords caption;
};

struct ClusterPlot {
    PlotWords words;
    std::vector<plot::PlotPoint> points;
    std::optional<plot::FitLine> fit;
};

// All the plots of one cluster, and the document's own title and description.
struct ClusterPlots {
    MeasureWords title;
    MeasureWords description;
    std::vector<ClusterPlot> plots;
};

// The mass-radius relation of the measure (ln N(r) against ln r) with its least-squares line;
// nothing when the dimension was not measured.
std::optional<ClusterPlot> MassRadiusPlot(const ClusterMeasure& measure);

// The plots of a cluster grown by these rules from these particles (in the order they stuck) on
// the lattice of half-size edgeCells: those whose measure could be made.
ClusterPlots GrowthPlots(const GrowthRules& rules, std::span<const LatticePoint> particles,
                         std::int32_t edgeCells);

// A text in the reader's language, from its English; none keeps the English.
using Translate = std::function<std::string(const std::string& english)>;

// The SVG document of the plots, worded through translate.
std::string PlotsSvg(const ClusterPlots& plots, const Translate& translate = nullptr);

}  // namespace kelvane::render
