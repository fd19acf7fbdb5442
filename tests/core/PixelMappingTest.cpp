/*
 * Data positions become pixel indices as origin plus gain times value, truncated toward zero and
 * accepted only from 0 to size - 1. The tests take origins from OriginRule, then map float
 * positions through XYRasterIndex, ready-made extended positions through RasterIndex and whole
 * lattice points through MapLattice. XYRasterIndex takes a shortcut in double, so its answers are
 * held against MapXY followed by RasterIndex in extended precision.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "draw/PixelMapping.h"
#include "draw/PlotRules.h"

namespace kelvane {
namespace {

TEST(PixelMapping, PutsTheWorkedExamplesOnTheirPixels) {
    struct Case {
        const char* name;
        OriginKind origin;
        float u, v;
        int px, py;
    };
    // With the centre origin at (395, 331), v = 0.004 gives 331 - 0.4 = 330.6 and so row 330,
    // while v = -0.004 gives 331.4 and stays on row 331. The last case gives 10 - 10.5 = -0.5,
    // which truncates to column 0 and counts as inside.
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
        int px = -1, py = -1;
        EXPECT_TRUE(XYRasterIndex(o.OriginX, 100, c.u, 810, px));
        EXPECT_TRUE(XYRasterIndex(o.OriginY, 100, -c.v, 683, py));  // data y grows upwards
        EXPECT_EQ(px, c.px);
        EXPECT_EQ(py, c.py);
    }
    // The DLA lattice point (3, -2) with gains 100; lattice y grows downwards.
    const PlotOrigin o = OriginRule(810, 683, OriginKind::Centre);
    EXPECT_EQ(MapLattice(o.OriginX, 100, 3), 695);
    EXPECT_EQ(MapLattice(o.OriginY, 100, -2), 131);
}

TEST(PixelMapping, SetsNothingOffTheRasterOrForNonFinitePositions) {
    const long double inf = std::numeric_limits<long double>::infinity();
    // -1 itself is out, although a position just above it truncates to 0. The last value is 5 -
    // 2^32, whose low 32 bits are 5: an index narrowed before the range check would land on a
    // pixel.
    for (long double v : {-1.0L, 810.0L, inf, -inf, std::nanl(""), 1e30L, -4294967296.0L + 5}) {
        int index = -7;
        EXPECT_FALSE(RasterIndex(v, 810, index)) << static_cast<double>(v);
    }
    const float finf = std::numeric_limits<float>::infinity();
    // A gain of 0 times infinity is NaN, not 0, so the origin's own pixel must not be set. 4.15
    // and -3.96 aim at the first positions outside: 395 + 415 = 810 and 395 - 396 = -1.
    const std::pair<std::int32_t, float> xy[] = {
        {100, finf},       {-100, finf}, {0, finf},    {100, std::nanf("")},
        {INT32_MAX, 1.0f}, {100, 4.15f}, {100, -3.96f}};
    for (const auto& [gain, value] : xy) {
        int index = -7;
        EXPECT_FALSE(XYRasterIndex(395, gain, value, 810, index)) << gain << " x " << value;
    }
    int index = -7;
    EXPECT_FALSE(LatticeRasterIndex(-1, 810, index));
    EXPECT_FALSE(LatticeRasterIndex(810, 810, index));
    EXPECT_TRUE(LatticeRasterIndex(809, 810, index));
    EXPECT_EQ(index, 809);
}

TEST(PixelMapping, TruncatesExactlyWhereDoublePrecisionWouldRoundOntoAWholeNumber) {
    // Positions a little off a whole number or an edge, exact in extended precision but rounded
    // onto it in double: the extended value must still decide.
    const long double tiny = 0x1p-60L;   // near 0 and 1
    const long double small = 0x1p-50L;  // near 395 and 810
    struct Case {
        long double position;
        bool inside;
        int index;
    };
    // Doubles near 395 lie 2^-44 apart, so 395 - 2^-50 would round to 395 in double and give pixel
    // 395 in place of 394.
    const Case cases[] = {
        {395 - small, true, 394}, {395 + small, true, 395}, {395, true, 395},
        {-1 + tiny, true, 0},     {-1, false, 0},           {-tiny, true, 0},
        {1 - tiny, true, 0},      {810 - small, true, 809}, {810, false, 0},
        {809, true, 809},         {-0.0L, true, 0},
    };
    for (const auto& c : cases) {
        int index = -7;
        EXPECT_EQ(RasterIndex(c.position, 810, index), c.inside) << static_cast<double>(c.position);
        if (c.inside) {
            EXPECT_EQ(index, c.index) << static_cast<double>(c.position);
        }
    }
}

TEST(PixelMapping, TheDoubleShortcutAgreesWithExtendedPrecision) {
    // Random points, and points aimed at whole pixel positions and the raster's edges, where a
    // rounding error would show first.
    std::mt19937 random(2026);
    std::uniform_int_distribution<std::int32_t> smallGain(-1000, 1000);
    std::uniform_int_distribution<std::int32_t> anyGain(INT32_MIN, INT32_MAX);
    std::uniform_real_distribution<float> value(-10.0f, 10.0f);
    std::uniform_int_distribution<int> target(-3, 812);
    std::uniform_int_distribution<int> ulps(-3, 3);
    for (int i = 0; i < 200'000; ++i) {
        const float origin = static_cast<float>(i % 3 == 0 ? 395 : i % 3 == 1 ? 10 : 665);
        // Full-range gains come at multiples of 10, which are even, so they meet the aimed values
        // below. With a freely drawn value nearly all of them would fall off the raster and leave
        // no index to compare.
        const std::int32_t gain = i % 10 == 0 ? anyGain(random) : smallGain(random);
        float v = value(random);
        if (i % 2 == 0 && gain != 0) {
            // Solves origin + gain x v = target for v: origin 395, gain 100 and target 810 give
            // 4.15. Rounding to float and up to three float steps either way then put positions on
            // both sides of the target.
            v = static_cast<float>(static_cast<double>(target(random) - origin) / gain);
            for (int step = ulps(random); step != 0; step += step > 0 ? -1 : 1)
                v = std::nextafter(v, step > 0 ? 1e30f : -1e30f);
        }
        int fast = -7, exact = -7;
        const bool fastInside = XYRasterIndex(origin, gain, v, 810, fast);
        const bool exactInside = RasterIndex(MapXY(origin, gain, v), 810, exact);
        ASSERT_EQ(fastInside, exactInside) << origin << " + " << gain << " x " << v;
        if (exactInside) {
            ASSERT_EQ(fast, exact) << origin << " + " << gain << " x " << v;
        }
    }
}

TEST(PixelMapping, LatticeGainProductsWrapAs32Bits) {
    EXPECT_EQ(MapLattice(0, 65536, 65536), 0);  // 2^32 wraps to 0
    // 2 x (2^31 - 1) is 2^32 - 2, which wraps to -2.
    EXPECT_EQ(MapLattice(10, INT32_MAX, 2), 10 - 2);
    EXPECT_EQ(MapLattice(395, -100, 3), 95);
}

}  // namespace
}  // namespace kelvane
