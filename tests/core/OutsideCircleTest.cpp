#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "bigdla/OutsideCircle.h"
#include "bigdla/WideRandom.h"

namespace kelvane {
namespace {

// The square of half-size k about (x, y) holds a cell within the circle of squared radius m2
// exactly when its cell nearest the origin does.
bool SquareReachesCircle(std::int64_t x, std::int64_t y, std::int64_t k, std::int64_t m2) {
    const std::int64_t cx = std::clamp<std::int64_t>(0, x - k, x + k);
    const std::int64_t cy = std::clamp<std::int64_t>(0, y - k, y + k);
    return cx * cx + cy * cy <= m2;
}

// The farthest particle's squared distances: the seed alone, a neighbour, a diagonal one, and
// radii small and large whose square roots round.
TEST(OutsideCircle, SquaresStayOutsideTheCluster) {
    WideRandom random(3);
    for (const std::int64_t m2 : {0LL, 1LL, 2LL, 25LL, 1234567LL, 2000000000LL, 8999999999LL}) {
        const double maxRadius = std::sqrt(static_cast<double>(m2));
        const auto reach = static_cast<std::int64_t>(maxRadius) + 3000;
        for (int i = 0; i < 20000; ++i) {
            // Along the axes and the diagonals, where the squares' corners point at the
            // circle, and anywhere.
            const std::int64_t a = static_cast<std::int64_t>(WideRandom::Below(
                                       random.Next(), static_cast<std::uint32_t>(2 * reach))) -
                                   reach;
            const std::int64_t b = static_cast<std::int64_t>(WideRandom::Below(
                                       random.Next(), static_cast<std::uint32_t>(2 * reach))) -
                                   reach;
            const std::int64_t x = a, y = i % 3 == 0 ? 0 : i % 3 == 1 ? a : b;
            const std::int64_t r2 = x * x + y * y;
            const std::int32_t k = FreeHalfSizeOutside(static_cast<double>(r2), maxRadius);
            SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ") about " << m2);
            ASSERT_GE(k, 0);
            if (r2 <= m2) {
                ASSERT_EQ(k, 0);
                continue;
            }
            ASSERT_FALSE(SquareReachesCircle(x, y, k, m2));
            // Tight within two cells: the bound is the geometry, not a guess far inside it.
            const double room = (std::sqrt(static_cast<double>(r2)) - maxRadius) / std::sqrt(2.0);
            if (room > 2) {
                ASSERT_GE(k, room - 2);
            }
        }
    }
}

}  // namespace
}  // namespace kelvane
