#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ClusterFixtures.h"
#include "bigdla/SparseLattice.h"
#include "bigdla/WittenSanderGrowth.h"
#include "growth/GrowthRules.h"
#include "measure/BoxCounting.h"
#include "measure/GrowthMeasures.h"
#include "measure/TiledBoxCounting.h"

namespace kelvane {
namespace {

using Points = std::vector<LatticePoint>;
using Rows = std::array<std::uint64_t, 64>;

std::int64_t Tile(std::int64_t v) { return v >= 0 ? v / 64 : -((-v + 63) / 64); }

// Cells anywhere in 32-bit coordinates held as tiles, a map of them: the lattice reaches only
// as far as its memory allows.
class TileMap : public TiledCells {
  public:
    explicit TileMap(const Points& cells) {
        for (const LatticePoint& c : cells) {
            const auto tx = static_cast<std::int32_t>(Tile(c.x));
            const auto ty = static_cast<std::int32_t>(Tile(c.y));
            Rows& rows = tiles_.try_emplace({tx, ty}).first->second;
            rows[static_cast<std::size_t>(c.y - std::int64_t{ty} * 64)] |=
                std::uint64_t{1} << (c.x - std::int64_t{tx} * 64);
        }
        // Listed in an order of their own, not the map's.
        for (const auto& [place, rows] : tiles_) order_.push_back({place.first, place.second});
        std::reverse(order_.begin(), order_.end());
    }
    std::size_t OccupiedTileCount() const override { return order_.size(); }
    TileCoordinates OccupiedTile(std::size_t i) const override { return order_[i]; }
    const std::uint64_t* TileRows(std::int32_t tx, std::int32_t ty) const override {
        const auto found = tiles_.find({tx, ty});
        return found == tiles_.end() ? nullptr : found->second.data();
    }

  private:
    std::map<std::pair<std::int32_t, std::int32_t>, Rows> tiles_;
    std::vector<TileCoordinates> order_;
};

// The cells occupied on the big clusters' lattice, each once, that lattice covering them all.
class FilledLattice {
  public:
    explicit FilledLattice(const Points& cells) : lattice_(Contact::Four) {
        std::int32_t reach = 0;
        for (const LatticePoint& c : cells) reach = std::max({reach, std::abs(c.x), std::abs(c.y)});
        lattice_.Cover(reach + 1);
        for (const LatticePoint& c : cells)
            if (!lattice_.IsOccupied(c.x, c.y)) lattice_.Occupy(c.x, c.y);
    }
    const TiledCells& Cells() const { return lattice_; }

