/*
 * Turns the measures of a grown cluster or deposit into English texts with numbered placeholders,
 * and a separate list of numbers already printed as strings, so that the same figures can be put
 * into another wording. The wording functions pick a text by what was measured and build the
 * arguments in the order of that text's placeholders, so a text and its argument list must be
 * changed together. Nothing is kept between calls. ClusterMeasureLine joins the two parts into a
 * finished line; the other wording functions leave that to their callers.
 */
#include "ClusterReport.h"

#include <cstdio>

#include "PageText.h"
#include "TextArguments.h"

namespace kelvane::render {

namespace {

// The arguments go through C varargs, so each must have exactly the type its format names; this is
// why the callers cast counts to long long for %lld.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    // snprintf stops at the buffer's end, so a result is cut after 255 characters; the callers
    // here print one or two numbers at a time.
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

}  // namespace

MeasureWords ClusterMeasureWords(const ClusterMeasure& m) {
    // Printed once up front because every text below takes it as %1.
    const std::string radius = Format("%.2f", m.radiusOfGyration);
    switch (m.unmeasured) {
        case Unmeasured::No:
            // The dimension is dereferenced in this case alone: Unmeasured::No must come with a
            // fractalDimension that is set.
            return {KELVANE_PAGE_TEXT("WebPage",
                                      "dla: radius of gyration %1, fractal dimension %2 (mass "
                                      "within r at %3 radii from %4 to %5)"),
                    {radius, Format("%.2f", *m.fractalDimension), Format("%d", MassRadiusRadii),
                     Format("%g", m.FitFrom()), Format("%.1f", m.FitTo())}};
        case Unmeasured::TooFewParticles:
            return {KELVANE_PAGE_TEXT("WebPage",
                                      "dla: radius of gyration %1, fractal dimension: too few to "
                                      "measure (%2 particles, %3 needed)"),
                    {radius, Format("%lld", static_cast<long long>(m.particles)),
                     Format("%lld", static_cast<long long>(MinParticlesToMeasure))}};
        case Unmeasured::TooSmall:
            return {KELVANE_PAGE_TEXT("WebPage",
                                      "dla: radius of gyration %1, fractal dimension: too small "
                                      "to measure (no particle farther than %2 from the seed)"),
                    {radius, Format("%g", m.ReachNeeded())}};
    }
    // Reached only when unmeasured holds none of the values above, since each of those cases
    // returns.
    return {"dla: radius of gyration %1, fractal dimension", {radius}};
}

MeasureWords DepositMeasureWords(const DepositMeasure& m) {
    // With no particles there are no figures to give, so this text has no placeholders and its
    // argument list is empty.
    if (m.particles == 0)
        return {KELVANE_PAGE_TEXT("WebPage",
                                  "dla: deposit height and trees: nothing to measure (no particle "
                                  "stuck)"),
                {}};
    return {KELVANE_PAGE_TEXT("WebPage",
                              "dla: deposit height %1 at most, %2 on average (rows above the "
                              "floor); %3 of its %4 trees reach the top tenth (height %5 or more)"),
            {Format("%d", m.highestHeight), Format("%.2f", m.meanHeight),
             Format("%lld", static_cast<long long>(m.treesReachingTop)),
             Format("%lld", static_cast<long long>(m.trees)), Format("%d", m.topTenthHeight)}};
}

// Takes the measures itself from the particles; edgeCells and the contact rule are used for a
// deposit and ignored round a point.
MeasureWords GrowthMeasureWords(const GrowthRules& rules, std::span<const LatticePoint> particles,
                                std::int32_t edgeCells) {
    if (rules.seedShape == SeedShape::Point) return ClusterMeasureWords(MeasureCluster(particles));
    return DepositMeasureWords(MeasureDeposit(particles, edgeCells, rules.contact));
}

// Reads only the member that fits the seed shape: cluster for a point, deposit otherwise.
MeasureWords GrowthMeasureWords(const GrowthMeasures& measures) {
    return measures.seedShape == SeedShape::Point ? ClusterMeasureWords(measures.cluster)
                                                  : DepositMeasureWords(measures.deposit);
}

namespace {

// The dimension line's words for each set of fits made round a point: bit 0 the mass-radius
// fit, bit 1 box counting, bit 2 the growth of the radius of gyration. Each fit made gives its
// dimension and its standard error, and box counting and the growth their ranges (the measure
// line gives the mass-radius one); those not made are named as having too few points.
const char* const PointSeedDimensionTexts[8] = {
    KELVANE_PAGE_TEXT("WebPage",
                      "dla: fractal dimension by mass-radius, box counting and radius-of-gyration "
                      "growth: too few points to fit"),
    KELVANE_PAGE_TEXT("WebPage",
                      "dla: fractal dimension %1 +- %2 by mass-radius; box counting and "
                      "radius-of-gyration growth: too few points to fit"),
    KELVANE_PAGE_TEXT("WebPage",
                      "dla: fractal dimension %1 +- %2 by box counting (boxes of %3 to %4 cells); "
                      "mass-radius and radius-of-gyration growth: too few points to fit"),
    KELVANE_PAGE_TEXT("WebPage",
                      "dla: fractal dimension %1 +- %2 by mass-radius, %3 +- %4 by box counting "
                      "(boxes of %5 to %6 cells); radius-of-gyration growth: too few points to "
                      "fit"),
    KELVANE_PAGE_TEXT("WebPage",
                      "dla: fractal dimension %1 +- %2 by radius-of-gyration growth (from %3 "
                      "particles); mass-radius and box counting: too few points to fit"),
    KELVANE_PAGE_TEXT("WebPage",
                      "dla: fractal dimension %1 +- %2 by mass-radius, %3 +- %4 by "
                      "radius-of-gyration growth (from %5 particles); box counting: too few "
                      "points to fit"),
    KELVANE_PAGE_TEXT("WebPage",
                      "dla: fractal dimension %1 +- %2 by box counting (boxes of %3 to %4 cells), "
                      "%5 +- %6 by radius-of-gyration growth (from %7 particles); mass-radius: too "
                      "few points to fit"),
    KELVANE_PAGE_TEXT("WebPage",
                      "dla: fractal dimension %1 +- %2 by mass-radius, %3 +- %4 by box counting "
                      "(boxes of %5 to %6 cells), %7 +- %8 by radius-of-gyration growth (from %9 "
                      "particles)"),
};

// Two decimals, or as many as the error's first significant figure needs, up to four: a fit
// over a cumulative series can have an error far below 0.005, which two decimals show as 0.
void AddDimension(std::vector<std::string>& arguments, const FittedDimension& d) {
    // The limits are where rounding would turn the error into 0: an error of 0.0049 would print as
    // 0.00 with two decimals, so it takes three and prints as 0.005; 0.0003 takes four. Below
    // 0.00005 even four decimals show 0.0000.
    const int decimals = d.error >= 0.005 ? 2 : d.error >= 0.0005 ? 3 : 4;
    // Value and error share their decimals so that they can be compared digit by digit. Each call
    // adds exactly two arguments, which the placeholder numbers in the texts rely on.
    arguments.push_back(Format("%.*f", decimals, d.value));
    arguments.push_back(Format("%.*f", decimals, d.error));
}

}  // namespace

// Finds which fits exist, picks the text for that set, then appends the arguments in the one order
// the texts share: mass-radius, box counting, gyration growth.
MeasureWords DimensionWords(const GrowthMeasures& g) {
    const std::optional<FittedDimension>& boxes = g.boxes.dimension;
    // Adds two arguments, the smallest and the largest box of the fit. It must come straight after
    // the box counting dimension, because the texts number the range right behind it.
    const auto boxRange = [&](std::vector<std::string>& arguments) {
        arguments.push_back(Format("%d", SmallestFitBox));
        arguments.push_back(Format("%d", g.boxes.largestFitBox));
    };
    // On a line seed box counting is the one fit worded; the other two are not looked at, even if
    // they are set.
    if (g.seedShape == SeedShape::Line) {
        if (!boxes)
            return {KELVANE_PAGE_TEXT("WebPage",
                                      "dla: deposit fractal dimension by box counting: too few "
                                      "points to fit"),
                    {}};
        MeasureWords words{KELVANE_PAGE_TEXT("WebPage",
                                             "dla: deposit fractal dimension %1 +- %2 by box "
                                             "counting (boxes of %3 to %4 cells)"),
                           {}};
        AddDimension(words.arguments, *boxes);
        boxRange(words.arguments);
        return words;
    }
    const std::optional<FittedDimension>& massRadius = g.massRadiusDimension;
    const std::optional<FittedDimension>& gyration = g.gyration.dimension;
    // The bits must match the order of PointSeedDimensionTexts. With mass-radius and gyration
    // growth but no box counting, made is 1 | 0 | 4 = 5, whose text takes %1 and %2 from
    // mass-radius, %3 and %4 from the growth and %5 from its first particle count.
    const int made = (massRadius ? 1 : 0) | (boxes ? 2 : 0) | (gyration ? 4 : 0);
    MeasureWords words{PointSeedDimensionTexts[made], {}};
    // The order of these three blocks is the order of the placeholders. With every fit made they
    // add 2, 4 and 3 arguments, the nine that the last text uses.
    if (massRadius) AddDimension(words.arguments, *massRadius);
    if (boxes) {
        AddDimension(words.arguments, *boxes);
        boxRange(words.arguments);
    }
    if (gyration) {
        AddDimension(words.arguments, *gyration);
        words.arguments.push_back(Format("%lld", static_cast<long long>(g.gyration.fitFrom)));
    }
    return words;
}

std::string ClusterMeasureLine(const ClusterMeasure& m) {
    const MeasureWords words = ClusterMeasureWords(m);
    return WithArguments(words.text, words.arguments);
}

std::string MassRadiusText(const ClusterMeasure& m) {
    std::string text;
    // A cluster without mass-radius points skips the loop and gives an empty string.
    for (const MassAtRadius& point : m.massRadius)
        text += Format("%.6f %.6f\n", point.lnRadius, point.lnMass);
    return text;
}

}  // namespace kelvane::render
