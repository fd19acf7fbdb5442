#include "bigdla/SparseLattice.h"

#include <algorithm>
#include <new>

#include "Exception.h"

namespace kelvane {

namespace {

constexpr std::uint8_t Far = 255;  // the distance map's cap: 255 tiles or more
constexpr std::int32_t FirstHalf = 8 * SparseLattice::TileCells;

std::int32_t EdgeOffset(std::uint32_t offset, std::uint32_t size) {
    return static_cast<std::int32_t>(std::min(offset, size - 1 - offset));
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
        std::vector<std::uint32_t> slots(std::size_t{across} * across, 0);
        const std::uint32_t shift = static_cast<std::uint32_t>(half - half_) >> TileShift;
        for (std::uint32_t ty = 0; ty < tilesAcross_; ++ty)
            std::copy_n(&slots_[std::size_t{ty} * tilesAcross_], tilesAcross_,
                        &slots[std::size_t{ty + shift} * across + shift]);
        slots_.swap(slots);
        distance_.assign(std::size_t{across} * across, Far);
        half_ = half;
        tilesAcross_ = across;
    } catch (const std::bad_alloc&) {
        throw Exception("Out of memory");
    }
    const std::int32_t centre = half_ >> TileShift;
    for (std::size_t i = 0; i < occupiedTiles_.size(); i += 2)
        SpreadDistance(occupiedTiles_[i] + centre, occupiedTiles_[i + 1] + centre);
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

void SparseLattice::MarkContact(std::int32_t x, std::int32_t y) {
    TileFor(x, y).contact[y & (TileCells - 1)] |= std::uint64_t{1} << (x & (TileCells - 1));
}

void SparseLattice::Occupy(std::int32_t x, std::int32_t y) {
    Tile& tile = TileFor(x, y);
    tile.occupied[y & (TileCells - 1)] |= std::uint64_t{1} << (x & (TileCells - 1));
    const bool first = tile.blocks == 0;
    const int block = (((y & (TileCells - 1)) >> BlockShift) << BlockShift) +
                      ((x & (TileCells - 1)) >> BlockShift);
    tile.blocks |= std::uint64_t{1} << block;
    if (first) {
        const auto tx =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(x + half_) >> TileShift);
        const auto ty =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(y + half_) >> TileShift);
        const std::int32_t centre = half_ >> TileShift;
        occupiedTiles_.push_back(tx - centre);
        occupiedTiles_.push_back(ty - centre);
        SpreadDistance(tx, ty);
    }
    MarkContact(x - 1, y);
    MarkContact(x + 1, y);
    MarkContact(x, y - 1);
    MarkContact(x, y + 1);
    if (contact_ == Contact::Eight) {
        MarkContact(x - 1, y - 1);
        MarkContact(x + 1, y - 1);
        MarkContact(x - 1, y + 1);
        MarkContact(x + 1, y + 1);
    }
}

// The distance map is 1-Lipschitz in the Chebyshev metric, and so is the distance to the new
// tile: once a whole ring about it keeps its values, every ring beyond does too (each of its
// tiles has a neighbour on the ring within one), and the spreading stops there.
void SparseLattice::SpreadDistance(std::int32_t tx, std::int32_t ty) {
    const auto across = static_cast<std::int32_t>(tilesAcross_);
    distance_[std::size_t(ty) * tilesAcross_ + tx] = 0;
    for (std::int32_t ring = 1; ring < Far; ++ring) {
        bool changed = false;
        const std::int32_t y0 = std::max(ty - ring, 0), y1 = std::min(ty + ring, across - 1);
        const std::int32_t x0 = std::max(tx - ring, 0), x1 = std::min(tx + ring, across - 1);
        const auto lower = [&](std::int32_t cx, std::int32_t cy) {
            std::uint8_t& d = distance_[std::size_t(cy) * tilesAcross_ + cx];
            if (d > ring) {
                d = static_cast<std::uint8_t>(ring);
                changed = true;
            }
        };
        for (std::int32_t cy = y0; cy <= y1; ++cy) {
            if (cy == ty - ring || cy == ty + ring) {
                for (std::int32_t cx = x0; cx <= x1; ++cx) lower(cx, cy);
            } else {
                if (tx - ring >= 0) lower(tx - ring, cy);
                if (tx + ring < across) lower(tx + ring, cy);
            }
        }
        if (!changed) break;
    }
}

