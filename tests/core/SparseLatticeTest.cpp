#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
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
