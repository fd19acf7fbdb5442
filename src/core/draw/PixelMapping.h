#pragma once

#include <cstdint>

// How a point becomes a pixel: origin + gain x value, truncated toward zero, and set only when
// that lies on the raster.
namespace kelvane {

// An XY position before truncation: origin + gain x value with the product exact and the sum
// rounded once to a 64-bit significand, which long double on x86-64 is.
inline long double MapXY(float origin, std::int32_t gain, float value) {
    return static_cast<long double>(origin) +
           static_cast<long double>(gain) * static_cast<long double>(value);
}

// The index of a position on an axis of `size` pixels: its truncation toward zero, or false
// when that lies off the raster or the position is not finite. The test runs on the nearest
// double, which is cheap; rounding to double can only mislead where it lands exactly on -1, on
// size or on a whole number, and there the extended value decides.
inline bool RasterIndex(long double v, int size, int& index) {
    const double d = static_cast<double>(v);
    if (!(d > -1.0 && d < size)) {
        if (!(d == -1.0 || d == size) || !(v > -1 && v < size)) return false;
    }
    int i = d <= 0 ? 0 : static_cast<int>(d);
    if (i > 0 && static_cast<double>(i) == d && v < static_cast<long double>(i)) --i;
    index = i;
    return true;
}

// The extended way, out of line: where long double is emulated (in the browser's build) it is
// a great deal of code, which would keep the common way from being inlined into the run.
[[gnu::noinline]] inline bool XYRasterIndexExtended(float origin, std::int32_t gain, float value,
                                                    int size, int& index) {
    return RasterIndex(MapXY(origin, gain, value), size, index);
}

// The XY mapping straight to an index, as RasterIndex(MapXY(...)) but mostly without extended
// precision, which costs more than the rest of a point. In double the product is exact for
// gains below 2^29 (a single's significand has 24 bits), and the once-rounded sum truncates as
// the extended one does unless it rounds to a whole number: there no whole number can lie
// between the exact sum and either rounding. That case, and larger gains, take the extended way.
inline bool XYRasterIndex(float origin, std::int32_t gain, float value, int size, int& index) {
    constexpr std::int32_t exactGain = 1 << 29;
    if (gain > -exactGain && gain < exactGain) {
        const double d =
            static_cast<double>(origin) + static_cast<double>(gain) * static_cast<double>(value);
        if (!(d > -2.0 && d < size + 1.0)) return false;  // also NaN and the infinities
        const int i = static_cast<int>(d);
        if (static_cast<double>(i) != d) {
            index = d < 0 ? 0 : i;
            return d < 0 ? d > -1.0 : i < size;
        }
    }
    return XYRasterIndexExtended(origin, gain, value, size, index);
}

// The DLA mapping: the gain product is a 32-bit product that wraps on overflow, added to the
// origin, a whole number, so the result is whole and exact.
inline std::int64_t MapLattice(float origin, std::int32_t gain, std::int32_t cell) {
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(gain) *
                                                   static_cast<std::uint32_t>(cell));
    return static_cast<std::int64_t>(origin) + product;
}

inline bool LatticeRasterIndex(std::int64_t position, int size, int& index) {
    if (position < 0 || position >= size) return false;
    index = static_cast<int>(position);
    return true;
}

}  // namespace kelvane
