#include <gtest/gtest.h>

#include <array>

#include "growth/RandomSource.h"

namespace kelvane {
namespace {

TEST(RandomSource, GivesTheKnownSequences) {
    const std::pair<std::uint32_t, std::array<std::int32_t, 5>> cases[] = {
        {1, {130, 10982, 1090, 11656, 7117}},
        {0, {346, 130, 10982, 1090, 11656}},
    };
    for (const auto& [seed, expected] : cases) {
        RandomSource random;
        random.SeedRandom(seed);
        for (std::int32_t value : expected) EXPECT_EQ(random.NextRandom(), value) << seed;
    }
}

// A source whose next output is the given value: the state that produces it.
RandomSource SourceAboutToGive(std::int32_t output) {
    for (std::uint32_t seed = 0;; ++seed) {
        RandomSource probe;
        probe.SeedRandom(seed);
        RandomSource copy = probe;
        if (probe.NextRandom() == output) return copy;
    }
}

TEST(RandomSource, MapsOutputsOntoRangesAtTheirEdges) {
    struct Case {
        std::int32_t output, lo, hi, result;
    };
    const Case cases[] = {
        {0, 0, 3, 0},
        {8191, 0, 3, 0},
        {8192, 0, 3, 1},
        {24576, 0, 3, 3},
        {32767, 0, 3, 3},
        {0, -5, 5, -5},
        {32767, -5, 5, 5},
        {32767, 7, 7, 7},
        {32767, -16384, 16383, 16383},  // 32768 values: the last output still gives hi
        {32767, -32768, 32769, 32767},  // 65538, the widest the runs use: hi is out of reach
        {32767, INT32_MIN, INT32_MAX, 2147352576},  // formed in 64 bits: no overflow
    };
    for (const auto& c : cases) {
        RandomSource random = SourceAboutToGive(c.output);
        const std::uint32_t before = random.State();
        EXPECT_EQ(random.RandomInRange(c.lo, c.hi), c.result)
            << c.output << " in " << c.lo << ".." << c.hi;
        EXPECT_NE(random.State(), before);  // one output consumed, also for a single value
    }
}

// The DLA walk reads its directions straight from the state and forms two states at once; both
// must agree with the draws that the rules make, for every state bit (bit 31 included).
TEST(RandomSource, StateShortcutsAgreeWithTheDraws) {
    RandomSource random;
    random.SeedRandom(20261216);
    for (int draw = 0; draw < 200'000; ++draw) {
        const std::uint32_t before = random.State();
        const std::int32_t direction = random.RandomInRange(0, 3);
        ASSERT_EQ(RandomSource::Quarter(random.State()), direction) << before;
        ASSERT_EQ(RandomSource::Advance(before), random.State());
        ASSERT_EQ(RandomSource::AdvanceTwice(before), RandomSource::Advance(random.State()));
    }
}

}  // namespace
}  // namespace kelvane
