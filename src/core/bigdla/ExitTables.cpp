#include "bigdla/ExitTables.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "bigdla/PlainTrig.h"

// The exit distribution, from the discrete Laplace problem. Shift the square to 0 <= X, Y <= n,
// n = 2k, and let h(X, Y) be the chance that the walk from (X, Y) leaves by the cell (j, 0) of
// the bottom side: h is the mean of its four neighbours inside, 1 at (j, 0) and 0 on the rest of
// the boundary. The sines sin(m pi X / n), m = 1..n-1, vanish on the left and right sides and
// are orthogonal on X = 1..n-1 with sum sin^2 = n/2, and sin(m pi X / n) sinh(beta (n - Y)) is
// discretely harmonic when 2 cos(m pi / n) + 2 cosh(beta) = 4. So
//   h(X, Y) = sum_m (2/n) sin(m pi j / n) sin(m pi X / n) sinh(beta_m (n - Y)) / sinh(beta_m n),
// and at the centre X = Y = k, with sinh(2x) = 2 sinh(x) cosh(x) and sin(m pi / 2) = 0 for even
// m and (-1)^((m-1)/2) for odd m,
//   P(j) = (1/n) sum_{odd m < n} (-1)^((m-1)/2) sin(m pi j / n) / cosh(beta_m k).
// That is the chance of the one cell (j, 0): each side's cells sum to 1/4. For k = 1 it gives
// 1/4, the single step. With t = e^beta = c + sqrt(c^2 - 1), c = cosh(beta) = 1 + d and
// d = 1 - cos(m pi / n) = 2 sin^2(m pi / 2n), cosh(beta k) = (t^k + t^-k) / 2.
namespace kelvane {
namespace {

constexpr std::uint64_t ColumnUnits = ExitTables::ColumnUnits;
constexpr int SmallSizes = ExitTables::SmallSizes;

// The tables' half-sizes: 1..31, then 2^p (1 + i/16) for p = 5..14 and i = 0..15, then 2^15.
std::vector<std::int32_t> TableSizes() {
    std::vector<std::int32_t> sizes;
    for (std::int32_t k = 1; k <= SmallSizes; ++k) sizes.push_back(k);
    for (int p = 5; p < 15; ++p) {
        for (std::int32_t i = 0; i < 16; ++i) sizes.push_back((16 + i) << (p - 4));
    }
    sizes.push_back(ExitTables::MaxHalfSize);
    return sizes;
}

// t^k - 1 for t = 1 + excess. Squaring the excesses, (1 + a)(1 + b) = 1 + (a + b + ab), keeps
// the digits that 1 + a would round away: for the long modes of a large square t is within 1e-4
// of 1 and k is 2^15, so t^k itself would carry k times the rounding error of t.
double PowerExcess(double excess, std::int32_t k) {
    double result = 0.0;
    for (std::uint32_t bits = static_cast<std::uint32_t>(k);; bits >>= 1) {
        if (bits & 1u) result = result + excess + result * excess;
        if (bits == 1u) return result;
        excess = excess + excess + excess * excess;
    }
}

// P(j) for j = 1..k, half a side (P(2k - j) = P(j): the sine of odd m is symmetric there).
std::vector<double> HalfSide(std::int32_t k) {
    const std::int64_t n = 2 * std::int64_t{k};
    // sin(pi turn / n) for a whole turn, turn = 0..2n-1, every sine of the sums: the first
    // quarter computed, the rest its mirror images, the same bits.
    std::vector<double> wave(2 * static_cast<std::size_t>(n));
    for (std::int64_t b = 0; b <= k; ++b) wave[b] = SinPi(b, n);
    for (std::int64_t b = k + 1; b < n; ++b) wave[b] = wave[n - b];
    for (std::int64_t b = n; b < 2 * n; ++b) wave[b] = -wave[b - n];
    std::vector<double> sums(static_cast<std::size_t>(k), 0.0);
    for (std::int64_t m = 1; m < n; m += 2) {
        const double half = SinPi(m, 2 * n);
        const double d = 2.0 * half * half;
        const double tk = 1.0 + PowerExcess(d + std::sqrt(d * (2.0 + d)), k);
        // 1 / cosh(beta k) < 1e-40 from here on (beta grows with m): below any digit of P.
        if (tk > 2e40) break;
        const double inverseCosh = 2.0 / (tk + 1.0 / tk);
        const double coefficient = (m / 2) % 2 == 0 ? inverseCosh : -inverseCosh;
        std::int64_t turn = 0;  // m j modulo 2n: sin(pi m j / n) = sin(pi turn / n)
        for (std::int32_t j = 1; j <= k; ++j) {
            turn += m;
            turn -= turn >= 2 * n ? 2 * n : 0;
            sums[j - 1] += coefficient * wave[turn];
        }
    }
    // Each P is positive; a sum that came out below zero could only be rounding in the far tail.
    for (double& p : sums) p = std::max(0.0, p / static_cast<double>(n));
    return sums;
}

// Walker's alias columns for these weights, in exact integers so that their rounding is the
// same everywhere: every column holds ColumnUnits, its own cell's share of them and the rest
// its alias's; the columns' shares sum to the weights' scaled to size * ColumnUnits exactly.
void AppendAliasColumns(const std::vector<double>& weights, std::vector<std::uint64_t>& cells) {
    const std::size_t size = weights.size();
    double total = 0.0;
    for (double w : weights) total += w;
    const double scale = static_cast<double>(size) * static_cast<double>(ColumnUnits) / total;
    std::vector<std::uint64_t> units(size);
    std::uint64_t assigned = 0;
    std::size_t largest = 0;
    for (std::size_t i = 0; i < size; ++i) {
        units[i] = static_cast<std::uint64_t>(weights[i] * scale);
        assigned += units[i];
        if (units[i] > units[largest]) largest = i;
    }
    // The few units that the truncations left (or the roundings gave too many) go to the
    // largest cell, where they change its chance least.
    units[largest] += size * ColumnUnits - assigned;

    const std::size_t first = cells.size();
    cells.resize(first + size);
    std::vector<std::uint32_t> small, large;
    for (std::size_t i = 0; i < size; ++i) {
        (units[i] < ColumnUnits ? small : large).push_back(static_cast<std::uint32_t>(i));
    }
    while (!small.empty() && !large.empty()) {
        const std::uint32_t under = small.back();
        small.pop_back();
        const std::uint32_t over = large.back();
        cells[first + under] = units[under] << 16 | over;
        units[over] -= ColumnUnits - units[under];
        if (units[over] < ColumnUnits) {
            large.pop_back();
            small.push_back(over);
        }
    }
    // What is left holds exactly ColumnUnits each (the units sum to the columns' count times
    // it): a full column, its own alias, with the largest threshold that fits.
    for (std::uint32_t full : large) cells[first + full] = (ColumnUnits - 1) << 16 | full;
}

}  // namespace

const ExitTables& ExitTables::Shared() {
    static const ExitTables tables;
    return tables;
}

ExitTables::ExitTables() {
    const std::vector<std::int32_t> sizes = TableSizes();
    std::size_t cellCount = 0;
    for (std::int32_t k : sizes) cellCount += static_cast<std::size_t>(k);
    cells_.reserve(cellCount);
    tables_.reserve(sizes.size());
    for (std::int32_t k : sizes) {
        tables_.push_back({k, static_cast<std::uint32_t>(cells_.size())});
        std::vector<double> weights = HalfSide(k);
        // Cells j < k stand for the pair j, 2k - j; the middle cell j = k for itself.
        for (std::int32_t j = 1; j < k; ++j) weights[j - 1] *= 2.0;
        AppendAliasColumns(weights, cells_);
    }
}

std::uint64_t ExitTables::HeldBytes() const {
    return sizeof(*this) + tables_.capacity() * sizeof(Table) +
           cells_.capacity() * sizeof(std::uint64_t);
}

std::vector<double> ExitTables::SideExitProbabilities(std::int32_t k) {
    std::vector<double> side = HalfSide(k);
    side.resize(2 * static_cast<std::size_t>(k) - 1);
    for (std::int32_t j = k + 1; j < 2 * k; ++j) side[j - 1] = side[2 * k - j - 1];
    return side;
}

}  // namespace kelvane
