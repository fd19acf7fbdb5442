/*
 * SinPi(p, q) and CosPi(p, q) give the sine and cosine of pi times p/q, the angle being passed as
 * a fraction of whole numbers. Quarter turns must come out exactly, and other angles within 2^-53
 * of the long double library's result rounded to double. Numerators may be negative or past a full
 * turn, and the fraction need not be in lowest terms.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "bigdla/PlainTrig.h"

namespace kelvane {
namespace {

TEST(PlainTrig, HitsTheExactValuesOfTheQuarterTurns) {
    struct Case {
        std::int64_t p, q;
        double sine, cosine;
    };
    // 7/2 is a whole turn past 3/2 and so gives the same pair; 65536/131072 is 1/2 left unreduced.
    const Case cases[] = {
        {0, 1, 0.0, 1.0},  {1, 2, 1.0, 0.0},   {1, 1, 0.0, -1.0},
        {3, 2, -1.0, 0.0}, {2, 1, 0.0, 1.0},   {-1, 2, -1.0, 0.0},
        {7, 2, -1.0, 0.0}, {-5, 1, 0.0, -1.0}, {65536, 131072, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SinPi(c.p, c.q), c.sine) << c.p << "/" << c.q;
        EXPECT_EQ(CosPi(c.p, c.q), c.cosine) << c.p << "/" << c.q;
    }
}

// Against the long double library over whole turns and beyond, negative numerators, the eighth
// turns where the polynomial hands over, and the denominators of the largest tables.
TEST(PlainTrig, AgreesWithTheLibraryToTheLastBits) {
    const long double pi = 3.141592653589793238462643383279502884L;
    double worst = 0.0;
    for (std::int64_t q : {1, 2, 3, 4, 7, 8, 12, 61, 64, 1000, 32768, 65536, 131072}) {
        const std::int64_t step = std::max<std::int64_t>(1, q / 500);
        for (std::int64_t p = -5 * q; p <= 5 * q; p += step) {
            for (std::int64_t near : {p, p + 1, p - 1}) {
                // Whole turns come off in integers, which is exact; taken off after multiplying,
                // the rounding of pi would grow with the number of turns.
                const long double angle = pi * static_cast<long double>(near % (2 * q)) / q;
                const double sine = static_cast<double>(std::sin(angle));
                const double cosine = static_cast<double>(std::cos(angle));
                const double sinError = std::fabs(SinPi(near, q) - sine);
                const double cosError = std::fabs(CosPi(near, q) - cosine);
                // 2^-53 is the gap between neighbouring doubles from 0.5 to 1.
                ASSERT_LE(sinError, 0x1p-53) << near << "/" << q;
                ASSERT_LE(cosError, 0x1p-53) << near << "/" << q;
                worst = std::max({worst, sinError, cosError});
            }
        }
    }
    RecordProperty("worst_error_in_ulps_of_one", std::to_string(worst / 0x1p-53));
}

}  // namespace
}  // namespace kelvane
