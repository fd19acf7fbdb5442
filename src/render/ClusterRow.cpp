/*
 * Reduces a finished run to one row of figures and writes many such rows as CSV or as a one-line
 * summary. The Columns table drives both outputs: header, rows, means and standard errors all walk
 * it in the same order, so a figure is described in one place. A figure a cluster lacks stays an
 * empty optional from MakeClusterRow onwards; it becomes an empty CSV field and is left out of the
 * mean instead of counting as 0.
 */
#include "ClusterRow.h"

#include <array>
#include <cmath>
#include <vector>

#include "PageText.h"
#include "plot/SvgPlot.h"

namespace kelvane::render {

namespace {

// Also used for the means of the counts, which need not be whole numbers.
constexpr int Decimals = 6;
// The summary line's word for a figure that no row has.
constexpr const char* None = KELVANE_PAGE_TEXT("WebPage", "none");

// A column: its CSV name, its words on the summary line (which the page words in its language)
// and how a row holds it.
struct Column {
    // Goes into the CSV header as it stands, without quoting, so it must contain no comma.
    const char* name;
    const char* words;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    std::optional<double> (*value)(const ClusterRow&);
    bool whole;  // a count, written without decimals in the rows
};

// The order here is the order of the CSV's fields. The counts must stay first and in this order,
// because WholeValue finds them by index.
const std::array<Column, 8> Columns = {{
    {"particles", KELVANE_PAGE_TEXT("WebPage", "particles"),
     [](const ClusterRow& r) -> std::optional<double> { return static_cast<double>(r.particles); },
     true},
    {"walkers", KELVANE_PAGE_TEXT("WebPage", "walkers"),
     [](const ClusterRow& r) -> std::optional<double> { return static_cast<double>(r.walkers); },
     true},
    {"steps", KELVANE_PAGE_TEXT("WebPage", "steps"),
     [](const ClusterRow& r) -> std::optional<double> { return static_cast<double>(r.steps); },
     true},
    {"radius_of_gyration", KELVANE_PAGE_TEXT("WebPage", "radius of gyration"),
     [](const ClusterRow& r) { return r.radiusOfGyration; }, false},
    {"d_mass_radius", KELVANE_PAGE_TEXT("WebPage", "D by mass-radius"),
     [](const ClusterRow& r) { return r.massRadius; }, false},
    {"d_mass_radius_se", KELVANE_PAGE_TEXT("WebPage", "its standard error"),
     [](const ClusterRow& r) { return r.massRadiusError; }, false},
    {"d_box_counting", KELVANE_PAGE_TEXT("WebPage", "D by box counting"),
     [](const ClusterRow& r) { return r.boxCounting; }, false},
    {"d_gyration_growth", KELVANE_PAGE_TEXT("WebPage", "D by gyration growth"),
     [](const ClusterRow& r) { return r.gyrationGrowth; }, false},
}};

// Reads the count as an integer, without the detour through double, which is exact only up to
// 2^53. Call it for whole columns only: every index other than 0 and 1 gives the steps.
std::int64_t WholeValue(const ClusterRow& r, std::size_t column) {
    return column == 0 ? r.particles : column == 1 ? r.walkers : r.steps;
}

// Both are empty when no row has the figure; with a single value there is a mean but no sem.
struct Summary {
    std::optional<double> mean;
    std::optional<double> sem;
};

// Over the rows in their order, so that the same rows give the same bits.
Summary Summarise(std::span<const ClusterRow> rows, const Column& column) {
    std::vector<double> values;
    // Rows without the figure are skipped, so n below can be smaller than the number of rows and
    // can differ from column to column.
    for (const ClusterRow& row : rows)
        if (const auto v = column.value(row)) values.push_back(*v);
    Summary s;
    if (values.empty()) return s;
    double sum = 0;
    for (double v : values) sum += v;
    const double n = static_cast<double>(values.size());
    s.mean = sum / n;
    // One value has no spread to estimate, and n - 1 would divide by zero below.
    if (values.size() < 2) return s;
    double squares = 0;
    for (double v : values) squares += (v - *s.mean) * (v - *s.mean);
    // The sample variance is squares / (n - 1); dividing by n again before the root gives the
    // error of the mean. For 1, 2 and 3 the mean is 2, squares is 2, and sem is sqrt(2 / 2 / 3),
    // about 0.577350.
    s.sem = std::sqrt(squares / (n - 1) / n);
    return s;
}

std::string Optional(const std::optional<double>& value) {
    return value ? FixedDecimals(*value, Decimals) : std::string();
}

std::string Incomplete(std::size_t grown, std::size_t total) {
    return "incomplete: " + std::to_string(grown) + " of " + std::to_string(total);
}

}  // namespace

std::string FixedDecimals(double value, int decimals) {
    // The plots' formatting: printf's exact digits with the point as '.' in any locale (the
    // browser's C++ library has no floating-point to_chars).
    return plot::FixedNumber(value, decimals);
}

// On a line seed the radius of gyration, the mass-radius figures and the gyration growth stay
// empty; box counting is taken for either seed shape.
ClusterRow MakeClusterRow(std::uint32_t seed, const DlaStats& stats,
                          const GrowthMeasures& measures) {
    ClusterRow row;
    row.seed = seed;
    row.particles = stats.Attached;
    row.walkers = stats.Launched;
    row.steps = stats.Steps;
    if (measures.seedShape == SeedShape::Point) {
        const ClusterMeasure& cluster = measures.cluster;
        row.radiusOfGyration = cluster.radiusOfGyration;
        row.massRadius = cluster.fractalDimension;
        row.massRadiusError = cluster.fractalDimensionError;
        if (measures.gyration.dimension) row.gyrationGrowth = measures.gyration.dimension->value;
    }
    if (measures.boxes.dimension) row.boxCounting = measures.boxes.dimension->value;
    return row;
}

std::string EnsembleCsv(std::span<const ClusterRow> rows, std::size_t total) {
    std::string csv = "seed";
    for (const Column& column : Columns) csv += std::string(",") + column.name;
    csv += '\n';
    for (const ClusterRow& row : rows) {
        csv += std::to_string(row.seed);
        for (std::size_t c = 0; c < Columns.size(); ++c) {
            csv += ',';
            // Counts are written as integers here, but with decimals in the mean and sem rows,
            // which go through Optional.
            csv += Columns[c].whole ? std::to_string(WholeValue(row, c))
                                    : Optional(Columns[c].value(row));
        }
        csv += '\n';
    }
    std::array<Summary, Columns.size()> summaries;
    for (std::size_t c = 0; c < Columns.size(); ++c) summaries[c] = Summarise(rows, Columns[c]);
    csv += "mean";
    for (const Summary& s : summaries) csv += ',' + Optional(s.mean);
    csv += "\nsem";
    for (const Summary& s : summaries) csv += ',' + Optional(s.sem);
    csv += '\n';
    if (rows.size() < total) {
        csv += Incomplete(rows.size(), total);
        // One comma per column, so that the label and its empty fields make as many fields as the
        // header has: nine with eight columns.
        csv += std::string(Columns.size(), ',');
        csv += '\n';
    }
    return csv;
}

std::vector<SummaryColumn> EnsembleSummary(std::span<const ClusterRow> rows) {
    std::vector<SummaryColumn> columns;
    for (const Column& column : Columns) {
        const Summary s = Summarise(rows, column);
        columns.push_back({column.words, Optional(s.mean), Optional(s.sem)});
    }
    return columns;
}

std::string EnsembleSummaryLine(std::span<const ClusterRow> rows, std::size_t total) {
    std::string line = "dla: " + std::to_string(rows.size()) + " clusters";
    if (rows.size() < total) line += " (" + Incomplete(rows.size(), total) + ")";
    line += ", mean +- standard error:";
    const char* separator = " ";
    for (const SummaryColumn& column : EnsembleSummary(rows)) {
        line += separator;
        line += column.words;
        line += ' ';
        // Without a mean the figure reads "none"; with a mean from a single cluster it reads like
        // "1.800000 +- none".
        line += column.mean.empty()
                    ? None
                    : column.mean + " +- " + (column.sem.empty() ? None : column.sem);
        separator = ", ";
    }
    return line;
}

}  // namespace kelvane::render
