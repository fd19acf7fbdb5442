#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ClusterReport.h"
#include "growth/GrowthRules.h"
#include "measure/GrowthMeasures.h"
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
    std::optional<plot::FittedLine> fit;
};

// All the plots of one run, and the document's own title and description.
struct ClusterPlots {
    MeasureWords title;
    MeasureWords description;
    std::vector<ClusterPlot> plots;
};

// The plots of what was measured, left to right: round a point the mass-radius relation
// (ln N(r) against ln r, D the slope), the radius of gyration's growth (ln R_g against ln N,
// D = 1 / slope) and box counting (ln N(eps) against ln(1/eps), D the slope); on a line box
// counting and the deposit's highest height against the particles stuck. A relation with no
// points is left out; one whose fit could not be made is drawn without a line, its caption
// saying why.
ClusterPlots MeasurePlots(const GrowthMeasures& measures);

// A text in the reader's language, from its English; none keeps the English.
using Translate = std::function<std::string(const std::string& english)>;

// The SVG document of the plots, worded through translate.
std::string PlotsSvg(const ClusterPlots& plots, const Translate& translate = nullptr);

}  // namespace kelvane::render
