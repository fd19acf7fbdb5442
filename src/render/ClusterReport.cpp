#include "ClusterReport.h"

#include <cstdio>

#include "PageText.h"
#include "TextArguments.h"

namespace kelvane::render {

namespace {

template <typename... Args>
std::string Format(const char* format, Args... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

}  // namespace

MeasureWords ClusterMeasureWords(const ClusterMeasure& m) {
    const std::string radius = Format("%.2f", m.radiusOfGyration);
    switch (m.unmeasured) {
        case Unmeasured::No:
            return {KELVANE_PAGE_TEXT("WebPage",
                                      "dla: radius of gyration %1, fractal dimension %2 (mass "
                                      "within r at %3 radii from %4 to %5)"),
                    {radius, Format("%.2f", *m.fractalDimension), Format("%d", MassRadiusRadii),
                     Format("%g", SmallestRadius), Format("%.1f", m.largestDistance / 2)}};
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
                    {radius, Format("%g", 2 * SmallestRadius)}};
    }
    return {"dla: radius of gyration %1, fractal dimension", {radius}};
}

MeasureWords DepositMeasureWords(const DepositMeasure& m) {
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

MeasureWords GrowthMeasureWords(const GrowthRules& rules, std::span<const LatticePoint> particles,
                                std::int32_t edgeCells) {
    if (rules.seedShape == SeedShape::Point) return ClusterMeasureWords(MeasureCluster(particles));
    return DepositMeasureWords(MeasureDeposit(particles, edgeCells, rules.contact));
}

std::string ClusterMeasureLine(const ClusterMeasure& m) {
    const MeasureWords words = ClusterMeasureWords(m);
    return WithArguments(words.text, words.arguments);
}

std::string MassRadiusText(const ClusterMeasure& m) {
    std::string text;
    for (const MassAtRadius& point : m.massRadius)
        text += Format("%.6f %.6f\n", point.lnRadius, point.lnMass);
    return text;
}

}  // namespace kelvane::render
