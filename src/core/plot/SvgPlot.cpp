/*
 * Builds one SVG string from a set of plots by appending text in painting order, so whatever is
 * appended later covers what came before. SvgDocument writes the root element and has WritePanel
 * add a group for each plot. WritePanel gathers the range of the drawable data, takes the ticks
 * for it from NiceTicks and maps data to panel coordinates through an AxisMap per axis. Computed
 * numbers become text in FixedNumber and the caller's texts pass through XmlEscaped. Nothing is
 * kept between calls.
 */
#include "plot/SvgPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>

namespace kelvane::plot {

namespace {

// 10^e by multiplication, exact up to 10^22, so that no platform's pow() decides a tick.
double PowerOfTen(int e) {
    double p = 1;
    for (int i = 0; i < (e < 0 ? -e : e); ++i) p *= 10;
    // The reciprocal is rounded even where p is exact, which is why Ticks::Value divides by the
    // positive power instead of multiplying by this result.
    return e < 0 ? 1 / p : p;
}

// One panel's layout, in SVG user units (pixels at 100 %).
constexpr double PanelWidth = 380;
constexpr double PanelHeight = 330;
// With these margins the plot area runs from x 66 to 362 and from y 56 to 280, so it is 296 wide
// and 224 high.
constexpr double AreaLeft = 66;  // room for the y tick labels and the y label
constexpr double AreaRight = PanelWidth - 18;
constexpr double AreaTop = 56;                   // below the title and the caption
constexpr double AreaBottom = PanelHeight - 50;  // above the x tick labels and the x label
constexpr double TickLength = 5;
constexpr double PointRadius = 2.5;

std::string Number(double value) { return FixedNumber(value, 2); }

// Must start inverted, low at +infinity and high at -infinity, so that the first value taken sets
// both bounds.
struct Range {
    double low;
    double high;
    void Take(double v) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
};

// Maps a value on an axis whose ticks run from first to last onto [from, to].
struct AxisMap {
    Ticks ticks;
    double from;
    double to;
    // Linear, and from may exceed to, which turns the axis round. With ticks from 0 to 1, the
    // value 0.25 lands at 66 + 0.25 * 296 = 140 on the x axis and at 280 - 0.25 * 224 = 224 on the
    // y axis. The ticks must span more than zero; NiceTicks sees to that.
    double operator()(double v) const {
        const double first = ticks.First();
        return from + (v - first) / (ticks.Last() - first) * (to - from);
    }
};

bool Finite(const PlotPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Gives no line when an end of it is not finite; the panel is then drawn as if nothing had been
// fitted, without band or line and with the points filled.
std::optional<FittedLine> DrawableFit(const Plot& plot) {
    if (!plot.fit) return std::nullopt;
    const FittedLine& f = *plot.fit;
    const double y0 = f.intercept + f.slope * f.fromX;
    const double y1 = f.intercept + f.slope * f.toX;
    // Slope and intercept need no test of their own, since an infinity or NaN in either makes y0
    // and y1 not finite.
    if (!std::isfinite(y0) || !std::isfinite(y1) || !std::isfinite(f.fromX) ||
        !std::isfinite(f.toX))
        return std::nullopt;
    return f;
}

// The views may point into temporary strings such as Number's result, which live until the end of
// the calling statement, so the parts are copied here and never kept.
void Append(std::string& out, std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) out += part;
}

// Coordinates inside are relative to the panel; the group's translate moves the whole panel right
// by offset.
void WritePanel(std::string& out, const Plot& plot, int index, double offset) {
    const std::optional<FittedLine> fit = DrawableFit(plot);
    constexpr double inf = std::numeric_limits<double>::infinity();
    Range xs{inf, -inf}, ys{inf, -inf};
    for (const PlotPoint& p : plot.points) {
        if (!Finite(p)) continue;
        xs.Take(p.x);
        ys.Take(p.y);
    }
    // The line may reach beyond the points, so its ends widen the axes too. A straight line has
    // its extremes at its ends, so these two y values are enough.
    if (fit) {
        xs.Take(fit->fromX);
        xs.Take(fit->toX);
        ys.Take(fit->intercept + fit->slope * fit->fromX);
        ys.Take(fit->intercept + fit->slope * fit->toX);
    }
    const AxisMap mapX{NiceTicks(xs.low, xs.high), AreaLeft, AreaRight};
    // SVG's y grows downwards, so the axis maps from the bottom edge to the top one.
    const AxisMap mapY{NiceTicks(ys.low, ys.high), AreaBottom, AreaTop};

    // The ids must differ between panels, as the aria attributes find title and description by id;
    // index 0 gives kelvane-plot-1.
    const std::string id = "kelvane-plot-" + std::to_string(index + 1);
    const PlotTexts& t = plot.texts;
    Append(out,
           {"<g transform=\"translate(", Number(offset), ",0)\" role=\"img\" aria-labelledby=\"",
            id, "-title\" aria-describedby=\"", id, "-desc\">\n"});
    Append(out, {"<title id=\"", id, "-title\">", XmlEscaped(t.title), "</title>\n"});
    Append(out, {"<desc id=\"", id, "-desc\">", XmlEscaped(t.description), "</desc>\n"});
    const std::string middle = Number((AreaLeft + AreaRight) / 2);
    Append(out, {"<text x=\"", middle, "\" y=\"20\" text-anchor=\"middle\" font-size=\"14\" ",
                 "font-weight=\"bold\">", XmlEscaped(t.title), "</text>\n"});
    Append(out, {"<text x=\"", middle, "\" y=\"40\" text-anchor=\"middle\">", XmlEscaped(t.caption),
                 "</text>\n"});

    // The fit window, shaded behind everything, so that the fitted points stand out.
    if (fit) {
        // fromX may be the larger end, and a rect must not have a negative width.
        const double a = mapX(std::min(fit->fromX, fit->toX));
        const double b = mapX(std::max(fit->fromX, fit->toX));
        Append(out,
               {"<rect x=\"", Number(a), "\" y=\"", Number(AreaTop), "\" width=\"", Number(b - a),
                "\" height=\"", Number(AreaBottom - AreaTop), "\" fill=\"#fbeee6\"/>\n"});
    }

    // Grid lines and ticks, one path each, and the tick labels.
    std::string grid, ticks, labels;
    const std::string top = Number(AreaTop), bottom = Number(AreaBottom);
    const std::string left = Number(AreaLeft), right = Number(AreaRight);
    // Counting by whole index keeps rounding errors from adding up along the axis.
    for (long long i = mapX.ticks.firstIndex; i <= mapX.ticks.lastIndex; ++i) {
        const double v = mapX.ticks.Value(i);
        const std::string x = Number(mapX(v));
        // Capital V and H take absolute coordinates; the small v and h of the tick marks below
        // take lengths relative to the start.
        Append(grid, {"M", x, " ", top, "V", bottom});
        Append(ticks, {"M", x, " ", bottom, "v", Number(TickLength)});
        Append(labels,
               {"<text x=\"", x, "\" y=\"", Number(AreaBottom + TickLength + 13),
                "\" text-anchor=\"middle\">", FixedNumber(v, mapX.ticks.Decimals()), "</text>\n"});
    }
    for (long long i = mapY.ticks.firstIndex; i <= mapY.ticks.lastIndex; ++i) {
        const double v = mapY.ticks.Value(i);
        const std::string y = Number(mapY(v));
        Append(grid, {"M", left, " ", y, "H", right});
        Append(ticks, {"M", left, " ", y, "h", Number(-TickLength)});
        Append(labels,
               {"<text x=\"", Number(AreaLeft - TickLength - 3), "\" y=\"", Number(mapY(v) + 4),
                "\" text-anchor=\"end\">", FixedNumber(v, mapY.ticks.Decimals()), "</text>\n"});
    }
    Append(out, {"<path d=\"", grid, "\" stroke=\"#dddddd\" fill=\"none\"/>\n"});
    Append(out, {"<rect x=\"", left, "\" y=\"", top, "\" width=\"", Number(AreaRight - AreaLeft),
                 "\" height=\"", Number(AreaBottom - AreaTop),
                 "\" fill=\"none\" stroke=\"#000000\"/>\n"});
    Append(out, {"<path d=\"", ticks, "\" stroke=\"#000000\" fill=\"none\"/>\n"});
    out += labels;

    // The points: hollow outside the fit window, filled in it or when nothing is fitted.
    const double slack = 1e-9 * (mapX.ticks.Last() - mapX.ticks.First());
    for (const PlotPoint& p : plot.points) {
        if (!Finite(p)) continue;
        // The test of fit comes first, so an empty optional is never dereferenced.
        const bool fitted = !fit || (p.x >= std::min(fit->fromX, fit->toX) - slack &&
                                     p.x <= std::max(fit->fromX, fit->toX) + slack);
        Append(out,
               {"<circle cx=\"", Number(mapX(p.x)), "\" cy=\"", Number(mapY(p.y)), "\" r=\"",
                Number(PointRadius),
                fitted ? "\" fill=\"#1f4e99\"/>\n" : "\" fill=\"#ffffff\" stroke=\"#1f4e99\"/>\n"});
    }
    if (fit)
        Append(out, {"<line x1=\"", Number(mapX(fit->fromX)), "\" y1=\"",
                     Number(mapY(fit->intercept + fit->slope * fit->fromX)), "\" x2=\"",
                     Number(mapX(fit->toX)), "\" y2=\"",
                     Number(mapY(fit->intercept + fit->slope * fit->toX)),
                     "\" stroke=\"#c0392b\" stroke-width=\"2\"/>\n"});

    Append(out, {"<text x=\"", middle, "\" y=\"", Number(PanelHeight - 10),
                 "\" text-anchor=\"middle\">", XmlEscaped(t.xLabel), "</text>\n"});
    // The text is turned about its own anchor at (16, 168), so it reads upwards, centred on the
    // plot area.
    Append(out, {"<text transform=\"translate(16,", Number((AreaTop + AreaBottom) / 2),
                 ") rotate(-90)\" text-anchor=\"middle\">", XmlEscaped(t.yLabel), "</text>\n"});
    out += "</g>\n";
}

}  // namespace

double Ticks::Step() const { return Value(1); }

double Ticks::Value(long long index) const {
    // Multiplying as integers first leaves one rounding at the end: index 3 of the step 0.1 is 3 /
    // 10 = 0.3, whereas 3 * 0.1 gives 0.30000000000000004.
    const double whole = static_cast<double>(index * mantissa);
    return exponent >= 0 ? whole * PowerOfTen(exponent) : whole / PowerOfTen(-exponent);
}

Ticks NiceTicks(double low, double high) {
    // A panel with nothing to draw arrives here with infinite bounds and gets an axis from 0 to 1
    // in steps of 0.2.
    if (!std::isfinite(low) || !std::isfinite(high) || !std::isfinite(high - low)) {
        low = 0;
        high = 1;
    }
    if (low > high) std::swap(low, high);
    // A range too narrow for its magnitude gets a width of its own: a tenth of its value each
    // side, or 1 round zero.
    const double magnitude = std::max(std::abs(low), std::abs(high));
    // The negated comparison also catches equal bounds at zero, which become -1 to 1. Requiring a
    // width above a billionth of the magnitude also keeps the tick indices far inside long long.
    if (!(high - low > magnitude * 1e-9) || high - low < 1e-200) {
        const double centre = low / 2 + high / 2;
        const double half = std::abs(centre) > 1e-200 ? std::abs(centre) / 10 : 1;
        low = centre - half;
        high = centre + half;
    }
    // The decade of the widest step that could do: the range over the most intervals.
    const double rough = (high - low) / MaxTickIntervals;
    // The two loops settle on 10^exponent <= rough < 10^(exponent + 1). For 0 to 1, rough is about
    // 0.167 and the exponent -1.
    int exponent = 0;
    while (PowerOfTen(exponent) > rough) --exponent;
    while (PowerOfTen(exponent + 1) <= rough) ++exponent;
    // The tolerance keeps a bound that is a tick, as 0.3 is of the step 0.1, from adding a
    // step beyond it when the division does not land on the whole number.
    constexpr double tolerance = 1e-9;
    // Steps are tried in rising order, so the first that fits is the smallest. For 0 to 50 the
    // steps 1, 2 and 5 give 50, 25 and 10 intervals, and the next decade's 10 gives 5.
    for (;; ++exponent) {
        for (const int mantissa : {1, 2, 5}) {
            Ticks t;
            t.mantissa = mantissa;
            t.exponent = exponent;
            const double step = t.Step();
            // Low is rounded down and high up, so the ticks enclose the range but for the
            // tolerance.
            t.firstIndex = static_cast<long long>(std::floor(low / step + tolerance));
            t.lastIndex = static_cast<long long>(std::ceil(high / step - tolerance));
            if (t.lastIndex - t.firstIndex <= MaxTickIntervals) return t;
        }
    }
}

std::string FixedNumber(double value, int decimals) {
    // Room for the largest double's 309 digits, a sign, a point and the decimals.
    constexpr int MostDecimals = 40;
    char text[400];
    // Without the clamp a negative precision would make printf fall back to six decimals.
    std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, MostDecimals), value);
    // Whatever decimal point the C locale of the moment writes (a comma, several bytes) becomes
    // one '.'.
    std::string out;
    for (const char c : std::string_view(text)) {
        // Small letters are kept so that "inf" and "nan" come through whole.
        const bool kept = (c >= '0' && c <= '9') || c == '-' || (c >= 'a' && c <= 'z');
        if (kept)
            out += c;
        else if (out.empty() || out.back() != '.')
            out += '.';
    }
    // A value such as -0.004 at two decimals prints as "-0.00"; the sign goes when no digit but 0
    // is left.
    if (out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
    return out;
}

