#pragma once

#include <cstddef>
#include <optional>
#include <span>

// The least-squares straight line through a plot's points, which every fit of the cluster's
// measures is: a dimension is the slope of one logarithm against another.
namespace kelvane {

struct SeriesPoint {
    double x;
    double y;
    bool operator==(const SeriesPoint&) const = default;
};

struct LinearFit {
    double slope = 0;
    double intercept = 0;  // y at x = 0
    // The slope's standard error, sqrt(S / (n - 2) / Sxx) with S the sum of the squared
    // residuals and Sxx the sum of the squared deviations of x from its mean: the scatter of the
    // points about the line, taken as independent, and nothing of how points that follow one
    // another (a cumulative series) move together. None for two points, through which the line
    // passes exactly and leaves no residual to estimate the scatter from.
    std::optional<double> slopeError;
    std::size_t points = 0;
};

// The line y = intercept + slope x fitted to the points. None for fewer than two points or for
// points all at one x, where no slope is defined. The slope is the covariance over the
// variance, their sums taken about the means in the points' order, so that the same points
// give the same bits.
std::optional<LinearFit> FitLine(std::span<const SeriesPoint> points);

}  // namespace kelvane
