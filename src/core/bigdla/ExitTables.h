#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

// Where the simple lattice walk started at the centre of a square of half-size k first leaves
// it: a cell of the boundary |dx| = k or |dy| = k other than the four corners, which cannot be
// reached first. The tables hold that distribution exactly for every half-size up to 31 and for
// 16 sizes a doubling above (2^p (1 + i/16), i = 0..15, up to MaxHalfSize), and draw from it in
// constant time.
class ExitTables {
  public:
    // The offset of the exit cell from the square's centre.
    struct Jump {
        std::int32_t dx, dy;
    };

    // The process's tables, for half-sizes 1..MaxHalfSize, built on first use (thread-safe).
    static const ExitTables& Shared();
    static constexpr std::int32_t MaxHalfSize = 1 << 15;

    // The index of the table of the largest half-size <= k (1 <= k); k above MaxHalfSize takes
    // the largest table.
    int TableFor(std::int32_t k) const;
    std::int32_t HalfSize(int table) const;
    int TableCount() const { return static_cast<int>(tables_.size()); }
    // A draw from one table with one 64-bit output of WideRandom: its two lowest bits pick the
    // side, the next one the half of the side, and the top 48 the cell within the half.
    Jump Draw(int table, std::uint64_t random) const;
    // Bytes held by all the tables.
    std::uint64_t HeldBytes() const;

    // The probabilities of leaving by the cells j = 1 .. 2k-1 of one side (j counted from a
    // corner): those of the whole distribution, so that each side's sum to 1/4. The closed form
    // by sine series, computed with additions, multiplications, divisions and square roots only,
    // so that every platform makes the same tables to the bit.
    static std::vector<double> SideExitProbabilities(std::int32_t k);

  private:
    ExitTables();

    struct Table {
        std::int32_t halfSize;
        std::uint32_t first;  // its first cell in cells_
    };
    std::vector<Table> tables_;
    // Each table's alias columns, one for each cell j = 1..k of half a side (j and 2k - j are
    // alike): the threshold below which a column keeps its own cell in the high 48 bits, the
    // cell it passes the rest to in the low 16.
    std::vector<std::uint64_t> cells_;
};

}  // namespace kelvane
