#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "growth/DlaWalk.h"
#include "growth/Lattice.h"
#include "growth/RandomSource.h"

namespace kelvane {
namespace {

struct Point {
    std::int32_t x, y;
};

// A generator whose next step goes in `direction` (0 x - 1, 1 y + 1, 2 x + 1, 3 y - 1).
RandomSource Drawing(std::int32_t direction) {
    std::uint32_t state = 0;
    while (RandomSource::Quarter(RandomSource::Advance(state)) != direction) ++state;
    RandomSource random;
    random.SetState(state);
    return random;
}

// Where the kill square reaches past the lattice, a step off the inner part is clamped back.
// The walk reads a whole cell at a time and turns back at walls instead; these are the steps
// where that could part from the clamp: on the lattice of edge 2, whose inner part is -1..1.
TEST(DlaWalk, AStepAgainstTheEdgeIsClampedAndTestedWhereItLands) {
    struct Case {
        const char* what;
        std::vector<Point> occupied;
        Walker walker;
        std::int32_t direction;
        WalkEnd end;
        std::int32_t x, y;
    };
    const Case cases[] = {
        // Its launch cell was never tested: the clamp leaves it there and it sticks.
        {"a first step off, next to the cluster", {{0, 0}}, {1, 0, 0}, 2, WalkEnd::Stuck, 1, 0},
        {"a first step off, away from it", {{-1, -1}}, {1, 0, 0}, 2, WalkEnd::LimitReached, 1, 0},
        // A walker that has stepped stands on a tested cell and walks on.
        {"a later step off", {{-1, -1}}, {1, 0, 5}, 2, WalkEnd::LimitReached, 1, 0},
        {"a later step in", {{-1, 0}}, {1, 0, 5}, 0, WalkEnd::Stuck, 0, 0},
        // Launched outside the lattice, it comes in clamped on both axes.
        {"a first step from outside", {{0, 1}}, {3, 1, 0}, 1, WalkEnd::Stuck, 1, 1},
        {"a first step along the outside", {{1, -1}}, {-2, 5, 0}, 0, WalkEnd::LimitReached, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lattice lattice(2);
        lattice.Cover(100);
        for (const Point& p : c.occupied) lattice.Occupy(p.x, p.y);
        RandomSource random = Drawing(c.direction);
        const std::uint32_t expectedState = RandomSource::Advance(random.State());
        Walker walker = c.walker;
        EXPECT_EQ(Walk(walker, 1, 100, lattice, random), c.end);
        EXPECT_EQ(walker.x, c.x);
        EXPECT_EQ(walker.y, c.y);
        EXPECT_EQ(walker.steps, c.walker.steps + 1);
        EXPECT_EQ(random.State(), expectedState);
    }
}

// A walk given no steps (its budget spent at the launch) leaves the walker and the generator as
// they were, whichever rules the kill radius picks: on the lattice of edge 2, a walker launched
// outside it, on its outermost ring and inside, before its first step and after.
TEST(DlaWalk, AWalkOfNoStepsLeavesTheWalkerWhereItIs) {
    const Walker walkers[] = {{3, 1, 0}, {-7, 7, 0}, {0, 9, 0}, {2, -1, 0}, {1, 0, 0}, {1, 0, 5}};
    for (const std::int32_t killRadius : {1, 100}) {
        for (const Walker& start : walkers) {
            SCOPED_TRACE(testing::Message()
                         << "kill radius " << killRadius << ", walker at " << start.x << ' '
                         << start.y << ", " << start.steps << " steps");
            Lattice lattice(2);
            lattice.Cover(killRadius);
            lattice.Occupy(0, 0);
            RandomSource random = Drawing(2);
            const std::uint32_t state = random.State();
            for (const std::int32_t limit : {0, -1}) {
                Walker walker = start;
                EXPECT_EQ(Walk(walker, limit, killRadius, lattice, random), WalkEnd::LimitReached);
                EXPECT_EQ(walker.x, start.x);
                EXPECT_EQ(walker.y, start.y);
                EXPECT_EQ(walker.steps, start.steps);
                EXPECT_EQ(random.State(), state);
            }
        }
    }
}

}  // namespace
}  // namespace kelvane