std::int32_t SparseLattice::FreeHalfSize(std::int32_t x, std::int32_t y) const {
    const auto ux = static_cast<std::uint32_t>(x + half_);
    const auto uy = static_cast<std::uint32_t>(y + half_);
    const std::int32_t tiles = distance_[TileIndex(x, y)];
    const std::int32_t edge = std::min(EdgeOffset(ux & (TileCells - 1), TileCells),
                                       EdgeOffset(uy & (TileCells - 1), TileCells));
    std::int32_t k = tiles >= 1 ? TileCells * (tiles - 1) + edge : -1;
    if (k >= SmallSquares) return k;
    k = std::max(k, FreeHalfSizeOfBlocks(x, y));
    if (k >= SmallSquares) return k;
    return std::max(k, FreeHalfSizeOfCells(x, y));
}

// Occupied blocks at least s + 1 blocks away (Chebyshev) from the walker's leave every cell
// within 8 s + 1 + (the walker's least offset to its block's sides) free but the farthest.
std::int32_t SparseLattice::FreeHalfSizeOfBlocks(std::int32_t x, std::int32_t y) const {
    constexpr std::int32_t BlockCells = 1 << BlockShift;
    constexpr std::int32_t BlocksAcross = TileCells / BlockCells;
    const auto ux = static_cast<std::uint32_t>(x + half_);
    const auto uy = static_cast<std::uint32_t>(y + half_);
    const std::uint32_t tx = ux >> TileShift, ty = uy >> TileShift;
    // The blocks of the 3 x 3 tiles about the walker's, a row of 24 bits each.
    std::uint32_t rows[3 * BlocksAcross] = {};
    for (std::uint32_t j = 0; j < 3; ++j)
        for (std::uint32_t i = 0; i < 3; ++i) {
            const std::uint32_t slot = slots_[std::size_t{ty + j - 1} * tilesAcross_ + tx + i - 1];
            if (slot == 0) continue;
            const std::uint64_t blocks = TileOfSlot(slot)->blocks;
            if (blocks == 0) continue;
            for (std::uint32_t r = 0; r < BlocksAcross; ++r)
                rows[BlocksAcross * j + r] |=
                    static_cast<std::uint32_t>((blocks >> (BlocksAcross * r)) & 0xFF)
                    << (BlocksAcross * i);
        }
    const std::int32_t bx = BlocksAcross + static_cast<std::int32_t>((ux >> BlockShift) & 7);
    const std::int32_t by = BlocksAcross + static_cast<std::int32_t>((uy >> BlockShift) & 7);
    std::uint32_t seen = 0;
    std::int32_t free = -1;
    for (std::int32_t s = 0; s <= BlocksAcross; ++s) {
        seen |= rows[by - s] | rows[by + s];
        if ((seen >> (bx - s)) & ((2u << (2 * s)) - 1)) break;
        free = s;
    }
    if (free < 0) return -1;
    const std::int32_t edge = std::min(EdgeOffset(ux & (BlockCells - 1), BlockCells),
                                       EdgeOffset(uy & (BlockCells - 1), BlockCells));
    return BlockCells * free + edge;
}

std::uint64_t SparseLattice::RowBits(std::int32_t x0, std::int32_t y) const {
    const Tile* lo = TileAt(x0, y);
    const Tile* hi = TileAt(x0 + TileCells, y);
    const std::uint32_t offset = static_cast<std::uint32_t>(x0 + half_) & (TileCells - 1);
    const std::uint32_t row = static_cast<std::uint32_t>(y + half_) & (TileCells - 1);
    const std::uint64_t low = lo ? lo->occupied[row] : 0;
    const std::uint64_t high = hi ? hi->occupied[row] : 0;
    return offset == 0 ? low : (low >> offset) | (high << (TileCells - offset));
}

std::int32_t SparseLattice::FreeHalfSizeOfCells(std::int32_t x, std::int32_t y) const {
    std::uint64_t seen = 0;
    const std::int32_t x0 = x - SmallSquares;
    for (std::int32_t s = 0; s <= SmallSquares; ++s) {
        seen |= RowBits(x0, y - s) | RowBits(x0, y + s);
        if ((seen >> (SmallSquares - s)) & ((std::uint64_t{2} << (2 * s)) - 1)) return s - 1;
    }
    return SmallSquares;
}

std::uint64_t SparseLattice::HeldBytes() const {
    return chunks_.size() * ChunkTiles * sizeof(Tile) + slots_.capacity() * sizeof(std::uint32_t) +
           distance_.capacity() + occupiedTiles_.capacity() * sizeof(std::int32_t);
}

}  // namespace kelvane
