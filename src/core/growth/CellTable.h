#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace kelvane {

// The cells a growth model keeps of a lattice too large to hold whole, keyed by the cell, each
// with a mark of the model's own (never 0): an open-addressing hash table, probed linearly, that
// only grows, since a cell once listed is never dropped. Only lookups reach it, never an
// iteration, so its layout is no part of a cluster's growth.
class CellTable {
  public:
    // A table for `cells` cells before it first grows.
    explicit CellTable(std::uint64_t cells = 0);

    // The mark of (x, y), or 0 when the cell is not listed.
    std::uint32_t Mark(std::int32_t x, std::int32_t y) const { return slots_[Find(x, y)].mark; }
    // Lists (x, y) with a mark, or changes its mark. Throws Exception("Out of memory") when the
    // table cannot grow.
    void SetMark(std::int32_t x, std::int32_t y, std::uint32_t mark);

    std::uint64_t Size() const { return size_; }
    std::uint64_t HeldBytes() const { return std::uint64_t{capacity_} * sizeof(Slot); }
    // What a table made for this many cells holds at first.
    static std::uint64_t BytesFor(std::uint64_t cells);

  private:
    struct Slot {
        std::int32_t x;
        std::int32_t y;
        std::uint32_t mark;  // 0: an empty slot
    };

    // The slot of (x, y), or the empty one where it would go.
    std::size_t Find(std::int32_t x, std::int32_t y) const;
    void Hold(std::size_t capacity);  // a new block, the cells listed so far put in again

    std::unique_ptr<Slot[], decltype(&std::free)> slots_{nullptr, &std::free};
    std::size_t capacity_ = 0;  // a power of two, at least twice the cells listed
    int shift_ = 64;            // 64 - log2(capacity_)
    std::uint64_t size_ = 0;
};

// Throws Exception("Out of memory") when `bytes` more could not be had: more than the system
// can hand out now (in the browser, more than the module may still grow by), or more than an
// allocation can ask for.
void RequireMemory(std::uint64_t bytes);

}  // namespace kelvane
