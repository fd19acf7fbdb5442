#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// The pieces of the data reader's scan that run for nearly every number, inline so that a read
// costs no more calls than the parse itself.
namespace kelvane::scan {

inline bool IsDigit(int c) { return c >= '0' && c <= '9'; }
inline bool IsWhiteSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Rounds to single precision; beyond the largest float the result is an infinity, not
// undefined behaviour.
inline float ToSingle(double d) {
    constexpr double overflow = 0x1.ffffffp127;  // halfway above the largest float
    if (std::fabs(d) >= overflow) return std::copysign(std::numeric_limits<float>::infinity(), d);
    return static_cast<float>(d);
}

// The sign bit set without a branch: half the numbers of a typical file are negative, and a
// guess at the sign would fail as often.
inline float WithSign(float magnitude, bool negative) {
    std::uint32_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    bits |= static_cast<std::uint32_t>(negative) << 31;
    std::memcpy(&magnitude, &bits, sizeof bits);
    return magnitude;
}

// Powers of ten that double holds exactly: an integer below 2^53 multiplied or divided by one
// of them rounds correctly in one operation.
inline constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr int MaxExactPower = 22;
inline constexpr int MaxShortDigits = 19;  // digits that a 64-bit integer always holds

// Bytes that a short number takes at most (sign, 19 digits, point, exponent mark, sign and three
// digits), with room to spare: with that many bytes buffered its scan needs no end test.
inline constexpr std::ptrdiff_t ShortNumberSpan = 32;

// The scan of a well-formed number with at most 19 digits, at most three exponent digits and a
// value that one operation in double gives: stores the value in v and returns the end of its
// text, where the full scan would have stopped, with the value the full scan would have given.
// Returns nullptr for anything else, bad numbers included, which the full scan then reads from
// the same place. A NUL must follow the buffered text, to stop a long run of digits.
inline char* ScanShortNumber(char* p, float& v) {
    const bool negative = *p == '-';
    p += negative | (*p == '+');
    std::uint64_t mantissa = 0;
    const char* first = p;
    while (IsDigit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    std::int64_t digits = p - first;
    std::int64_t scale = 0;
    if (*p == '.') {
        const char* fraction = ++p;
        while (IsDigit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
        scale = fraction - p;
        digits -= scale;
    }
    // Leading zeros count here, unlike in the full scan: they change nothing of the value, and
    // 19 digits fit in the integer however many of them are zeros.
    if (digits == 0 || digits > MaxShortDigits || mantissa > (std::uint64_t{1} << 53))
        return nullptr;
    if ((*p | 0x20) == 'e') {
        char* e = p + 1;
        const bool exponentNegative = *e == '-';
        e += exponentNegative | (*e == '+');
        int exponent = 0;
        const char* exponentFirst = e;
        for (; IsDigit(*e) && e - exponentFirst < 3; ++e) exponent = exponent * 10 + (*e - '0');
        if (e == exponentFirst || IsDigit(*e)) return nullptr;
        scale += exponentNegative ? -exponent : exponent;
        p = e;
    }
    if (scale < -MaxExactPower || scale > MaxExactPower) return nullptr;
    const auto m = static_cast<double>(mantissa);
    v = WithSign(ToSingle(scale < 0 ? m / ExactPowersOfTen[-scale] : m * ExactPowersOfTen[scale]),
                 negative);
    return p;
}

}  // namespace kelvane::scan
