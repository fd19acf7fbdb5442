#include "ClusterPlots.h"

#include "PageText.h"
#include "TextArguments.h"

namespace kelvane::render {

namespace {

std::string Decimals(double value, int decimals) { return plot::FixedNumber(value, decimals); }

// The line through the points' means with the given slope: the least-squares line of that slope.
plot::FitLine LineThroughMeans(const std::vector<plot::PlotPoint>& points, double slope) {
    double meanX = 0, meanY = 0;
    for (const plot::PlotPoint& p : points) {
        meanX += p.x;
        meanY += p.y;
    }
    meanX /= static_cast<double>(points.size());
    meanY /= static_cast<double>(points.size());
    return {slope, meanY - slope * meanX, points.front().x, points.back().x};
}

std::string Worded(const MeasureWords& words, const Translate& translate) {
    return WithArguments(translate ? translate(words.text) : words.text, words.arguments);
}

}  // namespace

std::optional<ClusterPlot> MassRadiusPlot(const ClusterMeasure& m) {
    if (!m.fractalDimension || m.massRadius.empty()) return std::nullopt;
    ClusterPlot p;
    for (const MassAtRadius& point : m.massRadius)
        p.points.push_back({point.lnRadius, point.lnMass});
    p.fit = LineThroughMeans(p.points, *m.fractalDimension);
    const std::string dimension = Decimals(*m.fractalDimension, 2);
    p.words = {
        {KELVANE_PAGE_TEXT("WebPage", "Mass within a radius"), {}},
        {KELVANE_PAGE_TEXT("WebPage",
                           "ln N(r), the particles within distance r of the seed, against ln r "
                           "at %1 radii from %2 to %3 lattice units; the least-squares slope over "
                           "them is the mass-radius dimension D = %4."),
         {std::to_string(m.massRadius.size()), Decimals(SmallestRadius, 1),
          Decimals(m.largestDistance / 2, 1), dimension}},
        {KELVANE_PAGE_TEXT("WebPage", "ln r (r in lattice units)"), {}},
        {KELVANE_PAGE_TEXT("WebPage", "ln N(r)"), {}},
        {KELVANE_PAGE_TEXT("WebPage", "D = %1"), {dimension}},
    };
    return p;
}

ClusterPlots GrowthPlots(const GrowthRules& rules, std::span<const LatticePoint> particles,
                         std::int32_t edgeCells) {
    (void)edgeCells;
    ClusterPlots plots;
    const std::string count = std::to_string(particles.size());
    if (rules.seedShape == SeedShape::Point) {
        plots.title = {KELVANE_PAGE_TEXT("WebPage", "The measures of a cluster of %1 particles"),
                       {count}};
        if (auto massRadius = MassRadiusPlot(MeasureCluster(particles)))
            plots.plots.push_back(std::move(*massRadius));
    } else {
        plots.title = {
            KELVANE_PAGE_TEXT("WebPage", "The measures of a deposit of %1 particles on a line"),
            {count}};
    }
    plots.description = {
        KELVANE_PAGE_TEXT("WebPage",
                          "The relations behind the measures, side by side: each one's points, "
                          "the least-squares line over the points fitted and the value it gives."),
        {}};
    return plots;
}

std::string PlotsSvg(const ClusterPlots& plots, const Translate& translate) {
    std::vector<plot::Plot> worded;
    for (const ClusterPlot& p : plots.plots) {
        const PlotWords& w = p.words;
        worded.push_back({{Worded(w.title, translate), Worded(w.description, translate),
                           Worded(w.xLabel, translate), Worded(w.yLabel, translate),
                           Worded(w.caption, translate)},
                          p.points,
                          p.fit});
    }
    return plot::SvgDocument(worded, Worded(plots.title, translate),
                             Worded(plots.description, translate));
}

}  // namespace kelvane::render
