#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bigdla/SparseLattice.h"
#include "bigdla/WideRandom.h"

namespace kelvane {
namespace {

using Cell = std::pair<std::int32_t, std::int32_t>;

// The largest half-size whose square about (x, y) holds no occupied cell, by looking at every
// occupied cell; -1 on an occupied cell, `cap` when none is within it.
std::int32_t BruteFreeHalfSize(const std::vector<Cell>& occupied, std::int32_t x, std::int32_t y,
                               std::int32_t cap) {
    std::int32_t nearest = cap + 1;
    for (const auto& [ox, oy] : occupied)
        nearest = std::min(nearest, std::max(std::abs(ox - x), std::abs(oy - y)));
    return nearest - 1;
}

struct Pattern {
    const char* name;
    std::int32_t cx, cy;  // the centre of the occupied patch
    std::int32_t spread;  // cells are drawn within this of the centre
    int cells;
    bool onBorders;  // cells on and next to the tiles' and blocks' borders
};

// Patches across tile and block borders, at negative coordinates and far out, sparse enough to
// leave squares of every size free between their cells.
const Pattern Patterns[] = {
    {"round the origin", 0, 0, 40, 30, false},
    {"a tile corner at negative coordinates", -64, -64, 20, 25, true},
    {"far from the origin", 1900, -2100, 150, 40, true},
    {"a lone cell far out", -2500, 2300, 0, 1, false},
    {"dense and sparse", 500, 700, 300, 400, true},
};

class SparseLatticePatterns : public ::testing::TestWithParam<Pattern> {};

TEST_P(SparseLatticePatterns, FreeSquaresAgreeWithEveryCell) {
    const Pattern& pattern = GetParam();
    WideRandom random(17);
    SparseLattice lattice(Contact::Four);
    lattice.Cover(3000);
    std::vector<Cell> occupied;
    std::set<Cell> seen;
    const auto draw = [&](std::int32_t spread) {
        return spread == 0
                   ? 0
                   : static_cast<std::int32_t>(WideRandom::Below(random.Next(), 2 * spread + 1)) -
                         spread;
    };
    for (int i = 0; i < pattern.cells; ++i) {
        std::int32_t x = pattern.cx + draw(pattern.spread);
        std::int32_t y = pattern.cy + draw(pattern.spread);
        if (pattern.onBorders && i % 2 == 0) {
            // Snap to a block's border, and to one side of it or the other.
            x = (x & ~7) + draw(1);
            y = (y & ~7) + draw(1);
        }
        if (!seen.insert({x, y}).second) continue;
        occupied.push_back({x, y});
        lattice.Occupy(x, y);
        // The distances spread again when the covered square doubles half-way through.
        if (i == pattern.cells / 2) lattice.Cover(lattice.Reach() + 1);
    }
    constexpr std::int32_t Cap = 400;
    std::vector<Cell> queries;
    for (int i = 0; i < 3000; ++i)
        queries.push_back(
            {pattern.cx + draw(pattern.spread + 200), pattern.cy + draw(pattern.spread + 200)});
    for (const auto& [x, y] : occupied)
        for (std::int32_t d = -9; d <= 9; d += 3) queries.push_back({x + d, y - d / 3});
    for (const auto& [x, y] : queries) {
        const std::int32_t truth = BruteFreeHalfSize(occupied, x, y, Cap);
        const std::int32_t k = lattice.FreeHalfSize(x, y);
        SCOPED_TRACE(testing::Message() << pattern.name << " at (" << x << ", " << y << ")");
        if (truth < SparseLattice::SmallSquares) {
            ASSERT_EQ(k, truth);
        } else {
            ASSERT_LE(k, truth);
            ASSERT_GE(k, SparseLattice::SmallSquares);
            // The summaries lose at most three tiles' worth against the truth.
            if (truth < Cap) {
                ASSERT_GE(k, truth - 3 * SparseLattice::TileCells);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Patterns, SparseLatticePatterns, ::testing::ValuesIn(Patterns),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// Arms of random lattice walks out from the origin in six directions, with rims of tiles that
// face open ground and fjords between them, and a few cells far out alone.
std::vector<Cell> ArmCells(std::uint64_t seed) {
    WideRandom random(seed);
    std::set<Cell> cells;
    const Cell directions[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, -1}};
    for (const auto& [dx, dy] : directions) {
        Cell at{0, 0};
        for (int step = 0; step < 800; ++step) {
            // Half the steps out along the arm, a quarter to either side.
            const auto turn = WideRandom::Below(random.Next(), 4);
            const std::int32_t side = turn == 2 ? 1 : turn == 3 ? -1 : 0;
            at.first += turn < 2 ? dx : -dy * side;
            at.second += turn < 2 ? dy : dx * side;
            cells.insert(at);
        }
    }
    for (const Cell& far : {Cell{900, -40}, Cell{-700, 820}, Cell{63, -960}}) cells.insert(far);
    return {cells.begin(), cells.end()};
}

// The summaries are the least distances to the occupied cells, whatever order the cells came
// in and whether the covered square grew between them; a spreading that stopped short leaves
// distances that depend on the order, most of all far out from a rim, where a new tile brings
// nearer a wedge of tiles out to the distances' cap.
TEST(SparseLattice, FreeSquaresDoNotDependOnTheOrderOfTheCells) {
    const std::vector<Cell> cells = ArmCells(5);
    std::vector<Cell> shuffled = cells;
    WideRandom random(9);
    for (std::size_t i = shuffled.size() - 1; i > 0; --i)
        std::swap(shuffled[i], shuffled[WideRandom::Below(random.Next(), i + 1)]);
    struct Order {
        const char* name;
        const std::vector<Cell>* cells;
        bool reversed, growsHalfWay;
    };
    const Order orders[] = {{"reversed", &cells, true, false},
                            {"shuffled", &shuffled, false, false},
                            {"shuffled, the square grown half-way", &shuffled, false, true}};
    const auto build = [](const Order& order) {
        auto lattice = std::make_unique<SparseLattice>(Contact::Four);
        lattice->Cover(order.growsHalfWay ? 1000 : 3000);
        const std::size_t n = order.cells->size();
        for (std::size_t i = 0; i < n; ++i) {
            const Cell& c = (*order.cells)[order.reversed ? n - 1 - i : i];
            lattice->Occupy(c.first, c.second);
            if (order.growsHalfWay && i == n / 2) lattice->Cover(lattice->Reach() + 1);
        }
        return lattice;
    };
    SparseLattice forward(Contact::Four);
    forward.Cover(3000);
    for (const Cell& c : cells) forward.Occupy(c.first, c.second);
    for (const Order& order : orders) {
        const auto lattice = build(order);
        SCOPED_TRACE(order.name);
        ASSERT_EQ(lattice->Reach(), forward.Reach());
        for (std::int32_t y = -1900; y <= 1900; y += 11)
            for (std::int32_t x = -1900; x <= 1900; x += 13)
                ASSERT_EQ(lattice->FreeHalfSize(x, y), forward.FreeHalfSize(x, y))
                    << "at (" << x << ", " << y << ")";
    }
}

TEST(SparseLattice, AnEmptyLatticeIsFreeEverywhere) {
    SparseLattice lattice(Contact::Eight);
    const std::int32_t inner = lattice.Reach() - 2 * SparseLattice::TileCells - 1;
    for (const Cell& c : {Cell{0, 0}, Cell{-inner, inner}, Cell{inner, -inner}, Cell{63, 64}}) {
        EXPECT_FALSE(lattice.IsOccupied(c.first, c.second));
        EXPECT_FALSE(lattice.HasContact(c.first, c.second));
        EXPECT_GE(lattice.FreeHalfSize(c.first, c.second), 200 * SparseLattice::TileCells);
    }
    EXPECT_EQ(lattice.Tiles(), 0);
}

struct ContactCase {
    Contact contact;
    std::vector<Cell> neighbours;
};

TEST(SparseLattice, ContactsAreTheNeighboursOfTheRule) {
    const std::vector<Cell> four = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    std::vector<Cell> eight = four;
    eight.insert(eight.end(), {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}});
    for (const ContactCase& c :
         {ContactCase{Contact::Four, four}, ContactCase{Contact::Eight, eight}}) {
        // Cells on a tile's corner, so that the neighbours fall in four tiles.
        for (const Cell& at : {Cell{0, 0}, Cell{-64, 63}, Cell{127, -1}}) {
            SparseLattice lattice(c.contact);
            lattice.Occupy(at.first, at.second);
            for (std::int32_t dy = -2; dy <= 2; ++dy)
                for (std::int32_t dx = -2; dx <= 2; ++dx) {
                    const bool neighbour = std::find(c.neighbours.begin(), c.neighbours.end(),
                                                     Cell{dx, dy}) != c.neighbours.end();
                    const std::int32_t x = at.first + dx, y = at.second + dy;
                    EXPECT_EQ(lattice.HasContact(x, y), neighbour) << dx << " " << dy;
                    EXPECT_EQ(lattice.IsOccupied(x, y), dx == 0 && dy == 0) << dx << " " << dy;
                }
        }
    }
}

}  // namespace
}  // namespace kelvane
