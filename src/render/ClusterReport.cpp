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

std::string ClusterMeasureLine(const ClusterMeasure& m) {
    std::string line =
        Format("dla: radius of gyration %.2f, fractal dimension", m.radiusOfGyration);
    switch (m.unmeasured) {
        case Unmeasured::No:
            return line + Format(" %.2f (mass within r at %d radii from %g to %.1f)",
                                 *m.fractalDimension, MassRadiusRadii, SmallestRadius,
                                 m.largestDistance / 2);
        case Unmeasured::TooFewParticles:
            return line + Format(": too few to measure (%lld particles, %lld needed)",
                                 static_cast<long long>(m.particles),
                                 static_cast<long long>(MinParticlesToMeasure));
        case Unmeasured::TooSmall:
            return line +
                   Format(": too small to measure (no particle farther than %g from the seed)",
                          2 * SmallestRadius);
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
