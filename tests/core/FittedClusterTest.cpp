#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "draw/Colour.h"
#include "draw/FittedCluster.h"
#include "draw/Raster.h"

namespace kelvane {
namespace {

constexpr int Width = 810, Height = 683;  // the renderer's raster: 779 x 652 inside the frame
// The pixel of the seed's block: the middle of the frame's inside.
constexpr int MiddleX = 11 + (779 - 1) / 2, MiddleY = 11 + (652 - 1) / 2;

TEST(FittedCluster, SevenEqualBandsInTheCycleOrder) {
    struct Case {
        std::int64_t i, total;
        int band;
    };
    const Case cases[] = {
        {0, 7, 0},
        {1, 7, 1},
        {6, 7, 6},
        {14, 100, 0},  // 7 x 14 / 100 = 0.98
        {15, 100, 1},  // 1.05
        {28, 100, 1},  // 1.96
        {29, 100, 2},
        {99, 100, 6},
        {0, 1, 0},
        {14285713, 100000000, 0},  // the last of the first band
        {14285714, 100000000, 0},  // 7 i = 99999998
        {14285715, 100000000, 1},  // 7 i = 100000005
        {85714285, 100000000, 5},  // 7 i = 599999995
        {85714286, 100000000, 6},  // 7 i = 600000002
        {2147483646, 2147483647, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FittedCluster::BandColour(c.i, c.total), PointColourCycle[c.band])
            << c.i << " of " << c.total;
}

// The least cells a pixel that fit |x|, |y| <= R inside the frame's shorter side, 652 pixels,
// the seed's block in the middle: 325 cells either side at 1, 650 at 2, then 976 at 3, where
// the middle block's place costs one cell of the 3 x 652 = 1956; at 10^6, 3073 where 2R + 1
// alone would take 3068, since the side before the middle pixel has 325 pixels, not 326.
TEST(FittedCluster, TheScaleAtItsThresholds) {
    const std::pair<std::int32_t, int> cases[] = {
        {1, 1}, {325, 1}, {326, 2}, {650, 2}, {651, 3}, {976, 3}, {977, 4}, {1000000, 3073},
    };
    for (const auto& [radius, cells] : cases)
        EXPECT_EQ(FittedCluster::CellsFor(Width, Height, radius), cells) << "R = " << radius;
    // A square raster's side and a raster too small for a frame.
    EXPECT_EQ(FittedCluster::CellsFor(41, 41, 4), 1);  // 10 pixels: 4 cells before, 5 after
    EXPECT_EQ(FittedCluster::CellsFor(41, 41, 5), 2);
    EXPECT_EQ(FittedCluster::CellsFor(5, 5, 3), 7);
}

// Particles at x = 400 + k: two cells a pixel at R = 400, so that cells 2j and 2j + 1 share one.
TEST(FittedCluster, ThePixelKeepsTheColourOfTheFirstParticleThatReachedIt) {
    // The first band reaches (400, 0) first; the last band's particle, in the same pixel, is
    // not drawn; its neighbour (402, 0) is a pixel of its own, in its band.
    const std::vector<LatticePoint> particles = {{400, 0}, {-1, 5}, {-2, 5},  {-3, 5},
                                                 {-4, 5},  {-5, 5}, {401, 0}, {402, 0}};
    Raster raster(Width, Height);
    FittedCluster picture(Width, Height, 8);
    picture.Draw(raster, particles, 400);
    ASSERT_EQ(picture.CellsPerPixel(), 2);
    EXPECT_EQ(raster.Pixel(MiddleX + 200, MiddleY), PointColourCycle[0]);
    EXPECT_EQ(raster.Pixel(MiddleX + 201, MiddleY), PointColourCycle[6]);
    // The seed's pixel is drawn first, before a particle in it: (1, 0) would be band 0 anyway,
    // so a later band's particle shows it.
    Raster seedShared(Width, Height);
    FittedCluster withSeed(Width, Height, 7);
    withSeed.Draw(
        seedShared,
        std::vector<LatticePoint>{{0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}, {0, 10}, {1, 0}}, 400);
    EXPECT_EQ(seedShared.Pixel(MiddleX, MiddleY), PointColourCycle[0]);
    EXPECT_EQ(seedShared.Pixel(MiddleX, MiddleY + 5), PointColourCycle[5]);  // (0, 10)
}

TEST(FittedCluster, WhiteInsideTheDemonstrationsFrameWithoutCentreLines) {
    Raster raster(Width, Height);
    raster.SetBrushColor(clRed);
    raster.FillRect(0, 0, Width, Height);  // what was there before goes
    FittedCluster picture(Width, Height, 1);
    picture.Draw(raster, std::vector<LatticePoint>{{3, 0}}, 3);
    for (const auto& [x, y] : {std::pair{10, 10},
                               {790, 10},
                               {790, 663},
                               {10, 663},
                               {400, 10},
                               {10, 300},
                               {790, 300},
                               {400, 663}})
        EXPECT_EQ(raster.Pixel(x, y), clBlack) << x << "," << y;
    for (const auto& [x, y] : {std::pair{0, 0},
                               {9, 9},
                               {11, 11},
                               {MiddleX + 50, MiddleY},
                               {MiddleX, MiddleY + 50},
                               {MiddleX, 12},
                               {12, MiddleY},
                               {800, 670}})
        EXPECT_EQ(raster.Pixel(x, y), clWhite) << x << "," << y;
    EXPECT_EQ(raster.Pixel(MiddleX, MiddleY), PointColourCycle[0]);
    EXPECT_EQ(raster.Pixel(MiddleX + 3, MiddleY), PointColourCycle[0]);
}

// A cluster drawn as it grows, through scale changes, ends as the same pixels as drawn once.
TEST(FittedCluster, DrawnAsItGrowsEqualsDrawnOnce) {
    // A spiral out to R = 1200 and back in: every scale from 1 to 4 cells a pixel, cells
    // sharing pixels, the seed's block drawn over.
    std::vector<LatticePoint> particles;
    for (int k = 0; k < 6000; ++k) {
        const double r = 1200.0 * (k < 5000 ? k / 5000.0 : (6000 - k) / 1000.0);
        const double a = 0.05 * k;
        particles.push_back({static_cast<std::int32_t>(std::lround(r * std::cos(a))),
                             static_cast<std::int32_t>(std::lround(r * std::sin(a)))});
    }
    const auto radiusOf = [&](std::size_t n) {
        double most = 0;
        for (std::size_t i = 0; i < n; ++i)
            most = std::max(most, std::hypot(particles[i].x, particles[i].y));
        return most;
    };
    Raster grown(Width, Height), once(Width, Height);
    FittedCluster growing(Width, Height, 6000);
    std::vector<int> scales;
    for (std::size_t n = 1; n <= particles.size(); n += 1 + n / 3) {
        growing.Draw(grown, std::span(particles).first(n), radiusOf(n));
        scales.push_back(growing.CellsPerPixel());
    }
    growing.Draw(grown, particles, radiusOf(particles.size()));
    FittedCluster drawnOnce(Width, Height, 6000);
    drawnOnce.Draw(once, particles, radiusOf(particles.size()));
    EXPECT_EQ(drawnOnce.CellsPerPixel(), 4);
    EXPECT_EQ(scales.front(), 1);
    EXPECT_GT(std::set<int>(scales.begin(), scales.end()).size(), 2u) << "redrawn at new scales";
    EXPECT_TRUE(std::equal(grown.Bits(), grown.Bits() + Width * Height, once.Bits()));
    // A draw with nothing new changes nothing.
    grown.TakeDirtyRect();
    growing.Draw(grown, particles, radiusOf(particles.size()));
    EXPECT_TRUE(grown.TakeDirtyRect().Empty());
}

}  // namespace
}  // namespace kelvane
