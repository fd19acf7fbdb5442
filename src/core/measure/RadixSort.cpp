/*
 * Sorts by counting, lowest digit first: each pass tallies a digit, turns the tallies into start
 * positions and scatters the values into a second buffer.
 */
#include "measure/RadixSort.h"

#include <algorithm>
#include <array>

namespace kelvane {

void RadixSort(std::vector<std::uint64_t>& values) {
    constexpr int DigitBits = 11;
    constexpr std::size_t Buckets = std::size_t{1} << DigitBits;
    if (values.size() < 2) return;
    const std::uint64_t largest = *std::max_element(values.begin(), values.end());
    std::vector<std::uint64_t> other(values.size());
    // A largest value of 5000 takes two passes, as 5000 >> 11 is 2 and 5000 >> 22 is 0.
    for (int shift = 0; shift < 64 && (largest >> shift) != 0; shift += DigitBits) {
        std::array<std::size_t, Buckets> start{};
        for (std::uint64_t v : values) ++start[(v >> shift) & (Buckets - 1)];
        std::size_t position = 0;
        // Counts 3, 0, 2 become starts 0, 3, 3.
        for (std::size_t& s : start) {
            const std::size_t count = s;
            s = position;
            position += count;
        }
        // Stable within a digit, so the lower digits' order holds among equal higher ones.
        for (std::uint64_t v : values) other[start[(v >> shift) & (Buckets - 1)]++] = v;
        // The caller's vector holds the newest order after each pass, whether their number is odd
        // or even.
        values.swap(other);
    }
}

}  // namespace kelvane
