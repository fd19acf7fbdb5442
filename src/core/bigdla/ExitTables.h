#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

// Where the simple lattice walk started at the centre of a square of half-size k first leaves
// it: a cell of the boundary |dx| = k or |dy| = k other than the four corners, which cannot be
// reached first. The tables hold that distribution exactly for every half-size up to 31 and for
// 16 sizes a doubling above, and draw from it in constant time.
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
    // A draw from one table with one 64-bit output of WideRandom.
    Jump Draw(int table, std::uint64_t random) const;

    // The probabilities of leaving by the cells j = 1 .. 2k-1 of one side (j counted from a
    // corner), each a quarter of the whole distribution's: the closed form by sine series,
    // computed with additions, multiplications, divisions and square roots only, so that every
    // platform makes the same tables to the bit.
    static std::vector<double> SideExitProbabilities(std::int32_t k);
};

}  // namespace kelvane
