#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Exception.h"
#include "PlotRules.h"

namespace kelvane {
namespace {

TEST(OriginRule, CentreIsNotTheFrameMiddleAndLowerLeftIsBelowTheFrame) {
    const PlotOrigin centre = OriginRule(810, 683, OriginKind::Centre);
    EXPECT_EQ(centre.OriginX, 395.0f);
    EXPECT_EQ(centre.OriginY, 331.0f);
    const PlotOrigin lowerLeft = OriginRule(810, 683, OriginKind::LowerLeft);
    EXPECT_EQ(lowerLeft.OriginX, 10.0f);
    EXPECT_EQ(lowerLeft.OriginY, 665.0f);
}

TEST(DelayRule, FollowsTheSpeedTable) {
    struct Case {
        const char* speed;
        std::int32_t before;
        std::int32_t numerator;
        std::int32_t delay;
        const char* rewritten;  // nullptr: the field keeps its text
    };
    const Case cases[] = {
        {"100", 0, 1000, 10, nullptr}, {"100", 0, 100, 1, nullptr},
        {"1", 0, 1000, 1000, nullptr}, {"1", 0, 100, 100, nullptr},
        {"7", 0, 1000, 142, nullptr},  {"7", 0, 100, 14, nullptr},
        {"500", 0, 1000, 2, nullptr},  {"500", 0, 100, 0, "1000"},
        {"1000", 0, 1000, 1, nullptr}, {"1001", 0, 1000, 0, "1000"},
        {"-5", 0, 1000, 0, "1000"},    {"-5", 0, 100, 0, "1000"},
        {"", 142, 1000, 142, nullptr},  // an empty field keeps the last run's delay
        {"", 142, 100, 142, nullptr},  {"", 0, 1000, 0, "1000"},
        {" 10", 0, 1000, 100, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.speed) + " / " + std::to_string(c.numerator));
        PlotVariables vars{c.before, 0};
        const auto rewritten = ApplyDelayRule(c.speed, c.numerator, vars);
        EXPECT_EQ(vars.PointDelayMs, c.delay);
        if (c.rewritten)
            EXPECT_EQ(rewritten, std::string(c.rewritten));
        else
            EXPECT_FALSE(rewritten.has_value());
    }
}

TEST(DelayRule, ABadSpeedFailsAndKeepsTheDelay) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "Division by zero"},
        {"1.5", "'1.5' is not a valid integer value"},
        {"-", "'-' is not a valid integer value"},
        {"5 ", "'5 ' is not a valid integer value"},
    };
    for (const auto& [speed, message] : cases) {
        PlotVariables vars{142, 0};
        try {
            ApplyDelayRule(speed, 1000, vars);
            ADD_FAILURE() << speed;
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), message);
        }
        EXPECT_EQ(vars.PointDelayMs, 142);
    }
}

TEST(ColourStep, TheFirstBlockHas99PointsThenBlocksOf100) {
    const std::pair<std::int64_t, TColor> cases[] = {
        {1, clRed},   {99, clRed},          {100, clOlive}, {199, clOlive},
        {200, clYellow}, {399, clGreen},    {400, clMoneyGreen}, {500, clBlue},
        {699, clPurple}, {700, clRed},      {799, clRed},   {800, clOlive},
    };
    for (const auto& [n, colour] : cases) EXPECT_EQ(ColourForPoint(n), colour) << n;
}

TEST(Mapping, PutsTheWorkedExamplesOnTheirPixels) {
    struct Case {
        const char* name;
        OriginKind origin;
        float u, v;
        int px, py;
    };
    const Case cases[] = {
        {"(0, 0)", OriginKind::Centre, 0, 0, 395, 331},
        {"(1, 1)", OriginKind::Centre, 1, 1, 495, 231},
        {"(0, 0.004)", OriginKind::Centre, 0, 0.004f, 395, 330},
        {"(0, -0.004)", OriginKind::Centre, 0, -0.004f, 395, 331},
        {"(-1, -1)", OriginKind::Centre, -1, -1, 295, 431},
        {"lower left (0, 0)", OriginKind::LowerLeft, 0, 0, 10, 665},
        {"lower left (7.8, 6.5)", OriginKind::LowerLeft, 7.8f, 6.5f, 790, 15},
        {"lower left (-0.105, 0) truncates toward zero", OriginKind::LowerLeft, -0.105f, 0, 0, 665},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlotOrigin o = OriginRule(810, 683, c.origin);
        Raster raster(810, 683);
        SetMappedPixel(raster, MapXY(o.OriginX, 100, c.u), MapXY(o.OriginY, 100, -c.v), clBlue);
        EXPECT_EQ(raster.Pixel(c.px, c.py), clBlue);
        EXPECT_EQ(raster.TakeDirtyRect().right, c.px + 1);
    }
    // The DLA lattice point (3, -2) with gains 100; lattice y grows downwards.
    const PlotOrigin o = OriginRule(810, 683, OriginKind::Centre);
    EXPECT_EQ(MapLattice(o.OriginX, 100, 3), 695);
    EXPECT_EQ(MapLattice(o.OriginY, 100, -2), 131);
}

TEST(Mapping, SetsNothingOffTheRasterOrForNonFinitePositions) {
    const long double inf = std::numeric_limits<long double>::infinity();
    const std::pair<long double, long double> cases[] = {
        {-1, 5}, {5, -1}, {810, 5}, {5, 683}, {inf, 5}, {5, -inf},
        {std::nanl(""), 5}, {1e30L, 5}, {-4294967296.0L + 5, 5},
    };
    for (const auto& [px, py] : cases) {
        Raster raster(810, 683);
        SetMappedPixel(raster, px, py, clRed);
        EXPECT_TRUE(raster.TakeDirtyRect().Empty()) << static_cast<double>(px) << ", " << static_cast<double>(py);
    }
    // Just inside: -0.5 truncates to 0 and 682.9 to 682.
    Raster raster(810, 683);
    SetMappedPixel(raster, -0.5L, 682.9L, clRed);
    EXPECT_EQ(raster.Pixel(0, 682), clRed);
}

TEST(Mapping, TruncatesExactlyWhereDoublePrecisionWouldRoundOntoAWholeNumber) {
    // Positions a little off a whole number or an edge, exact in extended precision but rounded
    // onto it in double: the extended value must still decide.
    const long double tiny = 0x1p-60L;  // near 0 and 1
    const long double small = 0x1p-50L;  // near 395 and 810
    struct Case {
        long double position;
        bool inside;
        int index;
    };
    const Case cases[] = {
        {395 - small, true, 394}, {395 + small, true, 395}, {395, true, 395},
        {-1 + tiny, true, 0},     {-1, false, 0},           {-tiny, true, 0},
        {1 - tiny, true, 0},      {810 - small, true, 809}, {810, false, 0},
        {809, true, 809},        {-0.0L, true, 0},
    };
    for (const auto& c : cases) {
        int index = -7;
        EXPECT_EQ(RasterIndex(c.position, 810, index), c.inside) << static_cast<double>(c.position);
        if (c.inside) {
            EXPECT_EQ(index, c.index) << static_cast<double>(c.position);
        }
    }
}

TEST(Mapping, LatticeGainProductsWrapAs32Bits) {
    EXPECT_EQ(MapLattice(0, 65536, 65536), 0);  // 2^32 wraps to 0
    EXPECT_EQ(MapLattice(10, INT32_MAX, 2), 10 - 2);
    EXPECT_EQ(MapLattice(395, -100, 3), 95);
}

}  // namespace
}  // namespace kelvane
