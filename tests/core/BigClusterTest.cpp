// The ensemble's Witten-Sander cluster of one seed, as kelvane-render dla --seeds and the page's
// many seeds grow it: the stop test is asked before each slice of work and only then, so that a
// cluster finished in its last slice is kept whatever the test would say next, and the size of
// the slices changes nothing in the row.
#include <gtest/gtest.h>

#include <algorithm>

#include "BigCluster.h"

namespace kelvane::render {
namespace {

constexpr std::int64_t Particles = 300;
constexpr std::uint32_t Seed = 5;
constexpr std::int64_t SmallSlice = 64;

GrowthRules Rules() {
    GrowthRules rules;
    rules.model = ModelKind::WittenSander;
    return rules;
}

bool SameRow(const ClusterRow& a, const ClusterRow& b) {
    return a.seed == b.seed && a.particles == b.particles && a.walkers == b.walkers &&
           a.steps == b.steps && a.radiusOfGyration == b.radiusOfGyration &&
           a.massRadius == b.massRadius && a.massRadiusError == b.massRadiusError &&
           a.boxCounting == b.boxCounting && a.gyrationGrowth == b.gyrationGrowth;
}

// The slices the growth itself takes to grow the cluster.
int SlicesToGrow() {
    WittenSanderGrowth growth(Rules(), Seed);
    int slices = 1;
    while (!growth.Grow(Particles, SmallSlice)) ++slices;
    return slices;
}

TEST(BigClusterRow, TheStopTestIsAskedBeforeEachSliceAndOnlyThen) {
    const int slices = SlicesToGrow();
    ASSERT_GT(slices, 3) << "too few slices to stop within";
    int asked = 0;
    const std::optional<ClusterRow> whole = GrowBigClusterRow(
        Rules(), {}, Particles, Seed,
        [&] {
            ++asked;
            return false;
        },
        SmallSlice);
    ASSERT_TRUE(whole);
    EXPECT_EQ(asked, slices);
    EXPECT_EQ(whole->seed, Seed);
    EXPECT_EQ(whole->particles, Particles);

    const struct {
        const char* name;
        int stopFrom;  // the first ask answered with stop
        bool grown;
    } cases[] = {
        {"stopped before it starts", 1, false},
        {"stopped within", slices / 2, false},
        {"stopped before its last slice", slices, false},
        {"stopped once it is finished", slices + 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        const std::optional<ClusterRow> row = GrowBigClusterRow(
            Rules(), {}, Particles, Seed, [&] { return ++asked >= c.stopFrom; }, SmallSlice);
        EXPECT_EQ(row.has_value(), c.grown);
        EXPECT_EQ(asked, std::min(c.stopFrom, slices));
        if (row) {
            EXPECT_TRUE(SameRow(*row, *whole));
        }
    }

    // The renderer's slices, its flag never set: the same row.
    const std::atomic<bool> never{false};
    const std::optional<ClusterRow> renderers =
        GrowBigClusterRow(Rules(), {}, Particles, Seed, StopFlag(never));
    ASSERT_TRUE(renderers);
    EXPECT_TRUE(SameRow(*renderers, *whole));
    const std::atomic<bool> set{true};
    EXPECT_FALSE(GrowBigClusterRow(Rules(), {}, Particles, Seed, StopFlag(set)));
}

}  // namespace
}  // namespace kelvane::render
