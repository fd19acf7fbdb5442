#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "ClusterFixtures.h"
#include "ScriptedHost.h"
#include "measure/ClusterMeasure.h"
#include "runs/DlaRun.h"

namespace kelvane {
namespace {

using Points = std::vector<LatticePoint>;
using testing::Disc;
using testing::Grown;

// A straight line of `half` points on either side of the seed, one lattice step (dx, dy) apart.
Points Line(int half, int dx, int dy) {
    Points points;
    for (int i = -half; i <= half; ++i)
        if (i != 0) points.push_back({i * dx, i * dy});
    return points;
}

// n particles in a row from the seed: (1, 0) to (n, 0).
Points Ray(int n) {
    Points points;
    for (int x = 1; x <= n; ++x) points.push_back({x, 0});
    return points;
}

TEST(ClusterMeasure, GivesTheDimensionOfShapesWhoseDimensionIsKnown) {
    struct Case {
        const char* shape;
        Points points;
        double dimension;
    };
    const Case cases[] = {
        {"a filled disc of radius 30", Disc(30), 2.0},
        {"a filled disc of radius 100", Disc(100), 2.0},
        {"a line along x through the seed", Line(500, 1, 0), 1.0},
        {"a diagonal line through the seed", Line(300, 1, 1), 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const ClusterMeasure m = MeasureCluster(c.points);
        ASSERT_TRUE(m.fractalDimension.has_value());
        EXPECT_NEAR(*m.fractalDimension, c.dimension, 0.05);
        EXPECT_EQ(m.unmeasured, Unmeasured::No);
    }
}

// The fit runs over 20 radii evenly spaced in ln r from 2 to half the largest distance, and a
// particle exactly at distance r counts in N(r): the disc's N(2) is the seed, the 4 cells at
// distance 1, the 4 at sqrt 2 and the 4 at 2.
TEST(ClusterMeasure, FitsTheMassWithinEachRadiusFromTwoToHalfTheLargestDistance) {
    const ClusterMeasure m = MeasureCluster(Disc(30));
    ASSERT_EQ(m.massRadius.size(), 20u);
    EXPECT_DOUBLE_EQ(m.largestDistance, 30.0);
    EXPECT_DOUBLE_EQ(m.massRadius.front().lnRadius, std::log(2.0));
    EXPECT_NEAR(m.massRadius.back().lnRadius, std::log(15.0), 1e-12);
    EXPECT_DOUBLE_EQ(m.massRadius.front().lnMass, std::log(13.0));
    const double spacing = (std::log(15.0) - std::log(2.0)) / 19;
    for (std::size_t i = 1; i < m.massRadius.size(); ++i) {
        EXPECT_NEAR(m.massRadius[i].lnRadius - m.massRadius[i - 1].lnRadius, spacing, 1e-12);
        EXPECT_GE(m.massRadius[i].lnMass, m.massRadius[i - 1].lnMass);
    }
}

TEST(ClusterMeasure, TakesTheRadiusOfGyrationAboutTheSeed) {
    // Root mean square of 1 and 7; the mean distance would be 4.
    const Points pair{{0, 1}, {0, -7}};
    EXPECT_DOUBLE_EQ(MeasureCluster(pair).radiusOfGyration, 5.0);
    // Off-centre: about the seed, not about the particles' centre of mass (which gives 0).
    const Points offCentre{{10, 0}, {10, 0}, {10, 0}};
    EXPECT_DOUBLE_EQ(MeasureCluster(offCentre).radiusOfGyration, 10.0);
    EXPECT_DOUBLE_EQ(MeasureCluster(Points{}).radiusOfGyration, 0.0);
    // 2^20 particles at a squared distance of 2^34 + 1: the sum, 2^54 + 2^20, passes 2^53,
    // beyond which doubles added one at a time would round it away from the mean.
    const Points far(std::size_t{1} << 20, {1 << 17, 1});
    EXPECT_EQ(MeasureCluster(far).radiusOfGyration, std::sqrt(17179869185.0));
}

// N(r) counts the seed and every particle within distance r, each time it is given, at every
// radius of the window and of the plot's radii below and above it. Checked against a plain
// count at each radius r whose floor(r^2) the test can tell from ln r: not where some
// particle's squared distance lies within a hair of r^2.
TEST(ClusterMeasure, CountsTheMassWithinEveryRadiusExactly) {
    constexpr std::int32_t Low = std::numeric_limits<std::int32_t>::min();
    const auto squared = [](const LatticePoint& p) {
        const std::int64_t x = p.x, y = p.y;
        return static_cast<std::uint64_t>(x * x) + static_cast<std::uint64_t>(y * y);
    };
    Points disc = Disc(60);  // every squared distance a lattice point has, up to 3600
    for (std::size_t i = 0; i < disc.size(); i += 7) disc.push_back(disc[i]);
    disc.push_back({0, -500});
    Points corners = Ray(80);
    for (const LatticePoint p : {LatticePoint{Low, Low}, LatticePoint{Low, 0},
                                 LatticePoint{2147483647, -5}, LatticePoint{-3000, 4000}})
        corners.push_back(p);
    struct Case {
        const char* what;
        Points points;
        MassRadiusWindow window;
    };
    const Case cases[] = {
        {"a disc, some cells twice, and one far out", disc, {}},
        {"the same in a window from 1 to 50", disc, {1.0, 50.0}},
        {"a grown cluster", Grown(2, "3000"), {}},
        {"a ray and the 32-bit corners", corners, {}},
        {"the same in a window from 3 to 3000000000", corners, {3.0, 3e9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ClusterMeasure m = MeasureCluster(c.points, c.window);
        ASSERT_EQ(m.massRadius.size(), 20u);
        std::set<std::uint64_t> distances;
        for (const LatticePoint& p : c.points) distances.insert(squared(p));
        int checked = 0;
        for (const auto* part : {&m.massRadiusBelow, &m.massRadius, &m.massRadiusAbove})
            for (const MassAtRadius& at : *part) {
                const double r2 = std::exp(2 * at.lnRadius);
                const double hair = 1e-9 * r2;
                const auto near =
                    distances.lower_bound(static_cast<std::uint64_t>(std::ceil(r2 - hair)));
                if (near != distances.end() && static_cast<double>(*near) <= r2 + hair) continue;
                const auto limit = static_cast<std::uint64_t>(std::floor(r2));
                std::int64_t within = 1;  // the seed
                for (const LatticePoint& p : c.points) within += squared(p) <= limit;
                EXPECT_EQ(at.lnMass, std::log(static_cast<double>(within)))
                    << "r = " << std::exp(at.lnRadius);
                ++checked;
            }
        EXPECT_GE(checked, 15);  // the most of the radii
    }
}

TEST(ClusterMeasure, GivesNoDimensionForTooFewParticlesOrTooSmallAClusterButStillItsRadius) {
    struct Case {
        const char* what;
        Points points;
        Unmeasured why;
    };
    Points fullBlock;  // a lattice of edge 2 filled many times over: nothing beyond sqrt 2
    for (int i = 0; i < 500; ++i) fullBlock.push_back({i % 3 - 1, i / 3 % 3 - 1});
    const Case cases[] = {
        {"no particle", {}, Unmeasured::TooFewParticles},
        {"49 particles", Ray(49), Unmeasured::TooFewParticles},
        {"50 particles", Ray(50), Unmeasured::No},
        {"500 particles within distance 4", fullBlock, Unmeasured::TooSmall},
        {"50 particles, the farthest at 4", Points(50, {4, 0}), Unmeasured::TooSmall},
        {"50 particles, the farthest at 5", Points(50, {3, 4}), Unmeasured::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ClusterMeasure m = MeasureCluster(c.points);
        EXPECT_EQ(m.unmeasured, c.why);
        EXPECT_EQ(m.fractalDimension.has_value(), c.why == Unmeasured::No);
        EXPECT_EQ(m.massRadius.empty(), c.why != Unmeasured::No);
        EXPECT_EQ(m.particles, static_cast<std::int64_t>(c.points.size()));
    }
    EXPECT_NEAR(MeasureCluster(fullBlock).radiusOfGyration, 1.15, 0.01);
}

// The dimension is the one the measure gave before it had a window or an error, to the last
// bit (recorded with `kelvane-render dla --seed S --particles 5000 --coords` and that measure),
// and the default window given in so many words gives it too.
TEST(ClusterMeasure, GivesTheSameDimensionBitForBitInTheDefaultWindow) {
    struct Case {
        std::uint32_t seed;
        double dimension, radiusOfGyration;
    };
    const Case cases[] = {
        {1, 0x1.c77974a880e86p+0, 52.088893249905013},
        {2, 0x1.c04e7b1b02a4fp+0, 53.673386328794273},
        {3, 0x1.b758701630bf7p+0, 53.218577583396574},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        const Points stuck = Grown(c.seed, "5000");
        const ClusterMeasure m = MeasureCluster(stuck);
        ASSERT_TRUE(m.fractalDimension.has_value());
        EXPECT_EQ(*m.fractalDimension, c.dimension);
        EXPECT_EQ(m.radiusOfGyration, c.radiusOfGyration);
        const ClusterMeasure given = MeasureCluster(stuck, {SmallestRadius, m.largestDistance / 2});
        EXPECT_EQ(*given.fractalDimension, c.dimension);
        ASSERT_EQ(given.massRadius.size(), m.massRadius.size());
        for (std::size_t i = 0; i < m.massRadius.size(); ++i) {
            EXPECT_EQ(given.massRadius[i].lnRadius, m.massRadius[i].lnRadius);
            EXPECT_EQ(given.massRadius[i].lnMass, m.massRadius[i].lnMass);
        }
        ASSERT_TRUE(m.fractalDimensionError.has_value());
        EXPECT_GT(*m.fractalDimensionError, 0.0);
        EXPECT_LT(*m.fractalDimensionError, 0.05);
    }
}

// A chosen window: its 20 radii from its start to its end, evenly spaced in ln r; measured
// while some particle lies beyond its end (or, with the end left to the cluster, beyond twice
// its start).
TEST(ClusterMeasure, FitsTheWindowChosenWhileTheClusterReachesBeyondIt) {
    const Points disc = Disc(30);  // the largest distance 30
    struct Case {
        const char* what;
        MassRadiusWindow window;
        double from, to;  // 0, 0: too small to measure
        double reachNeeded;
    };
    const Case cases[] = {
        {"the default", {}, 2, 15, 4},
        {"from 3 to 25", {3.0, 25.0}, 3, 25, 25},
        {"from 1.5, to half the largest distance", {1.5, {}}, 1.5, 15, 3},
        {"from 2 to just within the largest distance", {2.0, 29.999}, 2, 29.999, 29.999},
        {"to the largest distance", {2.0, 30.0}, 0, 0, 30},
        {"from half the largest distance", {15.0, {}}, 0, 0, 30},
        {"from just below half the largest distance", {14.999, {}}, 14.999, 15, 29.998},
        {"an empty window", {10.0, 10.0}, 0, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ClusterMeasure m = MeasureCluster(disc, c.window);
        EXPECT_DOUBLE_EQ(m.ReachNeeded(), c.reachNeeded);
        if (c.to == 0) {
            EXPECT_EQ(m.unmeasured, Unmeasured::TooSmall);
            EXPECT_TRUE(m.massRadius.empty());
            EXPECT_FALSE(m.fractalDimension.has_value());
            EXPECT_FALSE(m.fractalDimensionError.has_value());
            continue;
        }
        EXPECT_EQ(m.unmeasured, Unmeasured::No);
        ASSERT_EQ(m.massRadius.size(), 20u);
        EXPECT_EQ(m.massRadius.front().lnRadius, std::log(c.from));
        EXPECT_NEAR(m.massRadius.back().lnRadius, std::log(c.to), 1e-12);
        EXPECT_DOUBLE_EQ(m.FitFrom(), c.from);
        EXPECT_DOUBLE_EQ(m.FitTo(), c.to);
        // A window a thousandth wide sees the step of N(r) at r = 15, nothing of the disc.
        if (c.to >= 2 * c.from) {
            EXPECT_NEAR(*m.fractalDimension, 2.0, 0.15);
        }
    }
}

// A grown cluster lies between a line and a filled plane, near the 1.7 of DLA.
TEST(ClusterMeasure, FindsAGrownClusterBetweenALineAndAPlane) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const ClusterMeasure m = MeasureCluster(Grown(seed, "5000"));
        ASSERT_TRUE(m.fractalDimension.has_value());
        EXPECT_GT(*m.fractalDimension, 1.6);
        EXPECT_LT(*m.fractalDimension, 1.9);
        EXPECT_GT(m.radiusOfGyration, 0.4 * m.largestDistance);
        EXPECT_LT(m.radiusOfGyration, m.largestDistance);
    }
}

}  // namespace
}  // namespace kelvane
