#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "measure/LinearFit.h"

// A measure's plot: its points, the run of them the line is fitted to, and the line, so that a
// plot can show where the power law holds and where it leaves off.
namespace kelvane {

// A dimension fitted with fewer points than this has no standard error worth the name.
inline constexpr std::size_t MinFitPoints = 3;

struct FitSeries {
    std::vector<SeriesPoint> points;  // x ascending
    // The fitted points: points[fitFirst] to points[fitFirst + fitCount - 1].
    std::size_t fitFirst = 0;
    std::size_t fitCount = 0;
    std::optional<LinearFit> fit;  // none with fewer than MinFitPoints fitted

    std::span<const SeriesPoint> Fitted() const {
        return std::span<const SeriesPoint>(points).subspan(fitFirst, fitCount);
    }
};

// Fits the points from `first`, `count` of them, as the series' window.
void FitWindow(FitSeries& series, std::size_t first, std::size_t count);

// A fractal dimension and its standard error, from a fit of at least MinFitPoints points.
struct FittedDimension {
    double value;
    double error;
};

}  // namespace kelvane
