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
        const std::uint32_t shift = static_cast<std::uint32_t>(half - half_) >> TileShift;
        for (std::vector<std::uint32_t>* old : {&slots_, &nearSlots_}) {
            std::vector<std::uint32_t> slots(std::size_t{across} * across, 0);
            for (std::uint32_t ty = 0; ty < tilesAcross_; ++ty)
                std::copy_n(&(*old)[std::size_t{ty} * tilesAcross_], tilesAcross_,
                            &slots[std::size_t{ty + shift} * across + shift]);
            old->swap(slots);
        }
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
    const bool firstInBlock = !((tile.blocks >> block) & 1);
    tile.blocks |= std::uint64_t{1} << block;
    const auto ux = static_cast<std::uint32_t>(x + half_);
    const auto uy = static_cast<std::uint32_t>(y + half_);
    if (first) {
        const auto tx = static_cast<std::int32_t>(ux >> TileShift);
        const auto ty = static_cast<std::int32_t>(uy >> TileShift);
        const std::int32_t centre = half_ >> TileShift;
        occupiedTiles_.push_back(tx - centre);
        occupiedTiles_.push_back(ty - centre);
        SpreadDistance(tx, ty);
        // Every tile within one of an occupied tile has block distances; one that had none
        // until now had no occupied block within the cap, and starts at the cap.
        for (std::int32_t j = -1; j <= 1; ++j)
            for (std::int32_t i = -1; i <= 1; ++i) MakeNear(tx + i, ty + j);
    }
    if (firstInBlock) SpreadBlockDistance(ux >> BlockShift, uy >> BlockShift);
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
    std::fill(std::begin(NearOfSlot(slot)->blocks), std::end(NearOfSlot(slot)->blocks), BlockCap);
}

// As SpreadDistance, in blocks, to the cap, which reaches no farther than the next tile.
void SparseLattice::SpreadBlockDistance(std::uint32_t bx, std::uint32_t by) {
    const auto at = [&](std::uint32_t cx, std::uint32_t cy) -> std::uint8_t& {
        const std::uint32_t slot =
            nearSlots_[std::size_t{cy / BlocksAcross} * tilesAcross_ + cx / BlocksAcross];
        return NearOfSlot(slot)->blocks[(cy % BlocksAcross) * BlocksAcross + cx % BlocksAcross];
    };
    at(bx, by) = 0;
    for (std::uint32_t ring = 1; ring < BlockCap; ++ring) {
        bool changed = false;
        const auto lower = [&](std::uint32_t cx, std::uint32_t cy) {
            std::uint8_t& d = at(cx, cy);
            if (d > ring) {
                d = static_cast<std::uint8_t>(ring);
                changed = true;
            }
        };
        for (std::uint32_t cx = bx - ring; cx <= bx + ring; ++cx) {
            lower(cx, by - ring);
            lower(cx, by + ring);
        }
        for (std::uint32_t cy = by - ring + 1; cy < by + ring; ++cy) {
            lower(bx - ring, cy);
            lower(bx + ring, cy);
        }
        if (!changed) break;
    }
}

// Occupied tiles m or more tiles away (Chebyshev) leave every cell free within
// 64 (m - 1) + 1 + (the walker's least offset to its tile's sides) but the farthest; so for
// blocks.
std::int32_t SparseLattice::FreeHalfSize(std::int32_t x, std::int32_t y) const {
    const auto ux = static_cast<std::uint32_t>(x + half_);
    const auto uy = static_cast<std::uint32_t>(y + half_);
    const std::size_t t = TileIndex(x, y);
    const std::int32_t tiles = distance_[t];
    const std::int32_t edge = std::min(EdgeOffset(ux & (TileCells - 1), TileCells),
                                       EdgeOffset(uy & (TileCells - 1), TileCells));
    if (tiles >= 2) return TileCells * (tiles - 1) + edge;
    const std::int32_t blocks = NearOfSlot(nearSlots_[t])
                                    ->blocks[((uy >> BlockShift) % BlocksAcross) * BlocksAcross +
                                             (ux >> BlockShift) % BlocksAcross];
    std::int32_t k = tiles == 1 ? edge : -1;
    if (blocks >= 1) {
        constexpr std::int32_t BlockCells = 1 << BlockShift;
        const std::int32_t blockEdge = std::min(EdgeOffset(ux & (BlockCells - 1), BlockCells),
                                                EdgeOffset(uy & (BlockCells - 1), BlockCells));
        k = std::max(k, BlockCells * (blocks - 1) + blockEdge);
    }
    if (k >= SmallSquares) return k;
    return std::max(k, FreeHalfSizeOfCells(x, y));
}

// Rows y - 8 .. y + 8 from bit x - 8 on, from the (at most) 2 x 2 tiles they cross.
std::int32_t SparseLattice::FreeHalfSizeOfCells(std::int32_t x, std::int32_t y) const {
    const auto ux = static_cast<std::uint32_t>(x - SmallSquares + half_);
    const auto uy = static_cast<std::uint32_t>(y - SmallSquares + half_);
    const std::uint32_t tx = ux >> TileShift, ty = uy >> TileShift;
    const std::uint32_t offset = ux & (TileCells - 1);
    const std::uint64_t* rows[2][2];
    static constexpr std::uint64_t Empty[TileCells] = {};
    for (std::uint32_t j = 0; j < 2; ++j)
        for (std::uint32_t i = 0; i < 2; ++i) {
            const std::uint32_t slot = slots_[std::size_t{ty + j} * tilesAcross_ + tx + i];
            rows[j][i] = slot ? TileOfSlot(slot)->occupied : Empty;
        }
    const auto row = [&](std::uint32_t cy) {
        const std::uint32_t j = (cy >> TileShift) - ty, r = cy & (TileCells - 1);
        const std::uint64_t low = rows[j][0][r];
        return offset == 0 ? low : (low >> offset) | (rows[j][1][r] << (TileCells - offset));
    };
    const std::uint32_t cy = uy + SmallSquares;
    std::uint64_t seen = 0;
    for (std::uint32_t s = 0; s <= SmallSquares; ++s) {
        seen |= row(cy - s) | row(cy + s);
        if ((seen >> (SmallSquares - s)) & ((std::uint64_t{2} << (2 * s)) - 1))
            return static_cast<std::int32_t>(s) - 1;
    }
    return SmallSquares;
}

std::uint64_t SparseLattice::HeldBytes() const {
    return chunks_.size() * ChunkTiles * sizeof(Tile) + slots_.capacity() * sizeof(std::uint32_t) +
           distance_.capacity() + occupiedTiles_.capacity() * sizeof(std::int32_t) +
           nearChunks_.size() * ChunkTiles * sizeof(Near) +
           nearSlots_.capacity() * sizeof(std::uint32_t);
}

}  // namespace kelvane
