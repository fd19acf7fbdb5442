#include "measure/LinearFit.h"

#include <algorithm>
#include <cmath>

namespace kelvane {

std::optional<LinearFit> FitLine(std::span<const SeriesPoint> points) {
    if (points.size() < 2) return std::nullopt;
    // Compared as given: about a mean that rounding moved off their common x, points at one x
    // would show a tiny variance and a meaningless slope.
    const bool oneX = std::all_of(points.begin(), points.end(),
                                  [&](const SeriesPoint& p) { return p.x == points.front().x; });
    if (oneX) return std::nullopt;
    const double n = static_cast<double>(points.size());
    double meanX = 0, meanY = 0;
    for (const SeriesPoint& p : points) {
        meanX += p.x;
        meanY += p.y;
    }
    meanX /= n;
    meanY /= n;
    double covariance = 0, variance = 0;
    for (const SeriesPoint& p : points) {
        covariance += (p.x - meanX) * (p.y - meanY);
        variance += (p.x - meanX) * (p.x - meanX);
    }

    LinearFit fit;
    fit.points = points.size();
    fit.slope = covariance / variance;
    fit.intercept = meanY - fit.slope * meanX;
    if (points.size() > 2) {
        double squaredResiduals = 0;
        for (const SeriesPoint& p : points) {
            const double residual = p.y - (fit.intercept + fit.slope * p.x);
            squaredResiduals += residual * residual;
        }
        fit.slopeError = std::sqrt(squaredResiduals / (n - 2) / variance);
    }
    return fit;
}

}  // namespace kelvane
