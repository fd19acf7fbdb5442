#include <gtest/gtest.h>

#include <vector>

#include "measure/DepositMeasure.h"

namespace kelvane {
namespace {

using Points = std::vector<LatticePoint>;

// The fixtures' lattice: half-size 10, so x runs from -10 to 10 and the floor is the row y = 10.
constexpr std::int32_t Edge = 10;

// The particle at column x, `height` rows above the floor.
LatticePoint At(std::int32_t x, std::int32_t height) { return {x, Edge - height}; }

// A column of particles at x from height 1 to `top`.
Points Column(std::int32_t x, std::int32_t top) {
    Points points;
    for (std::int32_t h = 1; h <= top; ++h) points.push_back(At(x, h));
    return points;
}

Points Joined(std::initializer_list<Points> parts) {
    Points all;
    for (const Points& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// What a fixture measures: highest and mean height, trees, trees reaching the top tenth and its
// lowest height.
struct Expected {
    std::int32_t highest;
    double mean;
    std::int64_t trees;
    std::int64_t reaching;
    std::int32_t topTenth;
};

TEST(DepositMeasure, MeasuresHeightsAndTreesOfSmallDeposits) {
    constexpr Contact Four = Contact::Four, Eight = Contact::Eight;
    struct Case {
        const char* what;
        Points points;
        Contact contact;
        Expected expected;
    };
    const Case cases[] = {
        {"one column of 3", Column(0, 3), Four, {3, 2.0, 1, 1, 3}},
        {"two columns apart, the short one below the top tenth",
         Joined({Column(0, 5), Column(3, 2)}),
         Four,
         {5, 18.0 / 7, 2, 1, 5}},
        {"two columns side by side",
         Joined({Column(0, 5), Column(1, 2)}),
         Four,
         {5, 18.0 / 7, 1, 1, 5}},
        // The floor is occupied under every column but joins none of them.
        {"neighbours only through the floor", {At(0, 1), At(2, 1)}, Four, {1, 1.0, 2, 2, 1}},
        {"a particle on the floor's row between two trees",
         {At(0, 1), At(1, 0), At(2, 1)},
         Eight,
         {1, 2.0 / 3, 2, 2, 1}},
        // The sides are periodic: x = 10 and x = -10 are neighbours, x = 9 and x = -10 are not.
        {"across the side", {At(10, 1), At(-10, 1)}, Four, {1, 1.0, 1, 1, 1}},
        {"one column short of the side", {At(9, 1), At(-10, 1)}, Four, {1, 1.0, 2, 2, 1}},
        {"diagonally across the side, 4-contact", {At(10, 1), At(-10, 2)}, Four, {2, 1.5, 2, 1, 2}},
        {"diagonally across the side, 8-contact",
         {At(10, 1), At(-10, 2)},
         Eight,
         {2, 1.5, 1, 1, 2}},
        {"diagonally back across the side, 8-contact",
         {At(-10, 1), At(10, 2)},
         Eight,
         {2, 1.5, 1, 1, 2}},
        // Diagonal neighbours touch with 8-contact only, leaning either way.
        {"leaning right, 4-contact", {At(0, 1), At(1, 2), At(2, 3)}, Four, {3, 2.0, 3, 1, 3}},
        {"leaning right, 8-contact", {At(0, 1), At(1, 2), At(2, 3)}, Eight, {3, 2.0, 1, 1, 3}},
        {"leaning left, 4-contact", {At(0, 1), At(-1, 2), At(-2, 3)}, Four, {3, 2.0, 3, 1, 3}},
        {"leaning left, 8-contact", {At(0, 1), At(-1, 2), At(-2, 3)}, Eight, {3, 2.0, 1, 1, 3}},
        // Stuck on an occupied cell: counted again for the heights, once for the trees.
        {"a particle stuck twice", {At(0, 1), At(4, 3), At(4, 3)}, Four, {3, 7.0 / 3, 2, 1, 3}},
        {"a particle stuck twice on a column",
         {At(0, 1), At(0, 2), At(0, 2)},
         Four,
         {2, 5.0 / 3, 1, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DepositMeasure m = MeasureDeposit(c.points, Edge, c.contact);
        EXPECT_EQ(m.particles, static_cast<std::int64_t>(c.points.size()));
        EXPECT_EQ(m.highestHeight, c.expected.highest);
        EXPECT_DOUBLE_EQ(m.meanHeight, c.expected.mean);
        EXPECT_EQ(m.trees, c.expected.trees);
        EXPECT_EQ(m.treesReachingTop, c.expected.reaching);
        EXPECT_EQ(m.topTenthHeight, c.expected.topTenth);
    }
}

// A tree reaches the top tenth when its highest particle's height h has 10 h >= 9 H: at H = 10
// height 9 does and 8 does not; at H = 15 (9 H / 10 = 13.5) 14 does and 13 does not.
TEST(DepositMeasure, CountsTheTreesReachingTheTopTenthExactlyAtItsLowerEdge) {
    struct Case {
        std::int32_t highest;
        std::int32_t justIn;
        std::int32_t topTenth;
    };
    for (const Case& c : {Case{10, 9, 9}, Case{15, 14, 14}, Case{19, 18, 18}, Case{20, 18, 18},
                          Case{1, 1, 1}, Case{2, 2, 2}}) {
        SCOPED_TRACE(c.highest);
        const Points points = Joined({Column(-6, c.highest), Column(-3, c.justIn),
                                      Column(0, c.justIn - 1), Column(3, c.justIn - 1)});
        const DepositMeasure m = MeasureDeposit(points, Edge, Contact::Eight);
        EXPECT_EQ(m.highestHeight, c.highest);
        EXPECT_EQ(m.topTenthHeight, c.topTenth);
        EXPECT_EQ(m.trees, c.justIn > 1 ? 4 : 2);  // a column of height 0 is none
        EXPECT_EQ(m.treesReachingTop, 2);
    }
}

TEST(DepositMeasure, GivesZerosWithoutAParticle) {
    const DepositMeasure m = MeasureDeposit(Points{}, Edge, Contact::Four);
    EXPECT_EQ(m.particles, 0);
    EXPECT_EQ(m.highestHeight, 0);
    EXPECT_EQ(m.meanHeight, 0.0);
    EXPECT_EQ(m.trees, 0);
    EXPECT_EQ(m.treesReachingTop, 0);
}

// A row across the whole width is one tree by either contact. A zigzag across it, heights 1 and
// 2 by turns, holds together by its diagonals with 8-contact; with 4-contact it falls apart but
// for its two ends, x = -10 and x = 10, both at height 1 and side by side across the side.
TEST(DepositMeasure, JoinsARowAcrossTheWholeWidth) {
    Points row, zigzag;
    for (std::int32_t x = -Edge; x <= Edge; ++x) {
        row.push_back(At(x, 1));
        zigzag.push_back(At(x, 1 + (x + Edge) % 2));
    }
    EXPECT_EQ(MeasureDeposit(row, Edge, Contact::Four).trees, 1);
    EXPECT_EQ(MeasureDeposit(row, Edge, Contact::Eight).trees, 1);
    EXPECT_EQ(MeasureDeposit(zigzag, Edge, Contact::Eight).trees, 1);
    EXPECT_EQ(MeasureDeposit(zigzag, Edge, Contact::Four).trees, 21 - 1);
}

}  // namespace
}  // namespace kelvane
