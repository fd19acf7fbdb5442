#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "measure/BoxCounting.h"

namespace kelvane {
namespace {

using Points = std::vector<LatticePoint>;

Points Square(int side, int x0 = 0, int y0 = 0) {
    Points points;
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y) points.push_back({x0 + x, y0 + y});
    return points;
}

Points Row(int length) {
    Points points;
    for (int x = 0; x < length; ++x) points.push_back({x, 3});
    return points;
}

// The boxes of side 2^k counted plainly: the distinct (x / 2^k, y / 2^k).
std::int64_t PlainCount(const Points& cells, int k) {
    std::set<std::pair<std::int64_t, std::int64_t>> boxes;
    for (const LatticePoint& c : cells) boxes.insert({c.x >> k, c.y >> k});
    return static_cast<std::int64_t>(boxes.size());
}

// Random cells, some of them twice, from a small generator of our own.
Points Scatter(int count, std::int32_t span, std::uint32_t seed) {
    Points points;
    std::uint64_t state = seed;
    const auto next = [&] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<std::int32_t>((state >> 33) % static_cast<std::uint64_t>(span));
    };
    for (int i = 0; i < count; ++i) points.push_back({next(), next()});
    for (int i = 0; i < count / 4; ++i) points.push_back(points[static_cast<std::size_t>(i)]);
    return points;
}

TEST(BoxCounting, GivesTheDimensionOfAFilledSquareAndOfALine) {
    struct Case {
        const char* what;
        Points cells;
        std::int32_t extent;
        double dimension;
    };
    const Case cases[] = {
        {"a filled square of side 64", Square(64), 64, 2.0},
        {"a row of 256 cells", Row(256), 256, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BoxCounting b = CountBoxes(c.cells, c.extent);
        ASSERT_TRUE(b.dimension.has_value());
        EXPECT_NEAR(b.dimension->value, c.dimension, 1e-12);
        EXPECT_NEAR(b.dimension->error, 0.0, 1e-12);
        // N(eps) = (L / eps)^D for every side from 1 to the extent.
        ASSERT_EQ(b.boxes.size(), static_cast<std::size_t>(std::log2(c.extent)) + 1);
        for (std::size_t k = 0; k < b.boxes.size(); ++k)
            EXPECT_NEAR(static_cast<double>(b.boxes[k]),
                        std::pow(c.extent / std::ldexp(1.0, static_cast<int>(k)), c.dimension),
                        1e-9)
                << "side " << (1 << k);
    }
}

// The plot's points run from the largest box to the smallest, x = ln(1/eps), and the fit takes
// the boxes of 2 cells to a quarter of the extent.
TEST(BoxCounting, FitsTheBoxesFromTwoCellsToAQuarterOfTheExtent) {
    struct Case {
        std::int32_t extent;
        std::int32_t largestFitBox;  // 0: fewer than 3 boxes in the range, no fit
        std::size_t fitted;
    };
    const Case cases[] = {
        {31, 0, 2}, {32, 8, 3}, {63, 8, 3}, {64, 16, 4}, {100, 16, 4}, {127, 16, 4}, {128, 32, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extent);
        const BoxCounting b = CountBoxes(Square(c.extent), c.extent);
        EXPECT_EQ(b.largestFitBox, c.largestFitBox);
        EXPECT_EQ(b.dimension.has_value(), c.largestFitBox != 0);
        EXPECT_EQ(b.series.fitCount, c.fitted);
        ASSERT_EQ(b.series.points.size(), b.boxes.size());
        for (std::size_t i = 1; i < b.series.points.size(); ++i)
            EXPECT_NEAR(b.series.points[i].x - b.series.points[i - 1].x, std::log(2.0), 1e-12);
        const auto fitted = b.series.Fitted();
        ASSERT_EQ(fitted.size(), c.fitted);
        EXPECT_NEAR(fitted.back().x, -std::log(2.0), 1e-12);  // boxes of 2 cells
        if (c.largestFitBox)
            EXPECT_NEAR(fitted.front().x, -std::log(double(c.largestFitBox)), 1e-12);
    }
}

// The counts match a plain count of the distinct boxes, on cells close together (counted on a
// bitmap) and on cells spread thin over a wide square (counted by sorting), a cell given twice
// counting once.
TEST(BoxCounting, CountsEachBoxThatHoldsACellOnce) {
    struct Case {
        const char* what;
        Points cells;
        std::int32_t extent;
    };
    const Case cases[] = {
        {"dense", Scatter(3000, 200, 1), 200},
        {"a square off the origin", Square(40, 17, 5), 64},
        {"sparse", Scatter(300, 1 << 28, 2), 1 << 28},
        {"few cells on a wide square", Scatter(100, 4096, 3), 4096},
        {"one cell far out", Points{{0, 0}, {2147483647, 2147483647}}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BoxCounting b = CountBoxes(c.cells, c.extent);
        ASSERT_FALSE(b.boxes.empty());
        for (std::size_t k = 0; k < b.boxes.size(); ++k)
            EXPECT_EQ(b.boxes[k], PlainCount(c.cells, static_cast<int>(k))) << "side " << (1 << k);
    }
    EXPECT_TRUE(CountBoxes(Points{}, 64).boxes.empty());
}

}  // namespace
}  // namespace kelvane
