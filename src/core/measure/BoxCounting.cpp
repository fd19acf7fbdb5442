#include "measure/BoxCounting.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "measure/RadixSort.h"

namespace kelvane {

namespace {

// The bits of v at the even places of the result. Interleaved with y's at the odd places they
// are the cell's Morton code, in which the cells of a box of side 2^k are the codes that agree
// above their lowest 2 k bits: a box is a run of 4^k codes.
std::uint64_t Spread(std::uint32_t v) {
    std::uint64_t x = v;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
    x = (x | (x << 8)) & 0x00FF00FF00FF00FFull;
    x = (x | (x << 4)) & 0x0F0F0F0F0F0F0F0Full;
    x = (x | (x << 2)) & 0x3333333333333333ull;
    x = (x | (x << 1)) & 0x5555555555555555ull;
    return x;
}

std::uint64_t MortonCode(const LatticePoint& c) {
    return Spread(static_cast<std::uint32_t>(c.x)) | Spread(static_cast<std::uint32_t>(c.y)) << 1;
}

// Bit i of the result is set when any of the bits 4 i to 4 i + 3 of w is: the boxes of twice
// the side, 16 of them from the 64 of w.
std::uint64_t FoldFours(std::uint64_t w) {
    w |= w >> 1;
    w |= w >> 2;
    w &= 0x1111111111111111ull;
    w = (w | (w >> 3)) & 0x0303030303030303ull;
    w = (w | (w >> 6)) & 0x000F000F000F000Full;
    w = (w | (w >> 12)) & 0x000000FF000000FFull;
    w = (w | (w >> 24)) & 0x000000000000FFFFull;
    return w;
}

std::int64_t CountSet(const std::vector<std::uint64_t>& words) {
    std::int64_t count = 0;
    for (std::uint64_t w : words) count += std::popcount(w);
    return count;
}

// A bit a code over the square of side 2^bits that holds the cells, each side's boxes folded
// from the last side's: a few microseconds for a cluster of tens of thousands of particles.
std::vector<std::int64_t> CountOnBitmap(std::span<const LatticePoint> cells, int bits,
                                        std::int64_t sides) {
    std::vector<std::uint64_t> words(std::max<std::size_t>(1, std::size_t{1} << 2 * bits >> 6));
    for (const LatticePoint& c : cells) {
        const std::uint64_t code = MortonCode(c);
        words[code >> 6] |= std::uint64_t{1} << (code & 63);
    }
    std::vector<std::int64_t> boxes;
    for (std::int64_t side = 0; side < sides; ++side) {
        boxes.push_back(CountSet(words));
        if (words.size() == 1) {
            words[0] = FoldFours(words[0]);
            continue;
        }
        for (std::size_t j = 0; j < words.size() / 4; ++j)
            words[j] = FoldFours(words[4 * j]) | FoldFours(words[4 * j + 1]) << 16 |
                       FoldFours(words[4 * j + 2]) << 32 | FoldFours(words[4 * j + 3]) << 48;
        words.resize(words.size() / 4);
    }
    return boxes;
}

// The codes sorted, each side's boxes the last side's codes without their two lowest bits:
// for cells spread so thin that the bitmap would be mostly empty.
std::vector<std::int64_t> CountSorted(std::span<const LatticePoint> cells, std::int64_t sides) {
    std::vector<std::uint64_t> codes(cells.size());
    std::transform(cells.begin(), cells.end(), codes.begin(), MortonCode);
    RadixSort(codes);
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    std::vector<std::int64_t> boxes;
    for (std::int64_t side = 0; side < sides; ++side) {
        boxes.push_back(static_cast<std::int64_t>(codes.size()));
        for (std::uint64_t& code : codes) code >>= 2;
        codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    }
    return boxes;
}

}  // namespace

std::int64_t BoxSides(std::int32_t extent) {
    std::int64_t sides = 0;
    while ((std::int64_t{1} << sides) <= extent) ++sides;
    return sides;
}

std::vector<std::int64_t> CountBoxSides(std::span<const LatticePoint> cells, std::int64_t sides) {
    std::int32_t largest = 0;
    for (const LatticePoint& c : cells) largest = std::max({largest, c.x, c.y});
    const int bits = std::bit_width(static_cast<std::uint32_t>(largest));
    // The bitmap, many times faster than the sort, while it takes at most 32 KB or twice the
    // sort's 16 bytes a cell.
    const bool bitmap =
        bits <= 24 && (std::uint64_t{1} << 2 * bits >> 6) <= 4 * cells.size() + 4096;
    return bitmap ? CountOnBitmap(cells, bits, sides) : CountSorted(cells, sides);
}

BoxCounting FitBoxCounts(std::vector<std::int64_t> boxes, std::int32_t extent) {
    BoxCounting b;
    b.extent = extent;
    b.boxes = std::move(boxes);
    const std::size_t levels = b.boxes.size();
    std::size_t first = 0, fitted = 0;
    for (std::size_t i = 0; i < levels; ++i) {
        const std::size_t k = levels - 1 - i;  // boxes of side 2^k
        const std::int64_t side = std::int64_t{1} << k;
        b.series.points.push_back(
            {-std::log(static_cast<double>(side)), std::log(static_cast<double>(b.boxes[k]))});
        if (side >= SmallestFitBox && side * ExtentPerLargestFitBox <= extent) {
            if (fitted == 0) first = i;
            ++fitted;
        }
    }
    FitWindow(b.series, first, fitted);
    if (b.series.fit) {
        b.largestFitBox = static_cast<std::int32_t>(std::int64_t{1} << (levels - 1 - first));
        b.dimension = FittedDimension{b.series.fit->slope, *b.series.fit->slopeError};
    }
    return b;
}

BoxCounting CountBoxes(std::span<const LatticePoint> cells, std::int32_t extent) {
    if (cells.empty() || extent < 1) {
        BoxCounting b;
        b.extent = extent;
        return b;
    }
    return FitBoxCounts(CountBoxSides(cells, BoxSides(extent)), extent);
}

}  // namespace kelvane
