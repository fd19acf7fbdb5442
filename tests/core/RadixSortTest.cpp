#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "measure/RadixSort.h"

namespace kelvane {
namespace {

// Values whose largest needs each number of 11-bit passes, and the edges between them: a sort
// that stopped a pass early, or read a digit off by a bit, would leave them out of order.
TEST(RadixSort, SortsAsStdSortDoesWhateverTheLargestValue) {
    for (int bits : {0, 1, 11, 12, 22, 23, 33, 44, 55, 63, 64}) {
        SCOPED_TRACE(bits);
        std::vector<std::uint64_t> values;
        std::uint64_t state = 12345u + static_cast<std::uint64_t>(bits);
        for (int i = 0; i < 3000; ++i) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            const std::uint64_t v = bits == 0 ? 0 : state >> (64 - bits);
            values.push_back(v);
            if (i % 7 == 0) values.push_back(v);  // equal values too
        }
        std::vector<std::uint64_t> expected = values;
        std::sort(expected.begin(), expected.end());
        RadixSort(values);
        EXPECT_EQ(values, expected);
    }
    std::vector<std::uint64_t> none;
    RadixSort(none);
    EXPECT_TRUE(none.empty());
    std::vector<std::uint64_t> one{42};
    RadixSort(one);
    EXPECT_EQ(one, std::vector<std::uint64_t>{42});
}

}  // namespace
}  // namespace kelvane
