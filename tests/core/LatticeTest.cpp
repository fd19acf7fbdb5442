#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#endif

#include "runs/DlaRun.h"
#include "Exception.h"
#include "growth/Lattice.h"
#include "ScriptedHost.h"

namespace kelvane {
namespace {

struct Point {
    std::int32_t x, y;
};

std::uint32_t CellAt(const Lattice& lattice, std::int32_t x, std::int32_t y) {
    return lattice.Cells()[lattice.Index(x, y)];
}

// The marks of every held cell, as the points they belong to.
std::vector<Point> MarkedPoints(const Lattice& lattice, std::uint32_t mark) {
    std::vector<Point> marked;
    const std::int32_t a = lattice.HeldHalfSize();
    for (std::int32_t x = -a; x <= a; ++x)
        for (std::int32_t y = -a; y <= a; ++y)
            if (CellAt(lattice, x, y) & mark) marked.push_back({x, y});
    return marked;
}

bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }

TEST(Lattice, NeedsFourBytesACellCountedIn64Bits) {
    EXPECT_EQ(Lattice::BytesNeeded(200), 643'204u);
    EXPECT_EQ(Lattice::BytesNeeded(40'000), 4ull * 80'001 * 80'001);
    EXPECT_EQ(Lattice::BytesNeeded(INT32_MAX), 0u);  // beyond 64 bits
    // The blocks grown through: half-sizes of at most E / 4, each at most half the next, the
    // first 32.
    std::uint64_t blocks = 0;
    for (const std::int32_t halfSize : {2500, 1250, 625, 312, 156, 78, 39})
        blocks += Lattice::BytesNeeded(halfSize);
    EXPECT_EQ(Lattice::GrowthBytes(10'000), Lattice::BytesNeeded(10'000) + blocks);
    EXPECT_EQ(Lattice::GrowthBytes(127), Lattice::BytesNeeded(127));  // the first block is whole
    EXPECT_EQ(Lattice::GrowthBytes(128), Lattice::BytesNeeded(128) + Lattice::BytesNeeded(32));
    EXPECT_EQ(Lattice::GrowthBytes(INT32_MAX), 0u);
}

#ifdef __EMSCRIPTEN__
// The browser's module may grow to 2 GB and keeps every block the lattice grows through: edge
// 11400's full block (2.08 GB) alone would fit, but with the blocks before it (0.17 GB) it could
// not, so it is refused up front. Edge 10000 (1.6 GB and 0.13 GB) is taken, holding one small
// block.
TEST(Lattice, InTheBrowserRefusesALatticeWhoseGrowthCannotFit) {
    ASSERT_EQ(emscripten_get_heap_max(), std::size_t{2} << 30);
    try {
        Lattice lattice(11400);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Out of memory");
    }
    const Lattice taken(10000);
    EXPECT_EQ(taken.HeldHalfSize(), 32);
}
#endif

// The half-size held for each kill radius the run reaches, on lattices of several edges: it
// covers the kill radius with a ring to spare, at least doubles when it grows, jumps to the
// whole lattice past a quarter of it, and the walls stand only once the kill radius reaches the
// edge.
TEST(Lattice, HoldsTheKillSquareWithARingToSpare) {
    struct Case {
        std::int32_t edge;
        std::vector<std::int32_t> killRadii;
        std::vector<std::int32_t> held;  // after each
        std::vector<bool> walls;
    };
    const Case cases[] = {
        {2, {0, 1, 2, 15}, {2, 2, 2, 2}, {false, false, true, true}},
        {200,
         {15, 31, 32, 50, 199, 200},
         {32, 32, 200, 200, 200, 200},
         {false, false, false, false, false, true}},
        {1000,
         {15, 32, 60, 64, 127, 128, 999},
         {32, 64, 64, 128, 128, 1000, 1000},
         {false, false, false, false, false, false, false}},
        {1000, {3000}, {1000}, {true}},
        // A kill radius past twice the block: the block takes the kill radius and its ring.
        {4000, {15, 40, 200, 900}, {32, 64, 201, 901}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        Lattice lattice(c.edge);
        for (std::size_t i = 0; i < c.killRadii.size(); ++i) {
            SCOPED_TRACE(c.killRadii[i]);
            lattice.Cover(c.killRadii[i]);
            EXPECT_EQ(lattice.HeldHalfSize(), c.held[i]);
            EXPECT_EQ(lattice.HeldBytes(), Lattice::BytesNeeded(c.held[i]));
            EXPECT_EQ(lattice.Stride(), 2 * c.held[i] + 1);
            EXPECT_EQ(lattice.WallsRaised(), c.walls[i]);
        }
    }
}

// Growing keeps every mark at its point, and leaves the cells new to the block clear.
TEST(Lattice, GrowingKeepsTheMarksWhereTheyWere) {
    Lattice lattice(2000);
    const Point occupied[] = {{0, 0}, {31, 0}, {-31, 31}, {5, -31}, {-31, -31}};
    for (const Point& p : occupied) lattice.Occupy(p.x, p.y);
    const std::vector<Point> before = MarkedPoints(lattice, Lattice::NextToCluster);
    ASSERT_EQ(before.size(), 4 * std::size(occupied));
    for (const std::int32_t killRadius : {40, 200, 600}) {
        SCOPED_TRACE(killRadius);
        lattice.Cover(killRadius);
        EXPECT_GT(lattice.HeldHalfSize(), killRadius);
        EXPECT_EQ(MarkedPoints(lattice, Lattice::NextToCluster), before);
        EXPECT_TRUE(MarkedPoints(lattice, Lattice::Wall).empty());
        for (const Point& p : occupied) EXPECT_EQ(lattice.X(lattice.Index(p.x, p.y)), p.x);
        for (const Point& p : occupied) EXPECT_EQ(lattice.Y(lattice.Index(p.x, p.y)), p.y);
    }
}

// Once the walls are raised, the outermost ring holds them, and the marks beside them stay.
TEST(Lattice, RaisesTheWallsOnTheOutermostRingOnly) {
    Lattice lattice(300);
    lattice.Cover(299);
    ASSERT_FALSE(lattice.WallsRaised());
    lattice.Occupy(298, 0);  // marks (299, 0) on the last inner ring, (298, ±1) and (297, 0)
    lattice.Cover(300);
    ASSERT_EQ(lattice.HeldHalfSize(), 300);
    const std::vector<Point> walls = MarkedPoints(lattice, Lattice::Wall);
    EXPECT_EQ(walls.size(), 4u * 600);
    for (const Point& p : walls) EXPECT_TRUE(std::abs(p.x) == 300 || std::abs(p.y) == 300);
    EXPECT_EQ(MarkedPoints(lattice, Lattice::NextToCluster),
              (std::vector<Point>{{297, 0}, {298, -1}, {298, 1}, {299, 0}}));
}

// A small cluster on a huge edge holds little more than its kill square needs: a fraction of a
// megabyte where the whole lattice would take 144 MB, which the browser's module would keep.
TEST(Lattice, ASmallClusterOnAHugeEdgeHoldsLittle) {
    testing::ScriptedHost host;
    host.fields[Field::EdgeCells] = "3000";
    host.fields[Field::ParticleCount] = "50";
    host.fields[Field::Speed] = "1000";
    PlotVariables vars;
    DlaRun run(host, vars);
    std::int32_t farthest = 0;
    run.OnParticleDrawn([&](std::int32_t x, std::int32_t y) {
        farthest = std::max({farthest, std::abs(x), std::abs(y)});
    });
    const DlaStats stats = run.Run();
    EXPECT_EQ(stats.Attached, 50);
    // The kill square of the cluster's reach, and the ring beyond it, at most doubled.
    const std::int32_t killRadius = 3 * (farthest + 5);
    EXPECT_GT(stats.LatticeBytes, Lattice::BytesNeeded(killRadius));
    EXPECT_LE(stats.LatticeBytes, Lattice::BytesNeeded(2 * killRadius + 2));
    EXPECT_LT(stats.LatticeBytes, 1u << 20);
}

}  // namespace
}  // namespace kelvane
