#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "growth/GrowthRules.h"
#include "measure/TiledCells.h"

namespace kelvane {

// The big-cluster model's lattice: the occupied cells, as bits in tiles of 64 x 64 cells
// allocated when a cell of theirs is first occupied (a tile never allocated reads as all free),
// and summaries for the walk's jumps. Two are gaps between a square and the nearest occupied
// cell (the least Chebyshev distance from the cell to a cell of the square; 0 when the square
// holds one): for every tile of the covered square, capped at 255, and for the 8 x 8 blocks of
// the tiles within one of an occupied tile, capped at 32. The caps keep the spreading of a new
// cell's gaps within four tiles. The third reaches farther at a coarser grain: for every tile,
// the Chebyshev distance in tiles to the nearest tile that holds an occupied cell, capped at
// 255, spread only when a tile takes its first cell. The covered square |x|, |y| < Reach()
// doubles as the cluster needs. The measures read the occupied cells through TiledCells.
class SparseLattice : public TiledCells {
  public:
    static constexpr int TileShift = 6;
    static constexpr std::int32_t TileCells = 1 << TileShift;
    static_assert(TileShift == TiledCells::TileShift);
    static constexpr int BlockShift = 3;  // the 8 x 8 blocks within a tile

    explicit SparseLattice(Contact contact);
    ~SparseLattice();

    // The covered square's half-size: cells with |x|, |y| < Reach() may be read and occupied.
    std::int32_t Reach() const { return half_; }
    // Covers every cell within `radius` (Chebyshev) of the origin and a margin of
    // ReachMargin() beyond it. Throws Exception("Out of memory") when it cannot.
    void Cover(std::int32_t radius);
    static constexpr std::int32_t ReachMargin() { return 4 * TileCells; }

    bool IsOccupied(std::int32_t x, std::int32_t y) const {
        const Tile* tile = TileAt(x, y);
        return tile && Bit(tile->occupied, x, y);
    }
    // Whether the cell has an occupied neighbour (of four, or of eight with Contact::Eight).
    // From the occupied bits of the three rows about it: read only next to the cluster.
    bool HasContact(std::int32_t x, std::int32_t y) const;
    // Occupies a free cell with |x|, |y| < Reach() - 1.
    void Occupy(std::int32_t x, std::int32_t y);

    // A half-size k >= 0 such that no cell of the square |dx|, |dy| <= k about (x, y) is
    // occupied, or -1 when (x, y) itself is. Exact up to SmallSquares (the largest such k when
    // it is below SmallSquares), a lower bound above, from the summaries. For cells at least
    // 2 * TileCells inside the covered square. Inline: the walk asks once a move.
    //
    // An occupied cell at a gap g >= 1 from the walker's square lies g + (the walker's offset
    // to that side) or more from the walker, so the square about it of half-size g - 1 + its
    // least offset to the sides is free; occupied tiles m or more tiles away, 64 (m - 1) + 1 +
    // that offset. A tile at a gap above the blocks' cap learns nothing from its blocks (a
    // block's gap is at least its tile's), and one above 64 has none: no tile next to it holds
    // an occupied cell.
    std::int32_t FreeHalfSize(std::int32_t x, std::int32_t y) const {
        const auto ux = static_cast<std::uint32_t>(x + half_);
        const auto uy = static_cast<std::uint32_t>(y + half_);
        const std::size_t t = TileIndex(x, y);
        const std::int32_t tileGap = gaps_[t];
        const std::int32_t edge = std::min(EdgeOffset(ux, TileCells), EdgeOffset(uy, TileCells));
        std::int32_t k = tileGap >= 1 ? tileGap - 1 + edge : -1;
        if (tileGap == TileGapCap) return std::max(k, TileCells * (distance_[t] - 1) + edge);
        if (tileGap > BlockGapCap) return k;
        const std::int32_t blockGap =
            NearOfSlot(nearSlots_[t])
                ->blocks[((uy >> BlockShift) % BlocksAcross) * BlocksAcross +
                         (ux >> BlockShift) % BlocksAcross];
        if (blockGap >= 1) {
            constexpr std::uint32_t BlockCells = 1 << BlockShift;
            const std::int32_t blockEdge =
                std::min(EdgeOffset(ux, BlockCells), EdgeOffset(uy, BlockCells));
            k = std::max(k, blockGap - 1 + blockEdge);
        }
        if (k >= SmallSquares) return k;
        return std::max(k, FreeHalfSizeOfCells(x, y));
    }
    static constexpr std::int32_t SmallSquares = 8;

    std::uint64_t HeldBytes() const;
    std::int64_t Tiles() const { return tileCount_; }

