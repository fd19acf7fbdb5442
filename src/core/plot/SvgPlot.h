#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Plots of measured relations as one SVG document: the points, the least-squares line over the
// window it was fitted to, axes with ticks, and the caller's texts. The writer has no words of its
// own, so that every text reaches the reader in the caller's language, and writes every number at
// a fixed precision through the C library's formatting with the decimal point made a '.', so that
// the same plots give the same bytes on every platform and in every locale.
namespace kelvane::plot {

struct PlotPoint {
    double x;
    double y;
};

// y = intercept + slope x, drawn from fromX to toX; the points there are the fitted ones, drawn
// filled, the others hollow.
struct FittedLine {
    double slope = 0;
    double intercept = 0;
    double fromX = 0;
    double toX = 0;
};

// The texts as the reader sees them, already in the reader's language.
struct PlotTexts {
    std::string title;        // the plot's name, for screen readers as <title>
    std::string description;  // what it shows and the fitted value, as <desc>
    std::string xLabel;
    std::string yLabel;
    std::string caption;  // above the plot: the fitted value ("D = 1.83 ± 0.02")
};

struct Plot {
    PlotTexts texts;
    std::vector<PlotPoint> points;  // those not finite are left out
    std::optional<FittedLine> fit;  // none: the points alone, all filled
};

// Axis ticks at whole multiples of a "nice" step, 1, 2 or 5 times a power of ten, from first to
// last inclusive: the axis runs from first to last, which hold the range asked for.
struct Ticks {
    int mantissa = 1;  // the step is mantissa × 10^exponent
    int exponent = 0;
    long long firstIndex = 0;  // the ticks are index × step, index from firstIndex to lastIndex
    long long lastIndex = 1;
    double Step() const;
    double Value(long long index) const;  // index × step, the nearest double to that decimal
    double First() const { return Value(firstIndex); }
    double Last() const { return Value(lastIndex); }
    int Decimals() const { return exponent < 0 ? -exponent : 0; }  // of the tick labels
};

// The ticks of an axis over [low, high]: the smallest nice step that marks it with at most
// MaxTickIntervals intervals. An empty range is widened round its value; a range not finite, or
// wider than a double holds, is taken as [0, 1].
inline constexpr int MaxTickIntervals = 6;
Ticks NiceTicks(double low, double high);

// The value at this many decimals (at most 40), as "%.*f" writes it in the C locale ("-0.00" as
// "0.00").
std::string FixedNumber(double value, int decimals);

// The text for XML character data and attribute values: &, <, >, " and ' as entities, and the
// control characters XML 1.0 cannot hold (all below a space but tab, line feed and carriage
// return) left out.
std::string XmlEscaped(std::string_view text);

// One SVG document with the plots side by side, left to right, each with its own <title> and
// <desc> (as a group a screen reader announces as one image), the document itself named by title
// and description.
std::string SvgDocument(std::span<const Plot> plots, std::string_view title,
                        std::string_view description);

}  // namespace kelvane::plot
