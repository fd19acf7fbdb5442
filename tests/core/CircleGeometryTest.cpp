#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "GoodnessOfFit.h"
#include "WordHash.h"
#include "bigdla/CircleGeometry.h"
#include "bigdla/WideRandom.h"

namespace kelvane {
namespace {

TEST(CircleGeometry, RoundsToTheNearestCellHalvesAwayFromZero) {
    const std::pair<double, std::int32_t> cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {0.5, 1},
        {-0.5, -1},
        {2.5, 3},
        {-2.5, -3},
        {0.49999999999999994, 0},  // floor(x + 0.5) would give 1
        {-0.49999999999999994, 0},
        {1.4999999999999998, 1},
        {-1.5000000000000002, -2},
        {7.2, 7},
        {-7.8, -8},
        {1e9 + 0.5, 1000000001},
        {2147483646.5, 2147483647},
        {-2147483646.5, -2147483647},
    };
    for (auto [x, cell] : cases) EXPECT_EQ(NearestCell(x), cell) << x;
}

double Angle(LatticePoint p) { return std::atan2(double(p.y), double(p.x)); }

// Far out, where a cell's rounding moves an angle by 1e-7, the angles of launch points against
// the uniform law on the circle.
TEST(CircleGeometry, LaunchesUniformlyInAngle) {
    WideRandom random(11);
    std::vector<double> angles;
    for (int i = 0; i < 200000; ++i) angles.push_back(Angle(LaunchPoint(1e7, random)));
    const double distance = fit::KolmogorovDistance(
        angles, [](double a) { return (a + std::numbers::pi) / (2 * std::numbers::pi); });
    const double p = fit::KolmogorovPValue(distance, angles.size());
    EXPECT_GT(p, 1e-6);
    RecordProperty("launch_p", std::to_string(p));
}

// The landing angle from u0 against the wrapped Cauchy law's distribution function,
// 1/2 + atan((1 + rho) / (1 - rho) tan(theta / 2)) / pi, from a point off the axes.
TEST(CircleGeometry, ReturnsByThePoissonKernel) {
    for (double rho : {0.2, 0.9}) {
        const double radius = 1e7;
        const double r = radius / rho;
        const double x = 0.6 * r, y = -0.8 * r;
        const double home = std::atan2(y, x);
        WideRandom random(static_cast<std::uint64_t>(rho * 10));
        std::vector<double> angles;
        for (int i = 0; i < 200000; ++i) {
            double a = Angle(ReturnPoint(x, y, radius, random)) - home;
            if (a > std::numbers::pi) a -= 2 * std::numbers::pi;
            if (a <= -std::numbers::pi) a += 2 * std::numbers::pi;
            angles.push_back(a);
        }
        const double stretch = (1 + rho) / (1 - rho);
        const double distance = fit::KolmogorovDistance(angles, [&](double a) {
            return 0.5 + std::atan(stretch * std::tan(a / 2)) / std::numbers::pi;
        });
        const double p = fit::KolmogorovPValue(distance, angles.size());
        EXPECT_GT(p, 1e-6) << rho;
        RecordProperty("return_p_rho" + std::to_string(rho), std::to_string(p));
    }
}

// Both land on cells within half a diagonal of the circle: each coordinate rounds by at most a
// half.
TEST(CircleGeometry, LandsOnCellsAtTheRadius) {
    const double reach = std::sqrt(0.5) + 1e-9;
    WideRandom random(3);
    for (double radius : {1.0, 2.5, 10.0, 123.456, 1e5, 3e6}) {
        for (int i = 0; i < 20000; ++i) {
            const LatticePoint launch = LaunchPoint(radius, random);
            ASSERT_NEAR(std::hypot(launch.x, launch.y), radius, reach) << radius;
            const double r = radius * (1.0001 + (i % 7));
            const double x = r * std::cos(i), y = r * std::sin(i);
            const LatticePoint back = ReturnPoint(x, y, radius, random);
            ASSERT_NEAR(std::hypot(back.x, back.y), radius, reach) << radius << " from " << r;
        }
    }
}

// The figure is what the Linux build computes; under node and Wine the same suite proves that
// the launch and return points of a seed are the same cells on every platform.
TEST(CircleGeometry, AreTheSameCellsOnEveryPlatform) {
    WordHash hash;
    WideRandom random(2026);
    for (int i = 0; i < 20000; ++i) {
        const double radius = 3.0 + 7919.0 * (i % 13) + 0.37 * i;
        const LatticePoint launch = LaunchPoint(radius, random);
        const LatticePoint back =
            ReturnPoint(launch.x * 2.0 + 0.25, launch.y * 2.0 - 0.75, radius, random);
        for (std::int32_t v : {launch.x, launch.y, back.x, back.y}) {
            hash.Add(static_cast<std::uint32_t>(v));
        }
    }
    EXPECT_EQ(hash.Value(), 0xc65b2565bf9a79c8u);
}

}  // namespace
}  // namespace kelvane
