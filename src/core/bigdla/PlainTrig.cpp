#include "bigdla/PlainTrig.h"

namespace kelvane {
namespace {

constexpr double Pi = 3.14159265358979323846;

// 1 / n!, a single correctly rounded division: n! is exact in a double up to 18!.
constexpr double InverseFactorial(int n) {
    double factorial = 1.0;
    for (int i = 2; i <= n; ++i) factorial *= i;
    return 1.0 / factorial;
}

// Taylor polynomials for 0 <= x <= pi/4, where the first term left out is below 2^-60 of the
// value, far under the last bit.
double SineNearZero(double x) {
    const double x2 = x * x;
    double sum = -InverseFactorial(17);
    sum = InverseFactorial(15) + x2 * sum;
    sum = -InverseFactorial(13) + x2 * sum;
    sum = InverseFactorial(11) + x2 * sum;
    sum = -InverseFactorial(9) + x2 * sum;
    sum = InverseFactorial(7) + x2 * sum;
    sum = -InverseFactorial(5) + x2 * sum;
    sum = InverseFactorial(3) + x2 * sum;
    // The series in -x2: the signs above alternate from sum = 1 - x2/3! + ...
    return x * (1.0 - x2 * sum);
}

double CosineNearZero(double x) {
    const double x2 = x * x;
    double sum = InverseFactorial(18);
    sum = -InverseFactorial(16) + x2 * sum;
    sum = InverseFactorial(14) + x2 * sum;
    sum = -InverseFactorial(12) + x2 * sum;
    sum = InverseFactorial(10) + x2 * sum;
    sum = -InverseFactorial(8) + x2 * sum;
    sum = InverseFactorial(6) + x2 * sum;
    sum = -InverseFactorial(4) + x2 * sum;
    sum = InverseFactorial(2) + x2 * sum;
    return 1.0 - x2 * sum;
}

}  // namespace

double SinPi(std::int64_t p, std::int64_t q) {
    std::int64_t turn = p % (2 * q);  // the angle pi turn / q in [0, 2 pi)
    if (turn < 0) turn += 2 * q;
    // In quarter turns the angle is 2 turn / q: the quadrant, and s = b / q of a quarter beyond
    // it, whose sine is wanted in quadrants 0 and 2 and its cosine in 1 and 3.
    const std::int64_t quadrant = 2 * turn / q;
    const std::int64_t b = 2 * turn % q;
    bool cosine = quadrant % 2 == 1;
    std::int64_t fromEnd = b;
    if (2 * b > q) {  // beyond pi/4: sin s = cos(pi/2 - s) and cos s = sin(pi/2 - s)
        cosine = !cosine;
        fromEnd = q - b;
    }
    const double angle = Pi * static_cast<double>(fromEnd) / static_cast<double>(2 * q);
    const double value = cosine ? CosineNearZero(angle) : SineNearZero(angle);
    return quadrant < 2 ? value : -value;
}

double CosPi(std::int64_t p, std::int64_t q) { return SinPi(2 * p + q, 2 * q); }

}  // namespace kelvane
