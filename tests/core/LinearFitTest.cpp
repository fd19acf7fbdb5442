#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "measure/LinearFit.h"

namespace kelvane {
namespace {

using Points = std::vector<SeriesPoint>;

TEST(LinearFit, GivesTheSlopeInterceptAndStandardErrorOfAHandWorkedFit) {
    // Mean x 1.5, mean y 1.25; Sxx = 5, Sxy = 4.5: slope 0.9, intercept 1.25 - 0.9 x 1.5 = -0.1.
    // Residuals 0.1, 0.2, -0.7, 0.4: their squares sum to 0.70, so the slope's standard error
    // is sqrt(0.70 / (4 - 2) / 5) = sqrt(0.07).
    const Points points{{0, 0}, {1, 1}, {2, 1}, {3, 3}};
    const std::optional<LinearFit> fit = FitLine(points);
    ASSERT_TRUE(fit.has_value());
    EXPECT_NEAR(fit->slope, 0.9, 1e-15);
    EXPECT_NEAR(fit->intercept, -0.1, 1e-15);
    ASSERT_TRUE(fit->slopeError.has_value());
    EXPECT_NEAR(*fit->slopeError, std::sqrt(0.07), 1e-15);
    EXPECT_EQ(fit->points, 4u);

    // The order of the points changes nothing but the last bits.
    const Points shuffled{{2, 1}, {0, 0}, {3, 3}, {1, 1}};
    EXPECT_NEAR(FitLine(shuffled)->slope, 0.9, 1e-15);
    EXPECT_NEAR(*FitLine(shuffled)->slopeError, std::sqrt(0.07), 1e-15);
}

TEST(LinearFit, PointsOnALineLeaveNoError) {
    Points points;
    for (int i = -3; i <= 6; ++i) points.push_back({0.5 * i, 3 - 2 * (0.5 * i)});
    const std::optional<LinearFit> fit = FitLine(points);
    ASSERT_TRUE(fit.has_value());
    EXPECT_NEAR(fit->slope, -2, 1e-14);
    EXPECT_NEAR(fit->intercept, 3, 1e-14);
    EXPECT_NEAR(*fit->slopeError, 0, 1e-14);
}

// Two points give their line exactly but nothing to estimate its error from; fewer, or points
// all at one x, give no slope at all.
TEST(LinearFit, GivesNoErrorForTwoPointsAndNoFitWithoutASlope) {
    const std::optional<LinearFit> two = FitLine(Points{{1, 5}, {3, 1}});
    ASSERT_TRUE(two.has_value());
    EXPECT_DOUBLE_EQ(two->slope, -2);
    EXPECT_DOUBLE_EQ(two->intercept, 7);
    EXPECT_FALSE(two->slopeError.has_value());

    struct Case {
        const char* what;
        Points points;
    };
    const Case cases[] = {
        {"no point", {}},
        {"one point", {{1, 2}}},
        {"two points at one x", {{2, 1}, {2, 3}}},
        // Their mean rounds off 0.1 (3 x 0.1 is not 0.3), so a variance taken about it would
        // not be 0.
        {"three points at x = 0.1", {{0.1, 1}, {0.1, 2}, {0.1, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(FitLine(c.points).has_value());
    }
}

}  // namespace
}  // namespace kelvane
