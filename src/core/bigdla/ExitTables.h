#pragma once

#include <bit>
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
    // Every half-size up to SmallSizes has its table.
    static constexpr int SmallSizes = 31;
    // An alias column's threshold is a fraction of ColumnUnits.
    static constexpr int ColumnBits = 48;
    static constexpr std::uint64_t ColumnUnits = std::uint64_t{1} << ColumnBits;

    // The index of the table of the largest half-size <= k (1 <= k); k above MaxHalfSize takes
    // the largest table.
    int TableFor(std::int32_t k) const {
        if (k <= SmallSizes) return k - 1;
        if (k >= MaxHalfSize) return static_cast<int>(tables_.size()) - 1;
        // 2^p <= k < 2^(p+1): its five leading bits are 16 + i for the size 2^p (1 + i/16) below.
        const int p = std::bit_width(static_cast<std::uint32_t>(k)) - 1;
        return SmallSizes + (p - 5) * 16 + ((k >> (p - 4)) & 15);
    }
    std::int32_t HalfSize(int table) const { return tables_[table].halfSize; }
    int TableCount() const { return static_cast<int>(tables_.size()); }
    // A draw from one table with one 64-bit output of WideRandom: its two lowest bits pick the
    // side, the next one the half of the side, and the top 48 the cell within the half.
    // Inline: the walk draws once a move.
    Jump Draw(int table, std::uint64_t random) const {
        const Table& t = tables_[table];
        // The top 48 bits as a fraction u of 1: u k's whole part is the column, its fractional
        // part (in 48-bit units: the product is below 2^63) the uniform that picks within it.
        const std::uint64_t scaled = (random >> 16) * static_cast<std::uint64_t>(t.halfSize);
        const std::uint64_t column = scaled >> ColumnBits;
        const std::uint64_t cell = cells_[t.first + column];
        const std::uint64_t index =
            (scaled & FractionMask) < (cell >> 16) ? column : (cell & 0xFFFF);
        // j = index + 1 counted from a corner; along the side from its middle, j - k or k - j.
        const std::int32_t k = t.halfSize;
        const std::int32_t mirror = -static_cast<std::int32_t>((random >> 2) & 1);
        const std::int32_t along = ((static_cast<std::int32_t>(index) + 1 - k) ^ mirror) - mirror;
        // The side (k, along) turned by a quarter turn s times, without a branch that the random
        // side would make the processor guess wrong half the time.
        static constexpr std::int32_t Cosine[4] = {1, 0, -1, 0};
        static constexpr std::int32_t Sine[4] = {0, 1, 0, -1};
        const std::uint64_t side = random & 3;
        return {Cosine[side] * k - Sine[side] * along, Sine[side] * k + Cosine[side] * along};
    }
    // Bytes held by all the tables.
    std::uint64_t HeldBytes() const;

    // The probabilities of leaving by the cells j = 1 .. 2k-1 of one side (j counted from a
    // corner): those of the whole distribution, so that each side's sum to 1/4. The closed form
    // by sine series, computed with additions, multiplications, divisions and square roots only,
    // so that every platform makes the same tables to the bit.
    static std::vector<double> SideExitProbabilities(std::int32_t k);

  private:
    ExitTables();

    static constexpr std::uint64_t FractionMask = ColumnUnits - 1;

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
