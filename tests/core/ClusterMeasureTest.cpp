#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "measure/ClusterMeasure.h"
#include "runs/DlaRun.h"
#include "ScriptedHost.h"

namespace kelvane {
namespace {

using Points = std::vector<LatticePoint>;

// Every lattice point within the radius but the seed's.
Points Disc(int radius) {
    Points points;
    for (int x = -radius; x <= radius; ++x)
        for (int y = -radius; y <= radius; ++y)
            if (x * x + y * y <= radius * radius && (x != 0 || y != 0)) points.push_back({x, y});
    return points;
}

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

// A grown cluster lies between a line and a filled plane, near the 1.7 of DLA.
TEST(ClusterMeasure, FindsAGrownClusterBetweenALineAndAPlane) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        testing::ScriptedHost host;
        host.seed = seed;
        host.fields[Field::ParticleCount] = "5000";
        PlotVariables vars;
        DlaRun run(host, vars);
        Points stuck;
        run.OnParticleDrawn([&](std::int32_t x, std::int32_t y) { stuck.push_back({x, y}); });
        run.Run();
        const ClusterMeasure m = MeasureCluster(stuck);
        ASSERT_TRUE(m.fractalDimension.has_value());
        EXPECT_GT(*m.fractalDimension, 1.6);
        EXPECT_LT(*m.fractalDimension, 1.9);
        EXPECT_GT(m.radiusOfGyration, 0.4 * m.largestDistance);
        EXPECT_LT(m.radiusOfGyration, m.largestDistance);
    }
}

}  // namespace
}  // namespace kelvane
