#include "growth/Lattice.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Exception.h"
#include "platform/Platform.h"

namespace kelvane {

namespace {

// The first block: 32 holds the first kill square (15) with room for the cluster's first
// particles, in 17 KB.
constexpr std::int32_t FirstHalfSize = 32;

// The half-size of the next block. It at least doubles, so that a cluster growing to the full
// lattice copies its cells only a few times; past a quarter of the full half-size it is the
// full lattice, so that all blocks before it add up to less than a tenth of it.
std::int32_t NextHalfSize(std::int32_t held, std::int32_t killRadius, std::int32_t edge) {
    const std::int64_t wanted = std::max<std::int64_t>(
        {std::int64_t{killRadius} + 1, 2 * std::int64_t{held}, FirstHalfSize});
    return wanted > edge / 4 ? edge : static_cast<std::int32_t>(wanted);
}

}  // namespace

std::uint64_t Lattice::BytesNeeded(std::int32_t halfSize) {
    const std::uint64_t side = 2 * static_cast<std::uint64_t>(halfSize) + 1;
    const std::uint64_t cells = side * side;  // side < 2^33, so this cannot wrap
    if (cells > std::numeric_limits<std::uint64_t>::max() / sizeof(std::uint32_t)) return 0;
    return cells * sizeof(std::uint32_t);
}

std::uint64_t Lattice::GrowthBytes(std::int32_t edgeCells) {
    // Every block before the full one has a half-size of at most E / 4, each at most half the
    // next: at worst E / 4, E / 8, ... down to the first block's size.
    std::uint64_t bytes = BytesNeeded(edgeCells);
    if (bytes == 0) return 0;
    for (std::int32_t halfSize = edgeCells / 4; halfSize >= FirstHalfSize; halfSize /= 2) {
        const std::uint64_t block = BytesNeeded(halfSize);
        if (bytes > std::numeric_limits<std::uint64_t>::max() - block) return 0;
        bytes += block;
    }
    return bytes;
}

Lattice::Lattice(std::int32_t edgeCells, Contact contact) : edge_(edgeCells), contact_(contact) {
#ifdef __EMSCRIPTEN__
    // The module's memory is all taken when it grows and is never given back.
    const std::uint64_t bytes = GrowthBytes(edgeCells);
#else
    // Blocks grown natively are untouched pages until walkers come near.
    const std::uint64_t bytes = BytesNeeded(edgeCells);
#endif
    // Linux promises memory it may not have; a lattice larger than the memory available would
    // meet the out-of-memory killer while it is cleared, so refuse it first.
    const std::uint64_t available = platform::AvailableMemoryBytes();
    if (bytes == 0 || (available != 0 && bytes > available) ||
        bytes > std::numeric_limits<std::size_t>::max())
        throw Exception("Out of memory");
    Hold(NextHalfSize(0, 0, edgeCells));
}

void Lattice::Cover(std::int32_t killRadius) {
    if (killRadius >= edge_) {
        if (held_ < edge_) Hold(edge_);
        if (!walls_) MarkWalls();
        return;
    }
    if (killRadius < held_) return;
    Hold(NextHalfSize(held_, killRadius, edge_));
}

void Lattice::Hold(std::int32_t halfSize) {
    const std::int32_t stride = 2 * halfSize + 1;
    const std::size_t count = static_cast<std::size_t>(stride) * static_cast<std::size_t>(stride);
    decltype(cells_) cells(static_cast<std::uint32_t*>(std::calloc(count, sizeof(std::uint32_t))),
                           &std::free);
    if (!cells) throw Exception("Out of memory");
    // Each row of the old block lands in the middle of its row of the new one.
    const std::ptrdiff_t shift = halfSize - held_;
    for (std::int32_t row = 0; row < stride_; ++row)
        std::memcpy(cells.get() + (row + shift) * stride + shift,
                    cells_.get() + std::ptrdiff_t{row} * stride_,
                    sizeof(std::uint32_t) * static_cast<std::size_t>(stride_));
    cells_ = std::move(cells);
    held_ = halfSize;
    stride_ = stride;
}

void Lattice::MarkWalls() {
    walls_ = true;
    std::uint32_t* first = cells_.get();
    std::uint32_t* last = first + std::ptrdiff_t{stride_ - 1} * stride_;
    for (std::int32_t i = 0; i < stride_; ++i) {
        first[i] |= Wall;                                          // x = -E
        last[i] |= Wall;                                           // x = E
        first[std::ptrdiff_t{i} * stride_] |= Wall;                // y = -E
        first[std::ptrdiff_t{i} * stride_ + stride_ - 1] |= Wall;  // y = E
    }
}

}  // namespace kelvane
