#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "ClusterFixtures.h"
#include "ScriptedHost.h"
#include "measure/GrowthMeasures.h"
#include "runs/DlaRun.h"

namespace kelvane {
namespace {

using Points = std::vector<LatticePoint>;
using testing::Disc;

GrowthRules LineSeedRules() {
    GrowthRules rules;
    rules.seedShape = SeedShape::Line;
    return rules;
}

// The mass-radius series is the measure's relation with the radii outside the window around
// it, at one spacing in ln r, and its fit is the measure line's dimension, bit for bit.
TEST(GrowthMeasures, PlotsTheMassRadiusRelationAroundItsWindow) {
    const GrowthMeasures g = MeasureGrowth(GrowthRules{}, Disc(40), 200);
    const ClusterMeasure& m = g.cluster;
    ASSERT_TRUE(m.fractalDimension.has_value());
    ASSERT_TRUE(g.massRadiusDimension.has_value());
    EXPECT_EQ(g.massRadiusDimension->value, *m.fractalDimension);
    EXPECT_EQ(g.massRadiusDimension->error, *m.fractalDimensionError);

    const FitSeries& s = g.massRadius;
    ASSERT_EQ(s.fitCount, 20u);
    ASSERT_EQ(s.fitFirst, m.massRadiusBelow.size());
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(s.Fitted()[i].x, m.massRadius[i].lnRadius);
        EXPECT_EQ(s.Fitted()[i].y, m.massRadius[i].lnMass);
    }
    // From 2 to 20 the spacing is ln(10) / 19: five radii below, down to 1.09 (the next, 0.96,
    // is below 1), and five above, up to 36.8 (the next, 41.6, beyond the largest distance).
    EXPECT_EQ(m.massRadiusBelow.size(), 5u);
    EXPECT_EQ(m.massRadiusAbove.size(), 5u);
    const double spacing = std::log(10.0) / 19;
    for (std::size_t i = 1; i < s.points.size(); ++i)
        EXPECT_NEAR(s.points[i].x - s.points[i - 1].x, spacing, 1e-12);
    EXPECT_GE(s.points.front().x, 0.0);
    EXPECT_LE(s.points.back().x, std::log(40.0));
    EXPECT_GT(s.points.back().x + spacing, std::log(40.0));
}

// Round a point the seed's cell is one of the cells: a square with the seed in its corner has
// every cell filled.
TEST(GrowthMeasures, CountsTheSeedsCellAmongTheBoxesRoundAPoint) {
    Points square;
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y)
            if (x != 0 || y != 0) square.push_back({-x, y});
    const GrowthMeasures g = MeasureGrowth(GrowthRules{}, square, 200);
    EXPECT_EQ(g.boxes.extent, 64);
    ASSERT_FALSE(g.boxes.boxes.empty());
    EXPECT_EQ(g.boxes.boxes[0], 64 * 64);
    ASSERT_TRUE(g.boxes.dimension.has_value());
    EXPECT_NEAR(g.boxes.dimension->value, 2.0, 1e-12);
}

// On a line the boxes stand on the floor and start at the side x = -E, the floor and particles
// stuck on it left out, a column given past a side brought back across it; the extent is the
// highest height. The heights are the highest after each sample.
TEST(GrowthMeasures, LaysTheBoxesOnTheFloorOfALineSeed) {
    constexpr std::int32_t Edge = 40;  // the floor is y = 40, x runs from -40 to 40
    Points deposit;
    for (int x = -Edge; x < -Edge + 64; ++x)
        for (int h = 1; h <= 32; ++h) deposit.push_back({x, Edge - h});
    deposit.push_back({-Edge - 81, Edge - 1});  // x = -40 again, across both sides
    deposit.push_back({0, Edge});               // on the floor
    const GrowthMeasures g = MeasureGrowth(LineSeedRules(), deposit, Edge);
    EXPECT_EQ(g.boxes.extent, 32);
    ASSERT_EQ(g.boxes.boxes.size(), 6u);
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_EQ(g.boxes.boxes[k], (64 >> k) * (32 >> k)) << "side " << (1 << k);
    EXPECT_EQ(g.boxes.largestFitBox, 8);
    EXPECT_NEAR(g.boxes.dimension->value, 2.0, 1e-12);
    EXPECT_FALSE(g.massRadiusDimension.has_value());
    EXPECT_FALSE(g.gyration.dimension.has_value());
    EXPECT_EQ(g.deposit.highestHeight, 32);

    // 2050 particles: a sample every 20 and one at the last.
    Points rising;
    for (int n = 1; n <= 2050; ++n) rising.push_back({0, Edge - std::min(n / 100, 2 * Edge)});
    const GrowthMeasures r = MeasureGrowth(LineSeedRules(), rising, Edge);
    ASSERT_EQ(r.depositHeight.size(), 103u);
    for (std::size_t i = 0; i < r.depositHeight.size(); ++i) {
        const double n = i + 1 < r.depositHeight.size() ? 20.0 * double(i + 1) : 2050;
        EXPECT_EQ(r.depositHeight[i].x, n);
        EXPECT_EQ(r.depositHeight[i].y, std::floor(n / 100));
    }
    EXPECT_TRUE(MeasureGrowth(LineSeedRules(), Points{}, Edge).depositHeight.empty());
}

// A grown cluster's three dimensions lie between a line and a plane.
TEST(GrowthMeasures, FindsAGrownClusterBetweenALineAndAPlaneByEveryFit) {
    const GrowthMeasures g = MeasureGrowth(GrowthRules{}, testing::Grown(1, "5000"), 200);
    for (const auto& d : {g.massRadiusDimension, g.boxes.dimension, g.gyration.dimension}) {
        ASSERT_TRUE(d.has_value());
        EXPECT_GT(d->value, 1.4);
        EXPECT_LT(d->value, 2.0);
        EXPECT_GT(d->error, 0.0);
        EXPECT_LT(d->error, 0.1);
    }
}

}  // namespace
}  // namespace kelvane
