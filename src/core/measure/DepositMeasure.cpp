#include "measure/DepositMeasure.h"

#include <algorithm>
#include <compare>
#include <numeric>
#include <utility>
#include <vector>

#include "growth/LineSeed.h"

namespace kelvane {

namespace {

// A cell of a tree, ordered row by row so that a neighbour is found by binary search.
struct Cell {
    std::int32_t y;
    std::int32_t x;
    auto operator<=>(const Cell&) const = default;
};

// The trees' union-find: by size, with path halving.
class Forest {
  public:
    explicit Forest(std::size_t cells) : parent_(cells), size_(cells, 1) {
        std::iota(parent_.begin(), parent_.end(), std::size_t{0});
    }
    std::size_t Root(std::size_t i) {
        while (parent_[i] != i) {
            parent_[i] = parent_[parent_[i]];
            i = parent_[i];
        }
        return i;
    }
    void Join(std::size_t a, std::size_t b) {
        a = Root(a);
        b = Root(b);
        if (a == b) return;
        if (size_[a] < size_[b]) std::swap(a, b);
        parent_[b] = a;
        size_[a] += size_[b];
    }

  private:
    std::vector<std::size_t> parent_;
    std::vector<std::size_t> size_;
};

}  // namespace

std::int32_t IntoWidth(std::int32_t x, std::int32_t edgeCells) {
    const LineSeed seed{edgeCells};
    const std::int64_t width = seed.Width();
    const std::int64_t shifted = ((std::int64_t{x} + seed.edge) % width + width) % width;
    return static_cast<std::int32_t>(shifted - seed.edge);
}

DepositMeasure MeasureDeposit(std::span<const LatticePoint> particles, std::int32_t edgeCells,
                              Contact contact) {
    DepositMeasure m;
    m.particles = static_cast<std::int64_t>(particles.size());
    if (particles.empty()) return m;
    const LineSeed seed{edgeCells};

    std::int64_t heightSum = 0;
    m.highestHeight = seed.Height(particles.front().y);
    std::vector<Cell> cells;
    cells.reserve(particles.size());
    for (const LatticePoint& p : particles) {
        const std::int32_t height = seed.Height(p.y);
        heightSum += height;
        m.highestHeight = std::max(m.highestHeight, height);
        if (height > 0) cells.push_back({p.y, IntoWidth(p.x, edgeCells)});
    }
    m.meanHeight = static_cast<double>(heightSum) / static_cast<double>(particles.size());
    // ceil(9 H / 10) for H >= 0: the least h with 10 h >= 9 H.
    m.topTenthHeight = static_cast<std::int32_t>((9 * std::int64_t{m.highestHeight} + 9) / 10);

    // A particle that stuck on an occupied cell is that cell once more.
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());

    // Each pair of neighbours is joined once, from the one on the left or, in a column, the
    // lower row on the screen (larger y); the wrap makes x = E the left of x = -E.
    const auto find = [&](Cell c) -> std::ptrdiff_t {
        const auto at = std::lower_bound(cells.begin(), cells.end(), c);
        return at != cells.end() && *at == c ? at - cells.begin() : -1;
    };
    Forest forest(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell c = cells[i];
        const std::int32_t right = seed.Wrap(c.x + 1);
        Cell neighbours[4] = {{c.y, right}, {c.y - 1, c.x}, {c.y - 1, right}, {c.y + 1, right}};
        const int count = contact == Contact::Eight ? 4 : 2;
        for (int n = 0; n < count; ++n) {
            const std::ptrdiff_t j = find(neighbours[n]);
            if (j >= 0) forest.Join(i, static_cast<std::size_t>(j));
        }
    }

    // Each tree's highest cell decides whether it reaches the top tenth.
    std::vector<std::int32_t> treeTop(cells.size(), -1);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::int32_t& top = treeTop[forest.Root(i)];
        top = std::max(top, seed.Height(cells[i].y));
    }
    for (std::int32_t top : treeTop) {
        if (top < 0) continue;  // not a tree's root
        ++m.trees;
        if (10 * std::int64_t{top} >= 9 * std::int64_t{m.highestHeight}) ++m.treesReachingTop;
    }
    return m;
}

}  // namespace kelvane