  private:
    SparseLattice lattice_;
};

// What the cells in a list give: moved to the lower corner of their bounding box, the extent its
// longer side.
BoxCounting CountFromCorner(const Points& cells) {
    std::int64_t minX = std::numeric_limits<std::int64_t>::max(), minY = minX;
    std::int64_t maxX = std::numeric_limits<std::int64_t>::min(), maxY = maxX;
    for (const LatticePoint& c : cells) {
        minX = std::min<std::int64_t>(minX, c.x);
        minY = std::min<std::int64_t>(minY, c.y);
        maxX = std::max<std::int64_t>(maxX, c.x);
        maxY = std::max<std::int64_t>(maxY, c.y);
    }
    const std::int64_t extent = std::max(maxX - minX, maxY - minY) + 1;
    if (cells.empty() || extent > std::numeric_limits<std::int32_t>::max()) return {};
    Points moved;
    for (const LatticePoint& c : cells)
        moved.push_back(
            {static_cast<std::int32_t>(c.x - minX), static_cast<std::int32_t>(c.y - minY)});
    return CountBoxes(moved, static_cast<std::int32_t>(extent));
}

void ExpectSameCounting(const BoxCounting& tiled, const BoxCounting& listed) {
    EXPECT_EQ(tiled.extent, listed.extent);
    EXPECT_EQ(tiled.boxes, listed.boxes);
    EXPECT_EQ(tiled.series.points, listed.series.points);
    EXPECT_EQ(tiled.series.fitFirst, listed.series.fitFirst);
    EXPECT_EQ(tiled.series.fitCount, listed.series.fitCount);
    ASSERT_EQ(tiled.series.fit.has_value(), listed.series.fit.has_value());
    if (listed.series.fit) {
        EXPECT_EQ(tiled.series.fit->slope, listed.series.fit->slope);
        EXPECT_EQ(tiled.series.fit->intercept, listed.series.fit->intercept);
        EXPECT_EQ(tiled.series.fit->slopeError, listed.series.fit->slopeError);
        EXPECT_EQ(tiled.series.fit->points, listed.series.fit->points);
    }
    EXPECT_EQ(tiled.largestFitBox, listed.largestFitBox);
    ASSERT_EQ(tiled.dimension.has_value(), listed.dimension.has_value());
    if (listed.dimension) {
        EXPECT_EQ(tiled.dimension->value, listed.dimension->value);
        EXPECT_EQ(tiled.dimension->error, listed.dimension->error);
    }
}

Points FilledSquare(std::int32_t x0, std::int32_t y0, std::int32_t side) {
    Points cells;
    for (std::int32_t y = y0; y < y0 + side; ++y)
        for (std::int32_t x = x0; x < x0 + side; ++x) cells.push_back({x, y});
    return cells;
}

// A row of cells from (x0, y) and a column from its far end: extents of the row's length.
Points Corner(std::int32_t x0, std::int32_t y, std::int32_t length) {
    Points cells;
    for (std::int32_t i = 0; i < length; ++i) cells.push_back({x0 + i, y});
    for (std::int32_t j = 1; j < length / 3; ++j) cells.push_back({x0 + length - 1, y - j});
    return cells;
}

// Cells scattered over a square, some twice, from a small generator of our own.
Points Scatter(int count, std::int32_t x0, std::int32_t y0, std::int32_t span, std::uint32_t seed) {
    Points cells;
    std::uint64_t state = seed;
    const auto next = [&] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<std::int32_t>((state >> 33) % static_cast<std::uint64_t>(span));
    };
    for (int i = 0; i < count; ++i) cells.push_back({x0 + next(), y0 + next()});
    for (int i = 0; i < count / 5; ++i) cells.push_back(cells[static_cast<std::size_t>(i)]);
    return cells;
}

Points Joined(std::initializer_list<Points> parts) {
    Points cells;
    for (const Points& part : parts) cells.insert(cells.end(), part.begin(), part.end());
    return cells;
}

struct Fixture {
    std::string what;
    Points cells;
};

// Where a fault of the tiles' counting would hide: the tiles' borders, negative coordinates,
// grids that start anywhere within a tile, extents round the powers of two (where one more
// box side is counted), boxes of 64 and larger, a single cell, an arm across many tiles.
std::vector<Fixture> Fixtures() {
    std::vector<Fixture> fixtures = {
        {"a single cell at the seed", {{0, 0}}},
        {"a single cell at -1, -1", {{-1, -1}}},
        {"a single cell on a tile's last row and column", {{-65, 127}}},
        {"the cells either side of tile borders",
         {{63, 0},
          {64, 0},
          {0, 63},
          {0, 64},
          {-1, -1},
          {-64, -64},
          {-65, -65},
          {127, 127},
          {128, 128},
          {-64, 63},
          {63, -64}}},
        {"a filled tile", FilledSquare(0, 0, 64)},
        {"a filled square straddling four tiles", FilledSquare(-37, -11, 64)},
        {"a filled square at negative coordinates", FilledSquare(-200, -157, 93)},
        {"a thin arm across a hundred tiles", Joined({Corner(-3217, 5, 6400), {{0, 0}}})},
        {"a diagonal arm",
         [] {
             Points cells;
             for (std::int32_t i = -1500; i < 1500; ++i) cells.push_back({i, -i / 2 + 7});
             return cells;
         }()},
        {"scattered thinly over a wide square", Scatter(2000, -4000, -3500, 7900, 1)},
        {"scattered densely", Scatter(5000, -70, 30, 150, 2)},
    };
    for (const std::int32_t length :
         {2, 31, 32, 33, 63, 64, 65, 127, 128, 129, 255, 256, 257, 4095, 4096, 4097})
        fixtures.push_back({"an extent of " + std::to_string(length), Corner(-41, 19, length)});
    return fixtures;
}

TEST(TiledBoxCounting, CountsAsTheCellsInAListDoOnTheLatticeAndOnAnyTiles) {
    for (const Fixture& f : Fixtures()) {
        SCOPED_TRACE(f.what);
        const BoxCounting listed = CountFromCorner(f.cells);
        ASSERT_FALSE(listed.boxes.empty());
        {
            SCOPED_TRACE("the lattice");
            ExpectSameCounting(CountTiledBoxes(FilledLattice(f.cells).Cells()), listed);
        }
        {
            SCOPED_TRACE("a map of tiles");
            ExpectSameCounting(CountTiledBoxes(TileMap(f.cells)), listed);
        }
    }
}

// The grid's corner at every place within a tile: the rows of its boxes of 64 are shifted
// together from four tiles by every amount.
TEST(TiledBoxCounting, CountsFromACornerAtEveryOffsetWithinATile) {
    // Cells round the grid's first boxes of 64 and beyond, on and next to the boxes' borders.
    const Points shape = {{0, 0},     {63, 0},  {64, 1},  {0, 63},   {1, 64},
                          {65, 65},   {130, 3}, {5, 130}, {127, 62}, {62, 127},
                          {200, 200}, {40, 41}, {41, 40}, {128, 128}};
    for (std::int32_t oy = 0; oy < 64; ++oy)
        for (std::int32_t ox = 0; ox < 64; ++ox) {
            Points cells;
            for (const LatticePoint& c : shape) cells.push_back({c.x - 192 + ox, c.y - 128 + oy});
            const BoxCounting tiled = CountTiledBoxes(FilledLattice(cells).Cells());
            const BoxCounting listed = CountFromCorner(cells);
            ASSERT_EQ(tiled.boxes, listed.boxes) << "offset " << ox << ", " << oy;
            ASSERT_EQ(tiled.extent, listed.extent) << "offset " << ox << ", " << oy;
        }
}

// Far out, where the grid's places and the tiles' need more than 32 bits on the way: the widest
// extent a 32-bit number holds is counted, one cell wider is not.
TEST(TiledBoxCounting, CountsUpToTheWidestExtentAndNoneBeyond) {
    constexpr std::int32_t Low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t High = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* what;
        Points cells;
        bool counted;
    };
    const Case cases[] = {
        {"from the lowest corner, 2^31 - 1 across",
         Joined({Scatter(300, Low, Low, 1 << 20, 3), {{Low, Low}, {Low + High - 1, Low + 5}}}),
         true},
        {"up to the highest corner, 2^31 - 1 across",
         Joined({Scatter(300, High - (1 << 20), High - (1 << 20), 1 << 20, 4),
                 {{High, High}, {1, High - 7}}}),
         true},
        {"2^31 across", {{Low, 0}, {-1, 0}}, false},
        {"the whole 32-bit square", {{Low, Low}, {High, High}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BoxCounting tiled = CountTiledBoxes(TileMap(c.cells));
        ExpectSameCounting(tiled, CountFromCorner(c.cells));
        EXPECT_EQ(tiled.boxes.empty(), !c.counted);
    }
    const BoxCounting none = CountTiledBoxes(TileMap(Points{}));
    EXPECT_TRUE(none.boxes.empty());
    EXPECT_EQ(none.extent, 0);
}

GrowthRules WittenSanderRules(Contact contact, const char* stick) {
    GrowthRules rules;
    rules.model = ModelKind::WittenSander;
    rules.contact = contact;
    EXPECT_FALSE(SetGrowthOption(rules, "stick", stick));
    return rules;
}

// A grown cluster measures the same from its lattice's tiles as from its particles, the seed
// among the cells, and so does the demonstration's cluster put on that lattice.
TEST(TiledBoxCounting, MeasuresGrownClustersAsFromTheirParticles) {
    struct Case {
        const char* what;
        Contact contact;
        const char* stick;
        std::uint32_t seed;
        std::int64_t particles;
    };
    const Case cases[] = {
        {"four neighbours", Contact::Four, "1", 1, 4000},
        {"four neighbours, another seed", Contact::Four, "1", 7, 3000},
        {"eight neighbours", Contact::Eight, "1", 2, 3000},
        {"sticking at a tenth", Contact::Four, "0.1", 3, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GrowthRules rules = WittenSanderRules(c.contact, c.stick);
        WittenSanderGrowth growth(rules, c.seed);
        ASSERT_TRUE(growth.Grow(c.particles, std::int64_t{1} << 62));
        const GrowthMeasures tiled = MeasureGrowth(rules, growth.Particles(), growth.Cells());
        const GrowthMeasures listed = MeasureGrowth(rules, growth.Particles(), 0);
        ASSERT_TRUE(listed.boxes.dimension.has_value());
        ExpectSameCounting(tiled.boxes, listed.boxes);
        EXPECT_EQ(tiled.cluster.fractalDimension, listed.cluster.fractalDimension);
        EXPECT_EQ(tiled.cluster.radiusOfGyration, listed.cluster.radiusOfGyration);
    }
    for (const std::uint32_t seed : {1u, 4u}) {
        SCOPED_TRACE(seed);
        Points cells = testing::Grown(seed, "3000");
        const BoxCounting listed = MeasureGrowth(GrowthRules{}, cells, 200).boxes;
        cells.push_back({0, 0});  // the seed
        ExpectSameCounting(CountTiledBoxes(FilledLattice(cells).Cells()), listed);
    }
}

}  // namespace
}  // namespace kelvane
