// The SVG plots' numbers and texts: nice ticks, fixed precision whatever the locale, escaping,
// and the same bytes for the same plots. tests/core/plot-svg-test parses the documents as XML.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "plot/SvgPlot.h"

namespace kelvane::plot {
namespace {

std::vector<std::string> TickLabels(const Ticks& t) {
    std::vector<std::string> labels;
    for (long long i = t.firstIndex; i <= t.lastIndex; ++i)
        labels.push_back(FixedNumber(t.Value(i), t.Decimals()));
    return labels;
}

TEST(SvgPlot, TicksAreNiceStepsThatHoldTheRange) {
    using Labels = std::vector<std::string>;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double low, high;
        Labels labels;
    };
    const Case cases[] = {
        // ln r of the mass-radius relation, 2 to 87.2 lattice units.
        {0.693, 4.468, {"0", "1", "2", "3", "4", "5"}},
        {0, 10, {"0", "2", "4", "6", "8", "10"}},
        // A bound that is a tick stays the last tick, however the division rounds.
        {0.1 + 0.2, 0.7, {"0.3", "0.4", "0.5", "0.6", "0.7"}},
        {0.7, 1.1, {"0.7", "0.8", "0.9", "1.0", "1.1"}},         // 0.7 / 0.1 < 7
        {0.03, 0.07, {"0.03", "0.04", "0.05", "0.06", "0.07"}},  // 0.07 / 0.01 > 7
        {-0.3, 0.3, {"-0.3", "-0.2", "-0.1", "0.0", "0.1", "0.2", "0.3"}},
        {-7.2, -1.1, {"-8", "-6", "-4", "-2", "0"}},
        {1e6, 3e6, {"1000000", "1500000", "2000000", "2500000", "3000000"}},
        {2e-7, 9e-7, {"0.0000002", "0.0000004", "0.0000006", "0.0000008", "0.0000010"}},
        // One value: a tenth of it each side; zero: 1 each side.
        {5, 5, {"4.4", "4.6", "4.8", "5.0", "5.2", "5.4", "5.6"}},
        {0, 0, {"-1.0", "-0.5", "0.0", "0.5", "1.0"}},
        // Given the wrong way round, not finite, or wider than a double holds.
        {3, 1, {"1.0", "1.5", "2.0", "2.5", "3.0"}},
        {nan, 2, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        {-std::numeric_limits<double>::max(),
         std::numeric_limits<double>::max(),
         {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + " to " + std::to_string(c.high));
        const Ticks t = NiceTicks(c.low, c.high);
        EXPECT_EQ(TickLabels(t), c.labels);
        EXPECT_LE(t.lastIndex - t.firstIndex, MaxTickIntervals);
        EXPECT_TRUE(t.mantissa == 1 || t.mantissa == 2 || t.mantissa == 5);
        if (std::isfinite(c.high - c.low) && c.low < c.high) {
            EXPECT_LE(t.First(), c.low);
            EXPECT_GE(t.Last(), c.high);
        }
    }
}

TEST(SvgPlot, TickValuesAreTheNearestDoublesToTheirDecimals) {
    // 3 × 0.1 is 0.30000000000000004; the tick is 3 / 10, the double a reader means by 0.3.
    const Ticks t = NiceTicks(0.1, 0.7);
    ASSERT_EQ(t.exponent, -1);
    ASSERT_EQ(t.mantissa, 1);
    EXPECT_EQ(t.Value(3), 0.3);
    EXPECT_EQ(t.Value(7), 0.7);
    EXPECT_EQ(NiceTicks(0, 1e23).Value(2), 4e22);
}

TEST(SvgPlot, FixedNumbersAsTheCLocaleWritesThem) {
    const std::pair<std::pair<double, int>, const char*> cases[] = {
        {{1.8256, 2}, "1.83"}, {{105.574, 2}, "105.57"},
        {{-0.004, 2}, "0.00"},  // no "-0.00" on an axis
        {{-0.0, 0}, "0"},      {{-0.006, 2}, "-0.01"},
        {{2.5, 0}, "2"},  // halves to even, as printf rounds the exact binary value
        {{0.125, 2}, "0.12"},  {{1e21, 2}, "1000000000000000000000.00"},
        {{3, -1}, "3"},        {{std::numeric_limits<double>::infinity(), 2}, "inf"},
    };
    for (const auto& [input, text] : cases)
        EXPECT_EQ(FixedNumber(input.first, input.second), text) << input.first;
    EXPECT_EQ(FixedNumber(-std::numeric_limits<double>::max(), 40).size(), 1u + 309 + 1 + 40);
}

// A locale whose decimal point is a comma, made from the system's sources when the build was
// configured (localedef); the C library finds it through LOCPATH.
TEST(SvgPlot, FixedNumbersKeepTheirPointInACommaLocale) {
#ifndef KELVANE_TEST_LOCALES
    GTEST_SKIP() << "no locale with a decimal comma was made for this build";
#else
    const char* previous = std::getenv("LOCPATH");
    const std::string saved = previous ? previous : "";
    setenv("LOCPATH", KELVANE_TEST_LOCALES, 1);
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.2f", 1.5);
    const std::string commaFixed = FixedNumber(-1234.5678, 2);
    const std::string commaTick = FixedNumber(NiceTicks(0.1, 0.7).Value(3), 1);
    std::setlocale(LC_NUMERIC, "C");
    if (previous)
        setenv("LOCPATH", saved.c_str(), 1);
    else
        unsetenv("LOCPATH");
    ASSERT_TRUE(comma) << "the locale made for the test did not load";
    ASSERT_STREQ(printed, "1,50") << "the locale writes a comma, the case this test is about";
    EXPECT_EQ(commaFixed, "-1234.57");
    EXPECT_EQ(commaTick, "0.3");
#endif
}

TEST(SvgPlot, EscapesTheTextsForXml) {
    const std::pair<const char*, const char*> cases[] = {
        {"ln N(r) & <ln r>", "ln N(r) &amp; &lt;ln r&gt;"},
        {"\"D\" = 'slope'", "&quot;D&quot; = &apos;slope&apos;"},
        {"&amp;", "&amp;amp;"},
        {"D = 1.83 ± 0.02, 分形维数", "D = 1.83 ± 0.02, 分形维数"},
        {"tab\tline\ncr\r", "tab\tline\ncr\r"},
        {"bell\a nul\x01 esc\x1b", "bell nul esc"},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(XmlEscaped(text), escaped);
}

Plot FixturePlot(double noise) {
    Plot p;
    p.texts = {"Mass & radius", "ln N against ln r; D = 1.83", "ln r", "ln N", "D = 1.83 ± 0.02"};
    for (int i = 0; i < 8; ++i) {
        const double x = 0.5 * i + noise;
        p.points.push_back({x, 1.83 * x + 0.4 + (i % 2 ? 0.05 : -0.05)});
    }
    p.fit = FittedLine{1.83, 0.4, 1.0, 3.5};
    return p;
}

TEST(SvgPlot, TheSamePlotsGiveTheSameBytesAndNoFloatNoise) {
    const std::vector<Plot> plots = {FixturePlot(0), FixturePlot(0)};
    const std::string svg = SvgDocument(plots, "Two & two", "side by side");
    EXPECT_EQ(svg, SvgDocument(plots, "Two & two", "side by side"));
    // Noise far below the written precision changes no byte.
    const std::vector<Plot> noisy = {FixturePlot(1e-12), FixturePlot(-1e-12)};
    EXPECT_EQ(svg, SvgDocument(noisy, "Two & two", "side by side"));

    // Every number in an attribute has at most two decimals.
    const std::regex attribute(R"re((\w[\w-]*)="([^"]*)")re");
    const std::regex longNumber(R"(\d\.\d{3})");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), attribute);
         it != std::sregex_iterator(); ++it)
        EXPECT_FALSE(std::regex_search((*it)[2].str(), longNumber)) << (*it)[0];
    EXPECT_NE(svg.find("width=\"760.00\""), std::string::npos) << "two panels side by side";
    EXPECT_NE(svg.find("<title id=\"kelvane-plots-title\">Two &amp; two</title>"),
              std::string::npos);
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(SvgPlot, FillsTheFittedPointsAndLeavesOutWhatIsNotFinite) {
    Plot plot = FixturePlot(0);  // x = 0, 0.5 … 3.5, fitted from 1 to 3.5
    EXPECT_EQ(Count(SvgDocument({&plot, 1}, "", ""), "fill=\"#1f4e99\""), 6u);
    EXPECT_EQ(Count(SvgDocument({&plot, 1}, "", ""), "<circle"), 8u);

    Plot unfitted = plot;
    unfitted.fit.reset();
    EXPECT_EQ(Count(SvgDocument({&unfitted, 1}, "", ""), "fill=\"#1f4e99\""), 8u)
        << "with no fit, every point is filled";

    plot.points.push_back({std::nan(""), 1});
    plot.points.push_back({1, std::numeric_limits<double>::infinity()});
    plot.fit->slope = std::numeric_limits<double>::infinity();
    const std::string svg = SvgDocument({&plot, 1}, "", "");
    EXPECT_EQ(Count(svg, "<circle"), 8u);
    EXPECT_EQ(Count(svg, "<line"), 0u) << "a fit that is not finite is not drawn";
    EXPECT_EQ(Count(svg, "nan"), 0u);
    EXPECT_EQ(Count(svg, "inf"), 0u);

    // No plot at all is still a document, named as asked.
    const std::string empty = SvgDocument({}, "none", "nothing measured");
    EXPECT_NE(empty.find("<desc id=\"kelvane-plots-desc\">nothing measured</desc>"),
              std::string::npos);
    EXPECT_EQ(Count(empty, "<g "), 0u);
}

}  // namespace
}  // namespace kelvane::plot
