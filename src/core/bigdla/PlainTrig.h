#pragma once

#include <cstdint>

// Sines and cosines of rational multiples of pi for the big-cluster model's tables. The
// platforms' sin and cos may differ in the last bit, which would change the tables and so the
// clusters; these use exact integer reduction and fixed polynomials, with additions,
// multiplications and divisions only (compiled without fused multiply-adds), and so give the
// same bits everywhere.
namespace kelvane {

// sin(pi p / q) for 0 < q <= 2^40; |p| below 2^62.
double SinPi(std::int64_t p, std::int64_t q);
// cos(pi p / q), the same bounds but 2p + q below 2^62.
double CosPi(std::int64_t p, std::int64_t q);

}  // namespace kelvane
