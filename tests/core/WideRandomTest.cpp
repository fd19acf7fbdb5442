#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "bigdla/WideRandom.h"

namespace kelvane {
namespace {

// The first outputs for three seeds, worked out apart from this code from the published
// algorithms: splitmix64 filling the four words from the seed (for seed 0 its words begin
// e220a8397b1dcdaf 6e789e6aa1b965f4, splitmix64's well-known first outputs), then
// xoshiro256++.
TEST(WideRandom, GivesTheReferenceSequences) {
    const std::pair<std::uint64_t, std::array<std::uint64_t, 4>> cases[] = {
        {0, {0x53175d61490b23df, 0x61da6f3dc380d507, 0x5c0fdf91ec9a7bfc, 0x02eebf8c3bbe5e1a}},
        {1, {0xcfc5d07f6f03c29b, 0xbf424132963fe08d, 0x19a37d5757aaf520, 0xbf08119f05cd56d6}},
        {UINT64_MAX,
         {0x56ccf8ce948e27b2, 0xe68588432e5a5b90, 0xe3e9b5a48119ca8b, 0x460f19495532ae73}},
    };
    for (const auto& [seed, outputs] : cases) {
        WideRandom random(seed);
        for (std::uint64_t output : outputs) EXPECT_EQ(random.Next(), output) << seed;
        random.Seed(seed);  // seeding again starts the sequence again
        EXPECT_EQ(random.Next(), outputs[0]) << seed;
    }
}

TEST(WideRandom, MapsOutputsOntoRangesAtTheirEdges) {
    struct Case {
        std::uint64_t output;
        std::uint32_t bound, below;
    };
    const Case cases[] = {
        {0, 7, 0},
        {UINT64_MAX, 7, 6},
        {UINT64_MAX, 1, 0},
        {UINT64_MAX, UINT32_MAX, UINT32_MAX - 1},
        {std::uint64_t{1} << 63, 10, 5},
        {0xFFFFFFFFu, 1000, 0},  // only the high half counts
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WideRandom::Below(c.output, c.bound), c.below) << c.output << " " << c.bound;
    }
    EXPECT_EQ(WideRandom::Unit(0), 0.0);
    EXPECT_EQ(WideRandom::Unit(UINT64_MAX), 1.0 - 0x1p-53);  // below 1, with all 53 bits
    EXPECT_EQ(WideRandom::Unit(std::uint64_t{1} << 63), 0.5);
    EXPECT_EQ(WideRandom::Unit(0x7FF), 0.0);  // the low 11 bits are dropped
}

}  // namespace
}  // namespace kelvane
