#include "bigdla/SparseLattice.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <type_traits>

#include "Exception.h"

namespace kelvane {

namespace {

constexpr std::int32_t FirstHalf = 8 * SparseLattice::TileCells;

// The gap along one axis between the cell v and the cells lo .. lo + size - 1.
std::uint32_t AxisGap(std::uint32_t v, std::uint32_t lo, std::uint32_t size) {
    return v < lo ? lo - v : v >= lo + size ? v - (lo + size - 1) : 0;
}

// Lowers a map of square gaps to one new cell, ring by ring about the cell's square. The gap
// to a square one ring farther out is the gap to its neighbour towards the cell plus the
// squares' size, and a map of gaps rises by at most that size a square; so once a whole ring
// from the first on keeps its values, every ring beyond does too, and the spreading stops.
// at(sx, sy) gives the gap of a square, gap(sx, sy) the new cell's, for squares on the map.
template <typename At, typename Gap>
void SpreadRings(std::int32_t sx, std::int32_t sy, std::int32_t across, std::int32_t rings, At at,
                 Gap gap) {
    bool changed = false;
    const auto lower = [&](std::int32_t cx, std::int32_t cy) {
        auto& d = at(cx, cy);
        const auto g = gap(cx, cy);
        if (d > g) {
            d = static_cast<std::remove_reference_t<decltype(d)>>(g);
            changed = true;
        }
    };
    lower(sx, sy);
    for (std::int32_t ring = 1; ring <= rings; ++ring) {
        changed = false;
        const std::int32_t x0 = std::max(sx - ring, 0), x1 = std::min(sx + ring, across - 1);
        if (sy - ring >= 0)
            for (std::int32_t cx = x0; cx <= x1; ++cx) lower(cx, sy - ring);
        if (sy + ring < across)
            for (std::int32_t cx = x0; cx <= x1; ++cx) lower(cx, sy + ring);
        const std::int32_t y1 = std::min(sy + ring - 1, across - 1);
        for (std::int32_t cy = std::max(sy - ring + 1, 0); cy <= y1; ++cy) {
            if (sx - ring >= 0) lower(sx - ring, cy);
            if (sx + ring < across) lower(sx + ring, cy);
        }
        if (!changed) break;
    }
}

// The window's rows y - 8 .. y + 8 as rows[0 .. 16], bit x - 8 of each at bit `offset`: the
// largest k < 8 (or 8) whose square about the centre holds no occupied cell. A square is free
// when every smaller one is, so that k + 1 is the count of the free squares among the nine,
// counted without a branch: where the first occupied square falls is as good as random, and a
// loop that stopped there would be guessed wrong about every other call.
std::int32_t FreeHalfSizeOfRows(const std::uint64_t* rows, std::uint32_t offset) {
    constexpr std::uint32_t Centre = SparseLattice::SmallSquares;
    std::uint64_t seen = 0;
    std::int32_t free = 0;
    for (std::uint32_t s = 0; s <= Centre; ++s) {
        seen |= rows[Centre - s] | rows[Centre + s];
        const std::uint64_t square = ((std::uint64_t{2} << (2 * s)) - 1) << (Centre - s);
        free += (seen & (square << offset)) == 0;
    }
    return free - 1;
}

}  // namespace

SparseLattice::SparseLattice(Contact contact) : contact_(contact) { Cover(0); }

SparseLattice::~SparseLattice() = default;

void SparseLattice::Cover(std::int32_t radius) {
    std::int32_t half = std::max(half_, FirstHalf);
    while (half < radius + ReachMargin()) half *= 2;
    if (half == half_) return;
    try {
        const std::uint32_t across = 2 * static_cast<std::uint32_t>(half) >> TileShift;
        const std::uint32_t shift = static_cast<std::uint32_t>(half - half_) >> TileShift;
        // Every occupied cell lies ReachMargin() or more inside the old square: the tiles
        // outside it are all at the gaps' cap.
        const auto grown = [&](auto& old, auto outside) {
            std::remove_reference_t<decltype(old)> map(std::size_t{across} * across, outside);
            for (std::uint32_t ty = 0; ty < tilesAcross_; ++ty)
                std::copy_n(&old[std::size_t{ty} * tilesAcross_], tilesAcross_,
                            &map[std::size_t{ty + shift} * across + shift]);
            old.swap(map);
        };
        grown(slots_, 0u);
        grown(nearSlots_, 0u);
        grown(gaps_, TileGapCap);
        distance_.assign(std::size_t{across} * across, TileDistanceCap);
        half_ = half;
        tilesAcross_ = across;
    } catch (const std::bad_alloc&) {
        throw Exception("Out of memory");
    }
    const std::int32_t centre = half_ >> TileShift;
    for (std::size_t i = 0; i < occupiedTiles_.size(); i += 2)
        SpreadTileDistance(static_cast<std::uint32_t>(occupiedTiles_[i] + centre),
                           static_cast<std::uint32_t>(occupiedTiles_[i + 1] + centre));
}

SparseLattice::Tile& SparseLattice::TileFor(std::int32_t x, std::int32_t y) {
    std::uint32_t& slot = slots_[TileIndex(x, y)];
    if (slot == 0) {
        try {
            if (static_cast<std::uint64_t>(tileCount_) == chunks_.size() * ChunkTiles)
                chunks_.emplace_back(new Tile[ChunkTiles]());
        } catch (const std::bad_alloc&) {
            throw Exception("Out of memory");
        }
        slot = static_cast<std::uint32_t>(++tileCount_);
    }
    return *TileOfSlot(slot);
}

std::uint32_t SparseLattice::ThreeBits(std::int32_t x, std::int32_t y) const {
    std::uint32_t bits = 0;
    for (std::int32_t i = 0; i < 3; ++i) bits |= std::uint32_t{IsOccupied(x - 1 + i, y)} << i;
    return bits;
}

bool SparseLattice::HasContact(std::int32_t x, std::int32_t y) const {
    const auto c = static_cast<std::uint32_t>(x + half_) & (TileCells - 1);
    const auto r = static_cast<std::uint32_t>(y + half_) & (TileCells - 1);
    std::uint32_t above, row, below;
    // Most cells' eight neighbours lie in their own tile.
    if (c - 1 < TileCells - 2 && r - 1 < TileCells - 2) {
        const Tile* tile = TileAt(x, y);
        if (!tile) return false;
        const std::uint64_t* rows = tile->occupied + r;
        above = static_cast<std::uint32_t>(rows[1] >> (c - 1)) & 0b111;
        row = static_cast<std::uint32_t>(rows[0] >> (c - 1)) & 0b111;
        below = static_cast<std::uint32_t>(rows[-1] >> (c - 1)) & 0b111;
    } else {
        above = ThreeBits(x, y + 1);
        row = ThreeBits(x, y);
        below = ThreeBits(x, y - 1);
    }
    const std::uint32_t across = contact_ == Contact::Eight ? 0b111 : 0b010;
    return ((above | below) & across) || (row & 0b101);
}

void SparseLattice::Occupy(std::int32_t x, std::int32_t y) {
    Tile& tile = TileFor(x, y);
    tile.occupied[y & (TileCells - 1)] |= std::uint64_t{1} << (x & (TileCells - 1));
    const bool first = tile.blocks == 0;
    const int block = (((y & (TileCells - 1)) >> BlockShift) << BlockShift) +
                      ((x & (TileCells - 1)) >> BlockShift);
    tile.blocks |= std::uint64_t{1} << block;
    const auto ux = static_cast<std::uint32_t>(x + half_);
    const auto uy = static_cast<std::uint32_t>(y + half_);
    if (first) {
        const auto tx = static_cast<std::int32_t>(ux >> TileShift);
        const auto ty = static_cast<std::int32_t>(uy >> TileShift);
        const std::int32_t centre = half_ >> TileShift;
        occupiedTiles_.push_back(tx - centre);
        occupiedTiles_.push_back(ty - centre);
        SpreadTileDistance(static_cast<std::uint32_t>(tx), static_cast<std::uint32_t>(ty));
        // Every tile within one of an occupied tile has block distances; one that had none
        // until now had no occupied block within the cap, and starts at the cap.
        for (std::int32_t j = -1; j <= 1; ++j)
            for (std::int32_t i = -1; i <= 1; ++i) MakeNear(tx + i, ty + j);
    }
    SpreadTileGaps(ux, uy);
    SpreadBlockGaps(ux, uy);
}

// The tiles a new occupied tile brings nearer lie on paths out from it: the map is the least
// distance to an occupied tile, which rises by at most 1 a tile, so a tile of ring r + 1 that
// comes nearer has its neighbour on ring r towards the new tile (straight in from a side, or
// diagonally in from a corner) come nearer too. So each ring is read only where the ring
// before it changed, side by side: a tile at the cluster's rim brings nearer a wedge out to the
// cap, not the 255 whole rings about it. The same tiles change as ring after whole ring until
// one keeps its distances.
void SparseLattice::SpreadTileDistance(std::uint32_t tx, std::uint32_t ty) {
    const auto sx = static_cast<std::int32_t>(tx), sy = static_cast<std::int32_t>(ty);
    const auto across = static_cast<std::int32_t>(tilesAcross_);
    const auto lower = [&](std::int32_t cx, std::int32_t cy, std::int32_t ring) {
        if (cx < 0 || cy < 0 || cx >= across || cy >= across) return false;
        std::uint8_t& d = distance_[std::size_t(cy) * tilesAcross_ + cx];
        if (d <= ring) return false;
        d = static_cast<std::uint8_t>(ring);
        return true;
    };
    lower(sx, sy, 0);
    // Each side's tiles (right, top, left, bottom) by their offset j along it from the side's
    // middle, corners excepted: the range of those that changed. The corners (+, +), (-, +),
    // (-, -) and (+, -): whether they did. The centre counts as all of ring 0's, so that ring 1
    // is read whole.
    struct Range {
        std::int32_t lo, hi;
    };
    Range sides[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    bool corners[4] = {true, true, true, true};
    // A side's ends, at j = -ring and j = ring, are these corners.
    static constexpr int LowCorner[4] = {3, 1, 2, 2}, HighCorner[4] = {0, 0, 1, 3};
    static constexpr std::int32_t CornerX[4] = {1, -1, -1, 1}, CornerY[4] = {1, 1, -1, -1};
    for (std::int32_t ring = 1; ring <= TileDistanceCap; ++ring) {
        const auto cell = [&](int side, std::int32_t j, std::int32_t& cx, std::int32_t& cy) {
            cx = side == 0 ? sx + ring : side == 2 ? sx - ring : sx + j;
            cy = side == 1 ? sy + ring : side == 3 ? sy - ring : sy + j;
        };
        bool any = false;
        Range next[4];
        for (int side = 0; side < 4; ++side) {
            // The tiles in from this ring's side: the last ring's side, and its ends.
            std::int32_t from = sides[side].lo, to = sides[side].hi;
            if (corners[LowCorner[side]]) {
                from = -(ring - 1);
                to = std::max(to, from);
            }
            if (corners[HighCorner[side]]) {
                to = ring - 1;
                from = std::min(from, to);
            }
            next[side] = {ring, -ring};
            for (std::int32_t j = from; j <= to; ++j) {
                std::int32_t cx, cy;
                cell(side, j, cx, cy);
                if (lower(cx, cy, ring)) {
                    next[side].lo = std::min(next[side].lo, j);
                    next[side].hi = std::max(next[side].hi, j);
                    any = true;
                }
            }
        }
        for (int c = 0; c < 4; ++c) {
            corners[c] = corners[c] && lower(sx + CornerX[c] * ring, sy + CornerY[c] * ring, ring);
            any = any || corners[c];
        }
        if (!any) break;
        std::copy(std::begin(next), std::end(next), std::begin(sides));
    }
}

// A tile r rings out is at a gap of 64 (r - 1) + 1 or more: from ring 5 on, above the cap.
void SparseLattice::SpreadTileGaps(std::uint32_t ux, std::uint32_t uy) {
    SpreadRings(
        static_cast<std::int32_t>(ux >> TileShift), static_cast<std::int32_t>(uy >> TileShift),
        static_cast<std::int32_t>(tilesAcross_), (TileGapCap - 2) / TileCells + 1,
        [&](std::int32_t cx, std::int32_t cy) -> std::uint8_t& {
            return gaps_[std::size_t(cy) * tilesAcross_ + cx];
        },
        [&](std::int32_t cx, std::int32_t cy) {
            const std::uint32_t g =
                std::max(AxisGap(ux, static_cast<std::uint32_t>(cx) * TileCells, TileCells),
                         AxisGap(uy, static_cast<std::uint32_t>(cy) * TileCells, TileCells));
            return std::min<std::uint32_t>(g, TileGapCap);
        });
}

namespace {

// Lowers `count` gaps of a row to the larger of each column's gap and the row's.
void LowerRow(std::uint8_t* gaps, const std::uint8_t* columns, std::uint8_t row,
              std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) gaps[i] = std::min(gaps[i], std::max(columns[i], row));
}

// The capped gaps along one axis between the cell v and the squares first .. first + count - 1
// of `size` cells.
void AxisGaps(std::uint32_t v, std::uint32_t first, std::uint32_t size, std::uint8_t cap,
              std::int32_t count, std::uint8_t* gaps) {
    for (std::int32_t i = 0; i < count; ++i)
        gaps[i] = static_cast<std::uint8_t>(
            std::min<std::uint32_t>(AxisGap(v, (first + i) * size, size), cap));
}

}  // namespace

// The block gaps hold, for every block, the least gap to an occupied cell (capped), so a new
// cell lowers each block to its own gap where that is smaller. A block r rings out from the
// cell's is at a gap of 8 (r - 1) + 1 or more: from ring 5 on above the cap. The 9 x 9 blocks
// about the cell's lie in the tiles next to the cell's, which all have block gaps: two columns
// and two rows of them, each tile's part of a row of blocks 8 bytes. They are lowered at once,
// row by row and without a branch, which costs less than rings one at a time that stop at the
// first ring that kept its gaps (a third of the cells lower all four rings). Within the two
// columns of tiles a block beyond the 9 x 9 is above the cap and lowers nothing.
void SparseLattice::SpreadBlockGaps(std::uint32_t ux, std::uint32_t uy) {
    constexpr std::uint32_t BlockCells = 1u << BlockShift;
    constexpr std::int32_t GapRings = 4, GapSpan = 2 * GapRings + 1;
    static_assert(BlockGapCap < GapRings * BlockCells + 1,
                  "a block five rings out is above the cap");
    const std::uint32_t bx = ux >> BlockShift, by = uy >> BlockShift;
    const std::uint32_t left = (bx - GapRings) / BlocksAcross;  // the first column of tiles
    std::uint8_t columns[2 * BlocksAcross], rows[GapSpan];
    AxisGaps(ux, left * BlocksAcross, BlockCells, BlockGapCap, 2 * BlocksAcross, columns);
    AxisGaps(uy, by - GapRings, BlockCells, BlockGapCap, GapSpan, rows);
    for (std::int32_t j = 0; j < GapSpan; ++j) {
        const std::uint32_t cy = by - GapRings + static_cast<std::uint32_t>(j);
        const std::size_t tileRow = std::size_t{cy / BlocksAcross} * tilesAcross_;
        for (std::uint32_t i = 0; i < 2; ++i) {
            Near* near = NearOfSlot(nearSlots_[tileRow + left + i]);
            LowerRow(&near->blocks[(cy % BlocksAcross) * BlocksAcross], &columns[i * BlocksAcross],
                     rows[j], BlocksAcross);
        }
    }
}

void SparseLattice::MakeNear(std::uint32_t tx, std::uint32_t ty) {
    std::uint32_t& slot = nearSlots_[std::size_t{ty} * tilesAcross_ + tx];
    if (slot) return;
    try {
        if (static_cast<std::uint64_t>(nearCount_) == nearChunks_.size() * ChunkTiles)
            nearChunks_.emplace_back(new Near[ChunkTiles]);
    } catch (const std::bad_alloc&) {
        throw Exception("Out of memory");
    }
    slot = static_cast<std::uint32_t>(++nearCount_);
    std::fill(std::begin(NearOfSlot(slot)->blocks), std::end(NearOfSlot(slot)->blocks),
              BlockGapCap);
}

// Rows y - 8 .. y + 8 from bit x - 8 on: most windows lie within one tile, whose rows are read
// where they are; the others are gathered from the (at most) 2 x 2 tiles they cross.
std::int32_t SparseLattice::FreeHalfSizeOfCells(std::int32_t x, std::int32_t y) const {
    const auto ux = static_cast<std::uint32_t>(x - SmallSquares + half_);
    const auto uy = static_cast<std::uint32_t>(y - SmallSquares + half_);
    const std::uint32_t tx = ux >> TileShift, ty = uy >> TileShift;
    const std::uint32_t offset = ux & (TileCells - 1), top = uy & (TileCells - 1);
    constexpr std::uint32_t Reach = 2 * SmallSquares;
    const bool across = offset + Reach >= TileCells, down = top + Reach >= TileCells;
    const std::size_t t = std::size_t{ty} * tilesAcross_ + tx;
    if (!across && !down) {
        const std::uint32_t slot = slots_[t];
        return slot ? FreeHalfSizeOfRows(TileOfSlot(slot)->occupied + top, offset) : SmallSquares;
    }
    static constexpr std::uint64_t Empty[TileCells] = {};
    const std::uint64_t* tiles[2][2];
    for (std::uint32_t j = 0; j < 2; ++j)
        for (std::uint32_t i = 0; i < 2; ++i) {
            const std::uint32_t slot =
                (j == 0 || down) && (i == 0 || across) ? slots_[t + j * tilesAcross_ + i] : 0;
            tiles[j][i] = slot ? TileOfSlot(slot)->occupied : Empty;
        }
    // A window across two columns of tiles starts 48 or more bits into the first: the shift
    // into the second is below 64.
    std::uint64_t window[Reach + 1];
    for (std::uint32_t i = 0; i <= Reach; ++i) {
        const std::uint32_t cy = top + i, j = cy >> TileShift, r = cy & (TileCells - 1);
        window[i] = tiles[j][0][r] >> offset;
        if (across) window[i] |= tiles[j][1][r] << (TileCells - offset);
    }
    return FreeHalfSizeOfRows(window, 0);
}

const std::uint64_t* SparseLattice::TileRows(std::int32_t tx, std::int32_t ty) const {
    const std::int64_t centre = half_ >> TileShift;
    const std::int64_t ux = tx + centre, uy = ty + centre;
    if (ux < 0 || uy < 0 || ux >= tilesAcross_ || uy >= tilesAcross_) return nullptr;
    const std::uint32_t slot =
        slots_[static_cast<std::size_t>(uy) * tilesAcross_ + static_cast<std::size_t>(ux)];
    return slot ? TileOfSlot(slot)->occupied : nullptr;
}

std::uint64_t SparseLattice::HeldBytes() const {
    return chunks_.size() * ChunkTiles * sizeof(Tile) + slots_.capacity() * sizeof(std::uint32_t) +
           gaps_.capacity() + distance_.capacity() +
           occupiedTiles_.capacity() * sizeof(std::int32_t) +
           nearChunks_.size() * ChunkTiles * sizeof(Near) +
           nearSlots_.capacity() * sizeof(std::uint32_t);
}

}  // namespace kelvane
