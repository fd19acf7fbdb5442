/*
 * Makes plots of a cluster's measures and renders them as one SVG document. MeasurePlots picks the
 * plots that have points, and a maker for each relation adds its points, its fitted line if there
 * is one, and its words. The words stay as a text with numbered places beside a list of arguments
 * until PlotsSvg translates the text and fills it in, so the same plots can be rendered in several
 * languages.
 */
#include "ClusterPlots.h"

#include "PageText.h"
#include "TextArguments.h"

namespace kelvane::render {

namespace {

std::string Decimals(double value, int decimals) { return plot::FixedNumber(value, decimals); }

// The series' points, and its line over the points fitted when there is one.
ClusterPlot SeriesPlot(const FitSeries& series) {
    ClusterPlot p;
    for (const SeriesPoint& point : series.points) p.points.push_back({point.x, point.y});
    // The fitted points are one unbroken run of the series, and the line spans just that run:
    // fitFirst 2 and fitCount 5 take it from point 2 to point 6, counted from 0. A count of 0 is
    // ruled out because the last index would then fall before the first.
    if (series.fit && series.fitCount > 0)
        p.fit = plot::FittedLine{series.fit->slope, series.fit->intercept,
                                 series.points[series.fitFirst].x,
                                 series.points[series.fitFirst + series.fitCount - 1].x};
    return p;
}

// The caption shared by the plots that can have a fit. The least number of points is an argument,
// so the text to translate stays the same if the constant changes.
MeasureWords NoFit() {
    return {KELVANE_PAGE_TEXT("WebPage", "no fit: fewer than %1 points to fit"),
            {std::to_string(MinFitPoints)}};
}

ClusterPlot MassRadiusPlot(const GrowthMeasures& m) {
    ClusterPlot p = SeriesPlot(m.massRadius);
    p.words.title = {KELVANE_PAGE_TEXT("WebPage", "Mass within a radius"), {}};
    p.words.xLabel = {KELVANE_PAGE_TEXT("WebPage", "ln r (r in lattice units)"), {}};
    p.words.yLabel = {KELVANE_PAGE_TEXT("WebPage", "ln N(r)"), {}};
    // Counts all the points plotted, not only those fitted.
    const std::string points = std::to_string(m.massRadius.points.size());
    // Without a dimension the points are still shown, with words that say there is no fit.
    // Returning here also keeps the code below from reading an empty optional.
    if (!m.massRadiusDimension) {
        p.words.caption = NoFit();
        p.words.description = {KELVANE_PAGE_TEXT("WebPage",
                                                 "ln N(r), the particles within distance r of "
                                                 "the seed, against ln r at %1 radii; no fit."),
                               {points}};
        return p;
    }
    // D and its error as the dimension line gives them.
    const auto [value, error] = DimensionNumbers(*m.massRadiusDimension);
    p.words.caption = {KELVANE_PAGE_TEXT("WebPage", "D = %1 ± %2"), {value, error}};
    // The arguments fill the places by position: the number of radii is %1, the fitted range %2
    // and %3, the dimension and its error %4 and %5. A change of order here needs the same change
    // in the text.
    p.words.description = {
        KELVANE_PAGE_TEXT("WebPage",
                          "ln N(r), the particles within distance r of the seed, against ln r at "
                          "%1 radii; the least-squares slope over r from %2 to %3 lattice units "
                          "(the filled points) is the mass-radius dimension D = %4 ± %5."),
        {points, Decimals(m.cluster.FitFrom(), 1), Decimals(m.cluster.FitTo(), 1), value, error}};
    return p;
}

ClusterPlot GyrationPlot(const GrowthMeasures& m) {
    const GyrationGrowth& g = m.gyration;
    ClusterPlot p = SeriesPlot(g.series);
    p.words.title = {KELVANE_PAGE_TEXT("WebPage", "Growth of the radius of gyration"), {}};
    p.words.xLabel = {KELVANE_PAGE_TEXT("WebPage", "ln N (N particles stuck)"), {}};
    p.words.yLabel = {KELVANE_PAGE_TEXT("WebPage", "ln R_g (R_g in lattice units)"), {}};
    const std::string sizes = std::to_string(g.series.points.size());
    // Both are needed below: the dimension for the caption, and the fit for the slope that the
    // description quotes.
    if (!g.dimension || !g.series.fit) {
        p.words.caption = NoFit();
        p.words.description = {KELVANE_PAGE_TEXT("WebPage",
                                                 "ln R_g, the radius of gyration of the first N "
                                                 "particles, against ln N at %1 sizes as the "
                                                 "cluster grew; no fit."),
                               {sizes}};
        return p;
    }
    // The radius of gyration grows as N to the power 1/D, so the dimension is the reciprocal of
    // the slope: a slope of 0.585 gives D of about 1.71.
    const auto [value, error] = DimensionNumbers(*g.dimension);
    p.words.caption = {KELVANE_PAGE_TEXT("WebPage", "D = 1/slope = %1 ± %2"), {value, error}};
    // The upper end of the range is given as the particle count of the whole cluster; only the
    // lower end comes from the gyration measure.
    p.words.description = {
        KELVANE_PAGE_TEXT("WebPage",
                          "ln R_g, the radius of gyration of the first N particles, against ln N "
                          "at %1 sizes as the cluster grew; the least-squares slope over N from "
                          "%2 to %3 (the filled points) is %4, so D = 1/slope = %5 ± %6."),
        {sizes, std::to_string(g.fitFrom), std::to_string(m.cluster.particles),
         Decimals(g.series.fit->slope, 3), value, error}};
    return p;
}

ClusterPlot BoxCountingPlot(const BoxCounting& b) {
    ClusterPlot p = SeriesPlot(b.series);
    p.words.title = {KELVANE_PAGE_TEXT("WebPage", "Box counting"), {}};
    // With 1/ε the count rises with x, so the slope has the sign of D. The value is 0 for ε = 1
    // and falls for larger boxes, to about -2.08 at ε = 8.
    p.words.xLabel = {KELVANE_PAGE_TEXT("WebPage", "ln(1/ε) (ε in lattice units)"), {}};
    p.words.yLabel = {KELVANE_PAGE_TEXT("WebPage", "ln N(ε)"), {}};
    // The sides double from 1 with one entry each, so 8 entries end at 2 to the power 7, which is
    // 128. The empty case is set apart because size() - 1 would wrap round to a huge shift.
    const std::string largestBox =
        std::to_string(b.boxes.empty() ? 0 : std::int64_t{1} << (b.boxes.size() - 1));
    if (!b.dimension) {
        p.words.caption = NoFit();
        p.words.description = {KELVANE_PAGE_TEXT("WebPage",
                                                 "ln N(ε), the boxes of side ε that hold an "
                                                 "occupied cell, against ln(1/ε) for ε from 1 to "
                                                 "%1 lattice units; no fit."),
                               {largestBox}};
        return p;
    }
    const auto [value, error] = DimensionNumbers(*b.dimension);
    p.words.caption = {KELVANE_PAGE_TEXT("WebPage", "D = %1 ± %2"), {value, error}};
    // The description gives two ranges: %1 is the largest box counted, while %2 and %3 bound the
    // boxes that the line was fitted over.
    p.words.description = {
        KELVANE_PAGE_TEXT("WebPage",
                          "ln N(ε), the boxes of side ε that hold an occupied cell, against "
                          "ln(1/ε) for ε from 1 to %1 lattice units; the least-squares slope over "
                          "ε from %2 to %3 (the filled points) is the box-counting dimension "
                          "D = %4 ± %5."),
        {largestBox, std::to_string(SmallestFitBox), std::to_string(b.largestFitBox), value,
         error}};
    return p;
}

// The heights must not be empty, as the last one is read for the caption; MeasurePlots checks this
// before the call. No line is fitted here, so fit stays unset.
ClusterPlot DepositHeightPlot(const std::vector<SeriesPoint>& heights) {
    ClusterPlot p;
    for (const SeriesPoint& point : heights) p.points.push_back({point.x, point.y});
    // The last entry is the deposit at its latest size. Both figures are whole numbers held as
    // floating point, hence no decimals.
    const std::string height = Decimals(heights.back().y, 0);
    const std::string particles = Decimals(heights.back().x, 0);
    // Filled by position: title, description, x label, y label, caption. The words are all of one
    // type, so a swapped pair would still compile.
    p.words = {
        {KELVANE_PAGE_TEXT("WebPage", "Height of the deposit"), {}},
        {KELVANE_PAGE_TEXT("WebPage",
                           "The deposit's highest height above the floor against the particles "
                           "stuck, at %1 sizes as it grew: %2 rows after %3 particles."),
         {std::to_string(heights.size()), height, particles}},
        {KELVANE_PAGE_TEXT("WebPage", "N (particles stuck)"), {}},
        {KELVANE_PAGE_TEXT("WebPage", "highest height (rows above the floor)"), {}},
        {KELVANE_PAGE_TEXT("WebPage", "height %1 after %2 particles"), {height, particles}},
    };
    return p;
}

// The text is translated before its places are filled, because the translation is looked up by the
// text with %1 still in it. An empty Translate leaves the text as it stands.
std::string Worded(const MeasureWords& words, const Translate& translate) {
    return WithArguments(translate ? translate(words.text) : words.text, words.arguments);
}

}  // namespace

ClusterPlots MeasurePlots(const GrowthMeasures& m) {
    ClusterPlots plots;
    // The mass within a radius and the growth of the radius of gyration are plotted for a point
    // seed only. A deposit on a line gets its own title and goes straight to the plots below.
    if (m.seedShape == SeedShape::Point) {
        plots.title = {KELVANE_PAGE_TEXT("WebPage", "The measures of a cluster of %1 particles"),
                       {std::to_string(m.cluster.particles)}};
        if (!m.massRadius.points.empty()) plots.plots.push_back(MassRadiusPlot(m));
        if (!m.gyration.series.points.empty()) plots.plots.push_back(GyrationPlot(m));
    } else {
        plots.title = {
            KELVANE_PAGE_TEXT("WebPage", "The measures of a deposit of %1 particles on a line"),
            {std::to_string(m.deposit.particles)}};
    }
    // Box counting needs no centre, so it is offered for either seed.
    if (!m.boxes.series.points.empty()) plots.plots.push_back(BoxCountingPlot(m.boxes));
    // Decided by whether there are heights, not by the seed's shape; the check is also what
    // DepositHeightPlot relies on.
    if (!m.depositHeight.empty()) plots.plots.push_back(DepositHeightPlot(m.depositHeight));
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
        // Only the words change on the way to the SVG; the points and the fitted line pass through
        // as they are.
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
