#include "Lattice.h"

#include <cstdio>
#include <limits>

#include "Exception.h"
#include "platform/Platform.h"

namespace kelvane {

std::uint64_t Lattice::BytesNeeded(std::int32_t edgeCells) {
    const std::uint64_t side = 2 * static_cast<std::uint64_t>(edgeCells) + 1;
    const std::uint64_t cells = side * side;  // side < 2^33, so this cannot wrap
    if (cells > std::numeric_limits<std::uint64_t>::max() / sizeof(std::uint32_t)) return 0;
    return cells * sizeof(std::uint32_t);
}

Lattice::Lattice(std::int32_t edgeCells) : edge_(edgeCells), stride_(0) {
    const std::uint64_t bytes = BytesNeeded(edgeCells);
    // Linux promises memory it may not have; a lattice larger than the memory available would
    // meet the out-of-memory killer while it is cleared, so refuse it first.
    const std::uint64_t available = platform::AvailableMemoryBytes();
    if (bytes == 0 || (available != 0 && bytes > available) ||
        bytes > std::numeric_limits<std::size_t>::max())
        throw Exception("Out of memory");
    stride_ = 2 * edgeCells + 1;
    cells_.reset(static_cast<std::uint32_t*>(std::calloc(
        static_cast<std::size_t>(bytes / sizeof(std::uint32_t)), sizeof(std::uint32_t))));
    if (!cells_) throw Exception("Out of memory");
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
