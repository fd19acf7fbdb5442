#include "measure/TiledBoxCounting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <utility>
#include <vector>

#include "measure/RadixSort.h"

namespace kelvane {

namespace {

constexpr int Shift = TiledCells::TileShift;
constexpr std::int64_t Cells = TiledCells::TileCells;
// The sides of the boxes within a box of 64: 1, 2, 4 … 64.
constexpr int Levels = Shift + 1;
using Rows = std::array<std::uint64_t, Cells>;

// Floor division by 64, for negative coordinates too.
std::int64_t Tiles(std::int64_t v) { return v >> Shift; }

struct Bounds {
    std::int64_t minX = std::numeric_limits<std::int64_t>::max();
    std::int64_t minY = std::numeric_limits<std::int64_t>::max();
    std::int64_t maxX = std::numeric_limits<std::int64_t>::min();
    std::int64_t maxY = std::numeric_limits<std::int64_t>::min();
    bool any = false;
};

Bounds CellBounds(const TiledCells& cells) {
    Bounds b;
    for (std::size_t i = 0; i < cells.OccupiedTileCount(); ++i) {
        const auto [tx, ty] = cells.OccupiedTile(i);
        const std::uint64_t* rows = cells.TileRows(tx, ty);
        if (!rows) continue;
        std::uint64_t columns = 0;
        int first = -1, last = -1;
        for (int j = 0; j < Cells; ++j) {
            if (!rows[j]) continue;
            columns |= rows[j];
            if (first < 0) first = j;
            last = j;
        }
        if (!columns) continue;
        const std::int64_t x0 = std::int64_t{tx} * Cells, y0 = std::int64_t{ty} * Cells;
        b.minX = std::min(b.minX, x0 + std::countr_zero(columns));
        b.maxX = std::max(b.maxX, x0 + Cells - 1 - std::countl_zero(columns));
        b.minY = std::min(b.minY, y0 + first);
        b.maxY = std::max(b.maxY, y0 + last);
        b.any = true;
    }
    return b;
}

// Folded to the level of side s = 2^k, bit p of a row j that is a multiple of s tells whether
// the box's columns p .. p + s - 1 of its rows j .. j + s - 1 hold a cell; the boxes of side s
// are those bits at the multiples of s.
constexpr std::array<std::uint64_t, Levels> BoxBits = {
    ~std::uint64_t{0},
    0x5555555555555555ull,
    0x1111111111111111ull,
    0x0101010101010101ull,
    0x0001000100010001ull,
    0x0000000100000001ull,
    1,
};

// Adds the boxes of each side from 1 to 64 that hold a cell of this box of 64's rows; whether
// any does.
bool CountWithin(Rows& rows, std::array<std::int64_t, Levels>& boxes) {
    std::int64_t count = 0;
    for (const std::uint64_t row : rows) count += std::popcount(row);
    if (count == 0) return false;
    boxes[0] += count;
    for (int k = 1; k < Levels; ++k) {
        const int side = 1 << k, half = side / 2;
        count = 0;
        for (int j = 0; j < Cells; j += side) {
            std::uint64_t row = rows[j] | rows[j + half];
            row |= row >> half;
            rows[j] = row;
            count += std::popcount(row & BoxBits[k]);
        }
        boxes[k] += count;
    }
    return true;
}

// The rows of the box of 64 whose lower corner is the cell (64 tx + ox, 64 ty + oy), ox and oy
// from 0 to 63: from the tile there and those to its right, above and both.
void GatherRows(const TiledCells& cells, std::int32_t tx, std::int32_t ty, int ox, int oy,
                Rows& rows) {
    const std::uint64_t* tiles[2][2] = {
        {cells.TileRows(tx, ty), ox ? cells.TileRows(tx + 1, ty) : nullptr},
        {oy ? cells.TileRows(tx, ty + 1) : nullptr,
         ox && oy ? cells.TileRows(tx + 1, ty + 1) : nullptr},
    };
    for (int j = 0; j < Cells; ++j) {
        const int y = oy + j;
        const std::uint64_t* const* row = tiles[y >> Shift];
        const int r = y & (Cells - 1);
        const std::uint64_t low = row[0] ? row[0][r] : 0;
        const std::uint64_t high = row[1] ? row[1][r] : 0;
        rows[static_cast<std::size_t>(j)] = ox ? low >> ox | high << (Cells - ox) : low;
    }
}

}  // namespace

BoxCounting CountTiledBoxes(const TiledCells& cells) {
    const Bounds bounds = CellBounds(cells);
    if (!bounds.any) return {};
    const std::int64_t extent = std::max(bounds.maxX - bounds.minX, bounds.maxY - bounds.minY) + 1;
    // As for cells in a list: their places from the corner would not be 32-bit numbers.
    if (extent > std::numeric_limits<std::int32_t>::max()) return {};
    const std::int64_t sides = BoxSides(static_cast<std::int32_t>(extent));

    // The grid's boxes of 64 that some tile crosses, as b << 32 | a for the box a across and b
    // up from the corner: up to four a tile, since the grid starts within a tile.
    const std::int64_t lastA = Tiles(bounds.maxX - bounds.minX);
    const std::int64_t lastB = Tiles(bounds.maxY - bounds.minY);
    std::vector<std::uint64_t> keys;
    keys.reserve(4 * cells.OccupiedTileCount());
    for (std::size_t i = 0; i < cells.OccupiedTileCount(); ++i) {
        const auto [tx, ty] = cells.OccupiedTile(i);
        const std::int64_t x0 = std::int64_t{tx} * Cells - bounds.minX;
        const std::int64_t y0 = std::int64_t{ty} * Cells - bounds.minY;
        const std::int64_t a1 = std::min(Tiles(x0 + Cells - 1), lastA);
        const std::int64_t b1 = std::min(Tiles(y0 + Cells - 1), lastB);
        for (std::int64_t b = std::max<std::int64_t>(Tiles(y0), 0); b <= b1; ++b)
            for (std::int64_t a = std::max<std::int64_t>(Tiles(x0), 0); a <= a1; ++a)
                keys.push_back(static_cast<std::uint64_t>(b) << 32 | static_cast<std::uint64_t>(a));
    }
    RadixSort(keys);
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());

    // The grid starts ox and oy cells into the tiles of its corner.
    const std::int64_t cornerX = Tiles(bounds.minX), cornerY = Tiles(bounds.minY);
    const int ox = static_cast<int>(bounds.minX - cornerX * Cells);
    const int oy = static_cast<int>(bounds.minY - cornerY * Cells);
    std::array<std::int64_t, Levels> within{};
    std::vector<LatticePoint> held;  // the boxes of 64 that hold a cell
    Rows rows;
    for (const std::uint64_t key : keys) {
        const auto a = static_cast<std::int32_t>(key & 0xFFFFFFFFu);
        const auto b = static_cast<std::int32_t>(key >> 32);
        GatherRows(cells, static_cast<std::int32_t>(cornerX + a),
                   static_cast<std::int32_t>(cornerY + b), ox, oy, rows);
        if (CountWithin(rows, within)) held.push_back({a, b});
    }
    keys = {};

    std::vector<std::int64_t> boxes(within.begin(),
                                    within.begin() + std::min<std::int64_t>(sides, Levels));
    if (sides > Levels) {
        // Boxes of 128 and more are the boxes of 64's boxes of 2 and more.
        const std::vector<std::int64_t> larger = CountBoxSides(held, sides - Shift);
        boxes.insert(boxes.end(), larger.begin() + 1, larger.end());
    }
    return FitBoxCounts(std::move(boxes), static_cast<std::int32_t>(extent));
}

}  // namespace kelvane
