#pragma once

#include <cstddef>
#include <cstdint>

// Occupied cells held as bits in tiles of 64 x 64 cells, as a big cluster's lattice holds them,
// for the measures that read the cells without a copy of them a particle.
namespace kelvane {

class TiledCells {
  public:
    static constexpr int TileShift = 6;
    static constexpr std::int32_t TileCells = std::int32_t{1} << TileShift;

    // The tile (tx, ty) holds the cells 64 tx <= x < 64 tx + 64, 64 ty <= y < 64 ty + 64.
    struct TileCoordinates {
        std::int32_t tx;
        std::int32_t ty;
    };

    // The tiles that hold an occupied cell, each once, in no particular order.
    virtual std::size_t OccupiedTileCount() const = 0;
    virtual TileCoordinates OccupiedTile(std::size_t i) const = 0;
    // The tile's 64 rows, row y - 64 ty with bit x - 64 tx set for an occupied cell; null for a
    // tile that holds none.
    virtual const std::uint64_t* TileRows(std::int32_t tx, std::int32_t ty) const = 0;

  protected:
    ~TiledCells() = default;
};

}  // namespace kelvane