std::string XmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                // The cast matters where char is signed: the bytes of a multibyte UTF-8 character
                // would be negative there and get dropped.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r')
                    out += c;
        }
    }
    return out;
}

std::string SvgDocument(std::span<const Plot> plots, std::string_view title,
                        std::string_view description) {
    // Without plots the document keeps the width of one panel and shows a blank background.
    const std::size_t panels = std::max<std::size_t>(plots.size(), 1);
    const std::string width = Number(PanelWidth * static_cast<double>(panels));
    const std::string height = Number(PanelHeight);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    Append(out, {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", width, "\" height=\"",
                 height, "\" viewBox=\"0 0 ", width, " ", height,
                 "\" role=\"group\" aria-labelledby=\"kelvane-plots-title\" "
                 "aria-describedby=\"kelvane-plots-desc\" font-family=\"sans-serif\" "
                 "font-size=\"12\">\n"});
    Append(out, {"<title id=\"kelvane-plots-title\">", XmlEscaped(title), "</title>\n"});
    Append(out, {"<desc id=\"kelvane-plots-desc\">", XmlEscaped(description), "</desc>\n"});
    Append(out, {"<rect width=\"", width, "\" height=\"", height, "\" fill=\"#ffffff\"/>\n"});
    for (std::size_t i = 0; i < plots.size(); ++i)
        WritePanel(out, plots[i], static_cast<int>(i), PanelWidth * static_cast<double>(i));
    out += "</svg>\n";
    return out;
}

}  // namespace kelvane::plot
