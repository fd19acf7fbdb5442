/*
 * Holds the marks in one array of slots, where mark 0 means empty. Reads and writes both go
 * through Find, which hashes the coordinates and probes onward to the cell or a free slot. When
 * SetMark would pass half full, Hold moves everything to a block twice as big.
 */
#include "growth/CellTable.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "Exception.h"
#include "platform/Platform.h"

namespace kelvane {

namespace {

constexpr std::size_t FirstCapacity = 64;

// At most half full, so that a probe ends after a slot or two.
std::uint64_t CapacityFor(std::uint64_t cells) {
    // Up to 32 cells give 64 slots; 33 give 66, rounded up to 128.
    return std::bit_ceil(std::max<std::uint64_t>(FirstCapacity, 2 * cells));
}

}  // namespace

void RequireMemory(std::uint64_t bytes) {
    const std::uint64_t available = platform::AvailableMemoryBytes();
    // An available figure of 0 sets no limit here.
    if ((available != 0 && bytes > available) || bytes > std::numeric_limits<std::size_t>::max())
        throw Exception("Out of memory");
}

std::uint64_t CellTable::BytesFor(std::uint64_t cells) { return CapacityFor(cells) * sizeof(Slot); }

CellTable::CellTable(std::uint64_t cells) {
    RequireMemory(BytesFor(cells));
    Hold(static_cast<std::size_t>(CapacityFor(cells)));
}

std::size_t CellTable::Find(std::int32_t x, std::int32_t y) const {
    // Fibonacci hashing of the cell's 64 bits: the product's top bits mix both coordinates.
    const std::uint64_t key =
        std::uint64_t{static_cast<std::uint32_t>(x)} << 32 | static_cast<std::uint32_t>(y);
    std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> shift_);
    const std::size_t last = capacity_ - 1;
    // Ends because at least half the slots are empty; the mask wraps the last slot to 0.
    while (slots_[slot].mark != 0 && (slots_[slot].x != x || slots_[slot].y != y))
        slot = (slot + 1) & last;
    return slot;
}

void CellTable::SetMark(std::int32_t x, std::int32_t y, std::uint32_t mark) {
    std::size_t slot = Find(x, y);
    if (slots_[slot].mark == 0) {
        if (2 * (size_ + 1) > capacity_) {
            // The new block's full size, since the old one is freed only after the move.
            RequireMemory(2 * HeldBytes());
            Hold(2 * capacity_);
            slot = Find(x, y);
        }
        ++size_;
    }
    slots_[slot] = {x, y, mark};
}

void CellTable::Hold(std::size_t capacity) {
    // calloc's zeroes make each slot empty. A failure throws before any member changes, leaving
    // the table intact.
    decltype(slots_) slots(static_cast<Slot*>(std::calloc(capacity, sizeof(Slot))), &std::free);
    if (!slots) throw Exception("Out of memory");
    std::swap(slots, slots_);
    const std::size_t oldCapacity = capacity_;
    capacity_ = capacity;
    shift_ = 64 - std::countr_zero(capacity);
    // Find uses the new capacity_ and shift_, so both are set before this.
    for (std::size_t i = 0; i < oldCapacity; ++i)
        if (slots[i].mark != 0) slots_[Find(slots[i].x, slots[i].y)] = slots[i];
}

}  // namespace kelvane
