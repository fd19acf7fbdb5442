#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "measure/GyrationGrowth.h"

namespace kelvane {
namespace {

using Points = std::vector<LatticePoint>;

// n particles along the x axis from the seed outwards: R_g(N)^2 = (N + 1)(2N + 1) / 6.
Points Ray(int n) {
    Points points;
    for (int x = 1; x <= n; ++x) points.push_back({x, 0});
    return points;
}

// The cells of a disc, nearest the seed first: R_g grows as N^(1/2).
Points DiscOutwards(int radius) {
    Points points;
    for (int r2 = 1; r2 <= radius * radius; ++r2)
        for (int x = -radius; x <= radius; ++x)
            for (int y = -radius; y <= radius; ++y)
                if (x * x + y * y == r2) points.push_back({x, y});
    return points;
}

TEST(GyrationGrowth, SamplesEveryHundredthOfTheParticlesAndAtMostEveryHundred) {
    struct Case {
        std::int64_t particles, interval;
    };
    const Case cases[] = {{0, 1},     {50, 1},      {199, 1},     {200, 2},      {2000, 20},
                          {9999, 99}, {10000, 100}, {20000, 100}, {1000000, 100}};
    for (const Case& c : cases) EXPECT_EQ(SampleInterval(c.particles), c.interval) << c.particles;
}

// R_g(N) at each sample is that of the first N particles about the seed, a sample every 20 of
// 2050 particles and one at the last; the fit starts at the first sample of N >= 205.
TEST(GyrationGrowth, TakesEachSamplesRadiusFromTheParticlesStuckSoFar) {
    const Points ray = Ray(2050);
    const GyrationGrowth g = MeasureGyrationGrowth(ray);
    ASSERT_EQ(g.series.points.size(), 103u);
    for (std::size_t i = 0; i < g.series.points.size(); ++i) {
        const double n = i + 1 < g.series.points.size() ? 20.0 * double(i + 1) : 2050;
        EXPECT_NEAR(g.series.points[i].x, std::log(n), 1e-12);
        EXPECT_NEAR(g.series.points[i].y, 0.5 * std::log((n + 1) * (2 * n + 1) / 6), 1e-12);
    }
    EXPECT_EQ(g.fitFrom, 205);
    EXPECT_EQ(g.series.fitFirst, 10u);  // N = 220
    EXPECT_EQ(g.series.fitCount, 93u);

    // N >= N_final / 10 in whole numbers: from 16 of 151, a sample every particle.
    const GyrationGrowth small = MeasureGyrationGrowth(Ray(151));
    EXPECT_EQ(small.fitFrom, 16);
    EXPECT_EQ(small.series.fitFirst, 15u);
    EXPECT_EQ(small.series.fitCount, 136u);

    const GyrationGrowth chosen = MeasureGyrationGrowth(ray, 2040);
    EXPECT_EQ(chosen.series.fitFirst, 101u);
    EXPECT_EQ(chosen.series.fitCount, 2u);
    EXPECT_FALSE(chosen.dimension.has_value()) << "two samples make no fit with an error";
}

TEST(GyrationGrowth, GivesTheDimensionOfALineAndOfADiscGrownOutwards) {
    struct Case {
        const char* what;
        Points points;
        double dimension, tolerance;
    };
    const Case cases[] = {
        // R_g = N / sqrt 3 (1 + O(1 / N)): the slope from N = 1000 on is 1 within 0.001.
        {"a ray of 10000", Ray(10000), 1.0, 0.002},
        {"a disc of radius 60 grown outwards", DiscOutwards(60), 2.0, 0.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GyrationGrowth g = MeasureGyrationGrowth(c.points);
        ASSERT_TRUE(g.dimension.has_value());
        EXPECT_NEAR(g.dimension->value, c.dimension, c.tolerance);
        EXPECT_LT(g.dimension->error, 0.05);
        const LinearFit& fit = *g.series.fit;
        EXPECT_NEAR(g.dimension->value, 1 / fit.slope, 1e-12);
        EXPECT_NEAR(g.dimension->error, *fit.slopeError / (fit.slope * fit.slope), 1e-12);
    }
}

TEST(GyrationGrowth, FitsNothingBelowFiftyParticlesAndSkipsARadiusOfNought) {
    const GyrationGrowth few = MeasureGyrationGrowth(Ray(49));
    EXPECT_EQ(few.series.points.size(), 49u) << "still a plot";
    EXPECT_FALSE(few.series.fit.has_value());
    EXPECT_FALSE(few.dimension.has_value());
    EXPECT_TRUE(MeasureGyrationGrowth(Ray(50)).dimension.has_value());

    // A lattice of edge 2 filled over and over: nothing beyond sqrt 2, R_g all but still. A ray
    // that ends at 4 stays as close; one more cell out and it is fitted.
    Points block;
    for (int i = 0; i < 500; ++i) block.push_back({i % 3 - 1, i / 3 % 3 - 1});
    EXPECT_FALSE(MeasureGyrationGrowth(block).dimension.has_value());
    Points nearRay(60, LatticePoint{1, 0});
    nearRay.back() = {4, 0};
    EXPECT_FALSE(MeasureGyrationGrowth(nearRay).dimension.has_value());
    nearRay.back() = {3, 4};
    EXPECT_TRUE(MeasureGyrationGrowth(nearRay).dimension.has_value());

    // Particles stuck on the seed's cell leave R_g at 0 until the first one away from it.
    Points onSeed(10, LatticePoint{0, 0});
    const Points ray = Ray(90);
    onSeed.insert(onSeed.end(), ray.begin(), ray.end());
    const GyrationGrowth g = MeasureGyrationGrowth(onSeed);
    ASSERT_EQ(g.series.points.size(), 90u);
    EXPECT_NEAR(g.series.points.front().x, std::log(11.0), 1e-12);
    EXPECT_NEAR(g.series.points.front().y, std::log(std::sqrt(1.0 / 11)), 1e-12);
    EXPECT_TRUE(g.dimension.has_value());
}

}  // namespace
}  // namespace kelvane
