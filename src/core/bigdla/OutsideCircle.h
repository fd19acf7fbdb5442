#pragma once

#include <cmath>
#include <cstdint>

namespace kelvane {

// Every occupied cell lies within maxRadius of the origin, so a square of half-size k about a
// cell at distance r holds none when k sqrt(2) < r - maxRadius: its farthest cell from its
// centre is k sqrt(2) away. The largest such k (0 when the cell is within maxRadius + 1) from
// r^2, with the factor just under 1 / sqrt(2) and a margin for the roundings of r and of
// maxRadius, itself a square root.
inline std::int32_t FreeHalfSizeOutside(double r2, double maxRadius) {
    constexpr double InverseDiagonal = 0.70710678;
    const double r = std::sqrt(r2);
    return r > maxRadius + 1 ? static_cast<std::int32_t>((r - maxRadius - 1e-6) * InverseDiagonal)
                             : 0;
}

}  // namespace kelvane