    // The occupied cells for the measures: the tiles in the order they took their first cell.
    std::size_t OccupiedTileCount() const override { return occupiedTiles_.size() / 2; }
    TileCoordinates OccupiedTile(std::size_t i) const override {
        return {occupiedTiles_[2 * i], occupiedTiles_[2 * i + 1]};
    }
    const std::uint64_t* TileRows(std::int32_t tx, std::int32_t ty) const override;

  private:
    struct Tile {
        std::uint64_t occupied[TileCells];  // row y & 63, bit x & 63
        std::uint64_t blocks;  // bit 8 * (row of blocks) + column: the block holds an occupied cell
    };
    static constexpr std::int32_t BlocksAcross = TileCells >> BlockShift;
    static constexpr std::uint8_t TileGapCap = 255;
    static constexpr std::uint8_t TileDistanceCap = 255;
    static constexpr std::uint8_t BlockGapCap = 32;
    struct Near {
        std::uint8_t blocks[BlocksAcross * BlocksAcross];  // each block's capped gap
    };
    // The cell's least distance to the sides of its square of `size` (a power of two) cells.
    static std::int32_t EdgeOffset(std::uint32_t u, std::uint32_t size) {
        const std::uint32_t offset = u & (size - 1);
        return static_cast<std::int32_t>(std::min(offset, size - 1 - offset));
    }
    static bool Bit(const std::uint64_t* rows, std::int32_t x, std::int32_t y) {
        return (rows[y & (TileCells - 1)] >> (x & (TileCells - 1))) & 1;
    }

    std::size_t TileIndex(std::int32_t x, std::int32_t y) const {
        const auto tx = static_cast<std::uint32_t>(x + half_) >> TileShift;
        const auto ty = static_cast<std::uint32_t>(y + half_) >> TileShift;
        return std::size_t{ty} * tilesAcross_ + tx;
    }
    const Tile* TileAt(std::int32_t x, std::int32_t y) const {
        const std::uint32_t slot = slots_[TileIndex(x, y)];
        return slot ? TileOfSlot(slot) : nullptr;
    }
    Tile* TileOfSlot(std::uint32_t slot) const {
        return &chunks_[(slot - 1) >> ChunkShift][(slot - 1) & (ChunkTiles - 1)];
    }
    Tile& TileFor(std::int32_t x, std::int32_t y);
    Near* NearOfSlot(std::uint32_t slot) const {
        return &nearChunks_[(slot - 1) >> ChunkShift][(slot - 1) & (ChunkTiles - 1)];
    }
    // The block distances of the tile (tx, ty) of the covered square, made (all at the cap)
    // if it had none.
    void MakeNear(std::uint32_t tx, std::uint32_t ty);
    // Lowers the gaps to a newly occupied cell, (ux, uy) from the covered square's corner.
    void SpreadBlockGaps(std::uint32_t ux, std::uint32_t uy);
    void SpreadTileGaps(std::uint32_t ux, std::uint32_t uy);
    // Lowers the tile distances to a tile that has just taken its first occupied cell.
    void SpreadTileDistance(std::uint32_t tx, std::uint32_t ty);
    // Bits x - 1 .. x + 1 of row y, as bits 0 .. 2.
    std::uint32_t ThreeBits(std::int32_t x, std::int32_t y) const;
    // The largest k < SmallSquares (or SmallSquares) whose square about (x, y) is free, from
    // the cells.
    std::int32_t FreeHalfSizeOfCells(std::int32_t x, std::int32_t y) const;

    static constexpr int ChunkShift = 10;
    static constexpr std::uint32_t ChunkTiles = 1u << ChunkShift;

    Contact contact_;
    std::int32_t half_ = 0;
    std::uint32_t tilesAcross_ = 0;
    std::vector<std::uint32_t> slots_;    // a tile's slot + 1 in chunks_, or 0
    std::vector<std::uint8_t> gaps_;      // each tile's capped gap
    std::vector<std::uint8_t> distance_;  // each tile's capped distance to an occupied tile
    std::vector<std::unique_ptr<Tile[]>> chunks_;
    std::int64_t tileCount_ = 0;
    std::vector<std::uint32_t> nearSlots_;  // a tile's slot + 1 in nearChunks_, or 0
    std::vector<std::unique_ptr<Near[]>> nearChunks_;
    std::int64_t nearCount_ = 0;
    // Tiles that hold an occupied cell, in the order they took their first, for spreading the
    // tile distances again when the covered square grows.
    std::vector<std::int32_t> occupiedTiles_;  // pairs of tile coordinates about the origin
};

}  // namespace kelvane
