#include "ClusterReport.h"

#include <cstdio>

namespace kelvane::render {

namespace {

template <typename... Args>
std::string Format(const char* format, Args... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

}  // namespace

// These texts are also the page's translation keys (context WebPage in the windows' .ts):
// a change here needs the same change there.
MeasureWords ClusterMeasureWords(const ClusterMeasure& m) {
    const std::string radius = Format("%.2f", m.radiusOfGyration);
    switch (m.unmeasured) {
        case Unmeasured::No:
            return {"dla: radius of gyration %1, fractal dimension %2 (mass within r at %3 radii "
                    "from %4 to %5)",
                    {radius, Format("%.2f", *m.fractalDimension), Format("%d", MassRadiusRadii),
                     Format("%g", SmallestRadius), Format("%.1f", m.largestDistance / 2)}};
        case Unmeasured::TooFewParticles:
            return {"dla: radius of gyration %1, fractal dimension: too few to measure (%2 "
                    "particles, %3 needed)",
                    {radius, Format("%lld", static_cast<long long>(m.particles)),
                     Format("%lld", static_cast<long long>(MinParticlesToMeasure))}};
        case Unmeasured::TooSmall:
            return {"dla: radius of gyration %1, fractal dimension: too small to measure (no "
                    "particle farther than %2 from the seed)",
                    {radius, Format("%g", 2 * SmallestRadius)}};
    }
    return {"dla: radius of gyration %1, fractal dimension", {radius}};
}

// %1 … %9 replaced in one pass, so that an argument holding "%2" stays as it is.
std::string ClusterMeasureLine(const ClusterMeasure& m) {
    const MeasureWords words = ClusterMeasureWords(m);
    std::string line;
    for (std::size_t i = 0; i < words.text.size(); ++i) {
        const char next = i + 1 < words.text.size() ? words.text[i + 1] : '\0';
        const std::size_t n = static_cast<std::size_t>(next - '1');
        if (words.text[i] == '%' && next >= '1' && next <= '9' && n < words.arguments.size()) {
            line += words.arguments[n];
            ++i;
        } else {
            line += words.text[i];
        }
    }
    return line;
}

std::string MassRadiusText(const ClusterMeasure& m) {
    std::string text;
    for (const MassAtRadius& point : m.massRadius)
        text += Format("%.6f %.6f\n", point.lnRadius, point.lnMass);
    return text;
}

}  // namespace kelvane::render
