#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "measure/GrowthMeasures.h"
#include "runs/DlaRun.h"

// An ensemble's table: a row of figures a cluster, and their mean and its standard error over
// the clusters, written as CSV that reads the same on every platform and in every locale.
namespace kelvane::render {

struct ClusterRow {
    std::uint32_t seed = 0;
    std::int64_t particles = 0;  // stuck
    std::int64_t walkers = 0;    // launched
    std::int64_t steps = 0;      // walked
    // None where the cluster has no such measure: on a line seed, or too few or too small.
    std::optional<double> radiusOfGyration;
    std::optional<double> massRadius;
    std::optional<double> massRadiusError;
    std::optional<double> boxCounting;
    std::optional<double> gyrationGrowth;
};

// The row of a finished run and its measures.
ClusterRow MakeClusterRow(std::uint32_t seed, const DlaStats& stats,
                          const GrowthMeasures& measures);

// The header, then a line a row in the order given, then the rows "mean" and "sem" (the
// standard error of the mean: the sample standard deviation over the square root of the
// count), each over the rows that have the measure; empty where fewer than one (two for sem)
// have it. When fewer rows than `total` were grown, a last row "incomplete: K of N" says so.
// Every real number has 6 decimals and a '.', whatever the locale.
std::string EnsembleCsv(std::span<const ClusterRow> rows, std::size_t total);

// The same summary on one line: "dla: 64 clusters: particles 20000 +- 0, ..., D by mass-radius
// 1.812345 +- 0.001234, ..." with "(incomplete: K of N)" after the count when it is.
std::string EnsembleSummaryLine(std::span<const ClusterRow> rows, std::size_t total);

// The summary line's figures: each column's words on it and its mean and standard error as
// the line writes them, empty where there is none.
struct SummaryColumn {
    std::string words;
    std::string mean;
    std::string sem;
};
std::vector<SummaryColumn> EnsembleSummary(std::span<const ClusterRow> rows);

// A number with exactly `decimals` decimals and a '.', the same text on every platform.
std::string FixedDecimals(double value, int decimals);

}  // namespace kelvane::render
