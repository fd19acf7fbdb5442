#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "GoodnessOfFit.h"
#include "WordHash.h"
#include "bigdla/ExitTables.h"
#include "bigdla/WideRandom.h"

namespace kelvane {
namespace {

// The exit chances of the cells j = 1..2k-1 of one side, by a direct solve of the discrete
// Laplace problem: the expected visits g to each inside cell of the walk from the centre solve
// g = e_centre + A g / 4 (A the inside cells' adjacency), and the walk leaves by a side cell from
// that cell's one inside neighbour, on a quarter of the neighbour's visits. Gaussian elimination
// with partial pivoting in long double on (2k - 1)^2 unknowns.
std::vector<double> SolvedSide(int k) {
    const int width = 2 * k - 1;
    const int size = width * width;
    auto index = [&](int x, int y) { return (y + k - 1) * width + (x + k - 1); };
    std::vector<std::vector<long double>> m(size, std::vector<long double>(size + 1, 0.0L));
    for (int y = 1 - k; y < k; ++y) {
        for (int x = 1 - k; x < k; ++x) {
            auto& row = m[index(x, y)];
            row[index(x, y)] = 1.0L;
            const std::pair<int, int> steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (auto [dx, dy] : steps) {
                const int nx = x + dx, ny = y + dy;
                if (std::abs(nx) < k && std::abs(ny) < k) row[index(nx, ny)] -= 0.25L;
            }
            row[size] = x == 0 && y == 0 ? 1.0L : 0.0L;
        }
    }
    for (int col = 0; col < size; ++col) {
        int pivot = col;
        for (int r = col + 1; r < size; ++r) {
            if (std::fabs(m[r][col]) > std::fabs(m[pivot][col])) pivot = r;
        }
        std::swap(m[col], m[pivot]);
        for (int r = 0; r < size; ++r) {
            if (r == col || m[r][col] == 0.0L) continue;
            const long double factor = m[r][col] / m[col][col];
            for (int c = col; c <= size; ++c) m[r][c] -= factor * m[col][c];
        }
    }
    std::vector<double> side;  // the bottom side, y = -k, from x = 1 - k
    for (int x = 1 - k; x < k; ++x) {
        const int inside = index(x, 1 - k);
        side.push_back(static_cast<double>(m[inside][size] / m[inside][inside] / 4.0L));
    }
    return side;
}

TEST(ExitTables, SideChancesSolveTheDiscreteLaplaceProblem) {
    for (int k = 1; k <= 6; ++k) {
        const std::vector<double> solved = SolvedSide(k);
        const std::vector<double> series = ExitTables::SideExitProbabilities(k);
        ASSERT_EQ(series.size(), solved.size()) << k;
        double sideSum = 0.0;
        for (std::size_t i = 0; i < solved.size(); ++i) {
            EXPECT_NEAR(series[i], solved[i], 1e-12) << "k " << k << " j " << i + 1;
            sideSum += solved[i];
        }
        EXPECT_NEAR(sideSum, 0.25, 1e-15) << k;  // the solve itself: four sides leave surely
    }
}

TEST(ExitTables, SideChancesAreTheKnownFractions) {
    const std::pair<int, std::vector<double>> cases[] = {
        {1, {1.0 / 4}},
        {3, {3.0 / 104, 3.0 / 52, 1.0 / 13, 3.0 / 52, 3.0 / 104}},
    };
    for (const auto& [k, fractions] : cases) {
        const std::vector<double> series = ExitTables::SideExitProbabilities(k);
        ASSERT_EQ(series.size(), fractions.size());
        for (std::size_t i = 0; i < series.size(); ++i) EXPECT_NEAR(series[i], fractions[i], 1e-15);
    }
}

// The same sum in long double with the library's sine and hyperbolic functions, every odd term
// down to 1e-300 (cosh(beta k) by 2 k asinh(sin(m pi / 2n)), which keeps the digits of beta for
// the long modes): where the tables stop their sums at 1e-40, and how t^k is formed, must not
// show in any cell, the cells by the corners of the largest square included.
TEST(ExitTables, SideChancesAgreeWithTheSumInLongDouble) {
    const long double pi = 3.141592653589793238462643383279502884L;
    for (int k : {57, 1000, ExitTables::MaxHalfSize}) {
        const std::int64_t n = 2 * std::int64_t{k};
        std::vector<int> cells;
        if (k <= 1000) {
            for (int j = 1; j < n; ++j) cells.push_back(j);
        } else {
            cells = {1, 2, 3, 10, 100, 1000, k / 3, k - 1, k, k + 1, int(n) - 1};
        }
        std::vector<long double> terms;  // (-1)^((m-1)/2) / cosh(beta_m k) for odd m
        for (std::int64_t m = 1; m < n; m += 2) {
            const long double beta = 2.0L * std::asinh(std::sin(pi * m / (2.0L * n)));
            if (beta * k > 690.0L) break;
            terms.push_back(((m / 2) % 2 == 0 ? 1.0L : -1.0L) / std::cosh(beta * k));
        }
        const std::vector<double> series = ExitTables::SideExitProbabilities(k);
        for (int j : cells) {
            long double sum = 0.0L;
            for (std::size_t i = 0; i < terms.size(); ++i) {
                const std::int64_t m = 2 * static_cast<std::int64_t>(i) + 1;
                sum += terms[i] * std::sin(pi * ((m * j) % (2 * n)) / n);
            }
            const long double expected = sum / n;
            EXPECT_NEAR(series[j - 1], static_cast<double>(expected),
                        static_cast<double>(1e-12L * expected))
                << "k " << k << " j " << j;
        }
    }
}

// Every table: no chance below zero, the four sides' sum 1, and the chances rising from the
// corner to the middle of the side, as the harmonic measure of a square does.
TEST(ExitTables, EveryTableIsADistributionRisingToTheMiddleOfTheSide) {
    const ExitTables& tables = ExitTables::Shared();
    for (int t = 0; t < tables.TableCount(); ++t) {
        const std::int32_t k = tables.HalfSize(t);
        const std::vector<double> side = ExitTables::SideExitProbabilities(k);
        ASSERT_EQ(side.size(), 2 * static_cast<std::size_t>(k) - 1);
        double sum = 0.0;
        for (double p : side) sum += p;
        EXPECT_NEAR(4.0 * sum, 1.0, 1e-12) << k;
        EXPECT_GT(side.front(), 0.0) << k;
        for (std::int32_t j = 1; j < k; ++j) {
            ASSERT_LT(side[j - 1], side[j]) << "k " << k << " j " << j;
        }
    }
}

// The cell of the boundary where the walk leaves: bin (side, j - 1), side 0..3 for x = k, y = k,
// x = -k, y = -k, j counted from the corner of the lower x or y.
std::size_t BoundaryBin(std::int32_t x, std::int32_t y, std::int32_t k) {
    const std::size_t cells = 2 * static_cast<std::size_t>(k) - 1;
    if (x == k) return 0 * cells + (y + k - 1);
    if (y == k) return 1 * cells + (x + k - 1);
    if (x == -k) return 2 * cells + (y + k - 1);
    return 3 * cells + (x + k - 1);
}

std::vector<double> BoundaryChances(std::int32_t k) {
    const std::vector<double> side = ExitTables::SideExitProbabilities(k);
    std::vector<double> chances;
    for (int s = 0; s < 4; ++s) chances.insert(chances.end(), side.begin(), side.end());
    return chances;
}

TEST(ExitTables, SideChancesMatchWalksFromTheCentre) {
    struct Case {
        std::int32_t k;
        int walks;
    };
    for (const Case c : {Case{3, 200000}, Case{10, 100000}, Case{40, 60000}}) {
        WideRandom random(c.k);
        std::vector<std::int64_t> counts(4 * (2 * static_cast<std::size_t>(c.k) - 1), 0);
        std::uint64_t bits = 0;
        int bitsLeft = 0;
        for (int w = 0; w < c.walks; ++w) {
            std::int32_t x = 0, y = 0;
            while (std::abs(x) < c.k && std::abs(y) < c.k) {
                if (bitsLeft == 0) {
                    bits = random.Next();
                    bitsLeft = 32;
                }
                switch (bits & 3) {
                    case 0:
                        ++x;
                        break;
                    case 1:
                        --x;
                        break;
                    case 2:
                        ++y;
                        break;
                    default:
                        --y;
                        break;
                }
                bits >>= 2;
                --bitsLeft;
            }
            ASSERT_NE(std::abs(x), std::abs(y)) << "a corner reached first";
            ++counts[BoundaryBin(x, y, c.k)];
        }
        const double p = fit::ChiSquarePValue(counts, BoundaryChances(c.k));
        EXPECT_GT(p, 1e-6) << "k " << c.k;
        RecordProperty("walks_p_k" + std::to_string(c.k), std::to_string(p));
    }
}

TEST(ExitTables, TableForTakesTheLargestHalfSizeNotAbove) {
    const ExitTables& tables = ExitTables::Shared();
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {1, 1},         {2, 2},           {31, 31},           {32, 32},       {33, 32},
        {34, 34},       {63, 62},         {64, 64},           {67, 64},       {68, 68},
        {1000, 992},    {1023, 992},      {1024, 1024},       {32767, 31744}, {32768, 32768},
        {32769, 32768}, {1 << 20, 32768}, {INT32_MAX, 32768},
    };
    for (auto [k, half] : cases) EXPECT_EQ(tables.HalfSize(tables.TableFor(k)), half) << k;
    // Every k: its table's size is at most k, and the next table's above it.
    for (std::int32_t k = 1; k <= 2 * ExitTables::MaxHalfSize; ++k) {
        const int t = tables.TableFor(k);
        ASSERT_LE(tables.HalfSize(t), k) << k;
        if (t + 1 < tables.TableCount()) {
            ASSERT_GT(tables.HalfSize(t + 1), k) << k;
        }
    }
    EXPECT_EQ(tables.TableCount(), 31 + 10 * 16 + 1);
}

// A draw is a function of one output. Its top 48 bits pick a cell of half a side, exactly by the
// table: over each alias column's run of outputs the cell changes once, from the column's own
// cell to its alias, and the runs' lengths are the cells' chances. The sweep finds that change
// by bisection through Draw alone, with the lowest 16 bits 0: side 0, j <= k. Every table.
TEST(ExitTables, DrawGivesEachCellItsChanceExactly) {
    const ExitTables& tables = ExitTables::Shared();
    const std::uint64_t span = std::uint64_t{1} << 48;
    for (int t = 0; t < tables.TableCount(); ++t) {
        const std::uint64_t k = static_cast<std::uint64_t>(tables.HalfSize(t));
        auto cellAt = [&](std::uint64_t top) {
            const ExitTables::Jump jump = tables.Draw(t, top << 16);
            return static_cast<std::uint64_t>(jump.dy + static_cast<std::int32_t>(k) - 1);
        };
        std::vector<std::uint64_t> runs(k, 0), sources(k, 0);
        for (std::uint64_t column = 0; column < k; ++column) {
            const std::uint64_t first = (column * span + k - 1) / k;
            const std::uint64_t last = ((column + 1) * span + k - 1) / k - 1;
            const std::uint64_t other = cellAt(last);
            ASSERT_LT(other, k);
            if (cellAt(first) != column) {  // all of the column given away
                runs[other] += last - first + 1;
                ++sources[other];
                continue;
            }
            std::uint64_t own = first, beyond = last + 1;  // cellAt(own) is the column's own
            while (beyond - own > 1) {
                const std::uint64_t mid = own + (beyond - own) / 2;
                (cellAt(mid) == column ? own : beyond) = mid;
            }
            runs[column] += own - first + 1;
            ++sources[column];
            if (beyond <= last) {
                ASSERT_EQ(cellAt(beyond), other);
                runs[other] += last - beyond + 1;
                ++sources[other];
            }
        }
        const std::vector<double> side = ExitTables::SideExitProbabilities(static_cast<int>(k));
        for (std::uint64_t i = 0; i < k; ++i) {
            const double chance = 4.0 * side[i] * (i + 1 < k ? 2.0 : 1.0);
            // Each run's ends are within an output of its threshold; the integer shares were
            // formed from the chances to within 1e-13 of each.
            const double slack = 2.0 * static_cast<double>(sources[i] + 1) / span + 1e-13 * chance;
            ASSERT_NEAR(static_cast<double>(runs[i]) / span, chance, slack)
                << "k " << k << " j " << i + 1;
        }
    }
}

// The lowest three bits turn and mirror the cell that the top bits picked: the eight outputs
// that differ only there give its eight images under the square's symmetries, all on the
// boundary and none a corner.
TEST(ExitTables, DrawTakesTheEightImagesOfACellFromTheLowBits) {
    const ExitTables& tables = ExitTables::Shared();
    WideRandom random(5);
    for (int t = 0; t < tables.TableCount(); ++t) {
        const std::int32_t k = tables.HalfSize(t);
        std::vector<std::uint64_t> tops = {0, (std::uint64_t{1} << 48) - 1};
        for (int i = 0; i < 64; ++i) tops.push_back(random.Next() >> 16);
        for (std::uint64_t top : tops) {
            std::set<std::pair<std::int32_t, std::int32_t>> images;
            const ExitTables::Jump base = tables.Draw(t, top << 16);
            for (std::uint64_t low = 0; low < 8; ++low) {
                const ExitTables::Jump jump = tables.Draw(t, top << 16 | low | 0xFFF8);
                ASSERT_EQ(std::max(std::abs(jump.dx), std::abs(jump.dy)), k);
                ASSERT_LT(std::min(std::abs(jump.dx), std::abs(jump.dy)), k);
                images.insert({jump.dx, jump.dy});
            }
            const std::int32_t a = base.dy;
            ASSERT_EQ(base.dx, k);
            const std::set<std::pair<std::int32_t, std::int32_t>> expected = {
                {k, a}, {k, -a}, {-k, a}, {-k, -a}, {a, k}, {-a, k}, {a, -k}, {-a, -k}};
            ASSERT_EQ(images, expected) << "k " << k << " top " << top;
        }
    }
}

// Draws from the generator's own outputs: the cells by chi-square, a table in the doubling
// range cell by cell and the largest in runs of 1024 cells, and the four sides alike.
TEST(ExitTables, DrawsFromTheGeneratorFollowTheTable) {
    const ExitTables& tables = ExitTables::Shared();
    struct Case {
        std::int32_t k, group;
        int draws;
    };
    for (const Case c : {Case{40, 1, 1000000}, Case{ExitTables::MaxHalfSize, 1024, 4000000}}) {
        const int t = tables.TableFor(c.k);
        ASSERT_EQ(tables.HalfSize(t), c.k);
        const std::int32_t cells = 2 * c.k - 1;
        const std::int32_t groups = (cells + c.group - 1) / c.group;
        std::vector<std::int64_t> counts(4 * static_cast<std::size_t>(groups), 0);
        std::vector<std::int64_t> sides(4, 0);
        WideRandom random(c.k + 1);
        for (int i = 0; i < c.draws; ++i) {
            const ExitTables::Jump jump = tables.Draw(t, random.Next());
            const std::size_t bin = BoundaryBin(jump.dx, jump.dy, c.k);
            const std::size_t side = bin / cells;
            ++counts[side * groups + (bin % cells) / c.group];
            ++sides[side];
        }
        const std::vector<double> side = ExitTables::SideExitProbabilities(c.k);
        std::vector<double> chances(counts.size(), 0.0);
        for (std::size_t s = 0; s < 4; ++s) {
            for (std::int32_t j = 0; j < cells; ++j) chances[s * groups + j / c.group] += side[j];
        }
        const double cellsP = fit::ChiSquarePValue(counts, chances);
        const double sidesP = fit::ChiSquarePValue(sides, std::vector<double>(4, 0.25));
        EXPECT_GT(cellsP, 1e-6) << c.k;
        EXPECT_GT(sidesP, 1e-6) << c.k;
        RecordProperty("draws_p_k" + std::to_string(c.k), std::to_string(cellsP));
        RecordProperty("sides_p_k" + std::to_string(c.k), std::to_string(sidesP));
    }
}

// The figure is what the Linux build computes. The suite runs as well under node (the page's
// WebAssembly) and under Wine (the Windows build), and there it proves that the tables, the
// exact chances to the last bit and the cells drawn from them, are the same on every platform,
// as a seed's cluster must be.
TEST(ExitTables, AreTheSameBitsOnEveryPlatform) {
    const ExitTables& tables = ExitTables::Shared();
    WordHash hash;
    WideRandom random(2026);
    for (int t = 0; t < tables.TableCount(); ++t) {
        for (double p : ExitTables::SideExitProbabilities(tables.HalfSize(t))) {
            std::uint64_t bits;
            std::memcpy(&bits, &p, sizeof bits);
            hash.Add(bits);
        }
        for (int i = 0; i < 1000; ++i) {
            const ExitTables::Jump jump = tables.Draw(t, random.Next());
            hash.Add(static_cast<std::uint32_t>(jump.dx));
            hash.Add(static_cast<std::uint32_t>(jump.dy));
        }
    }
    EXPECT_EQ(hash.Value(), 0x2de38dcce7a7caceu);
}

}  // namespace
}  // namespace kelvane
