#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "growth/GrowthRules.h"

namespace kelvane {

// The DLA lattice of half-size E: the points -E..E on each axis, four bytes a cell. A cell says
// whether one of its neighbours is occupied (its four nearest, or with 8-contact the diagonal
// ones too): that is all a walker asks of the lattice at every step, and so it costs one read
// instead of four or eight. Occupying a cell marks its neighbours, and the cell itself for the
// walks that may not enter it. Walkers and occupied cells stay inside the outermost ring, which
// takes the marks of the cells next to it and, once raised, the walls that turn walkers back.
//
// Walkers never pass the kill square, so the lattice holds cells only for the points -A..A,
// A <= E, that the kill square needs: one flat block, grown geometrically (Cover) between walks
// as the kill radius grows. A run on a huge edge then holds little more than its cluster reaches,
// which in the browser, whose module memory never shrinks, is all the memory it takes.
class Lattice {
  public:
    // What a cell holds.
    static constexpr std::uint32_t NextToCluster = 1;  // one of its four neighbours is occupied
    static constexpr std::uint32_t Wall = 2;           // on the outermost ring, walls raised
    static constexpr std::uint32_t Occupied = 4;       // the cell itself

    // Throws Exception("Out of memory"), before any cell is taken, when the whole lattice could
    // never fit: natively its cells; in the browser all that its growth holds (GrowthBytes).
    explicit Lattice(std::int32_t edgeCells, Contact contact = Contact::Four);

    std::int32_t EdgeCells() const { return edge_; }
    Contact ContactRule() const { return contact_; }
    // The half-size of the block held: the cells of -A..A on each axis.
    std::int32_t HeldHalfSize() const { return held_; }
    std::uint64_t HeldBytes() const { return BytesNeeded(held_); }
    std::int32_t Stride() const { return stride_; }
    // Where the cell of (x, y) lies among the cells; x is the first index. The formula holds
    // off the cells held too, but only an index of a held cell can be read or turned back into
    // a point. Indices change when the lattice grows.
    std::ptrdiff_t Index(std::int32_t x, std::int32_t y) const {
        return (std::ptrdiff_t{x} + held_) * stride_ + (std::ptrdiff_t{y} + held_);
    }
    // The point of a held cell.
    std::int32_t X(std::ptrdiff_t index) const {
        return static_cast<std::int32_t>(index / stride_) - held_;
    }
    std::int32_t Y(std::ptrdiff_t index) const {
        return static_cast<std::int32_t>(index % stride_) - held_;
    }
    // (x, y) must lie inside the outermost held ring. Occupying a cell twice changes nothing.
    void Occupy(std::int32_t x, std::int32_t y) {
        std::uint32_t* cell = cells_.get() + Index(x, y);
        cell[-stride_] |= NextToCluster;
        cell[stride_] |= NextToCluster;
        cell[-1] |= NextToCluster;
        cell[1] |= NextToCluster;
        cell[0] |= Occupied;
        if (contact_ == Contact::Eight) {
            cell[-stride_ - 1] |= NextToCluster;
            cell[-stride_ + 1] |= NextToCluster;
            cell[stride_ - 1] |= NextToCluster;
            cell[stride_ + 1] |= NextToCluster;
        }
    }
    bool IsOccupied(std::int32_t x, std::int32_t y) const {
        return (cells_[Index(x, y)] & Occupied) != 0;
    }
    bool IsNextToCluster(std::int32_t x, std::int32_t y) const {
        return (cells_[Index(x, y)] & NextToCluster) != 0;
    }

    // Makes the lattice ready for walks with this kill radius: it holds every cell a walker
    // inside the kill square can reach (|x|, |y| <= K, with a ring to spare), growing when it
    // does not, and once the kill square reaches past the lattice (K >= E) it holds the whole
    // lattice with the outermost ring's walls raised. Called whenever the kill radius grows,
    // between walks; throws Exception("Out of memory") when a larger block cannot be had.
    void Cover(std::int32_t killRadius);
    bool WallsRaised() const { return walls_; }
    const std::uint32_t* Cells() const { return cells_.get(); }

    // The neighbour test: whether one of the four neighbours of the cell at an index is
    // occupied. It holds a copy of the pointer it reads through, so that a walk keeps it in a
    // register. The index must be of a held cell.
    struct NeighbourTest {
        const std::uint32_t* cells;
        bool operator()(std::ptrdiff_t index) const { return (cells[index] & NextToCluster) != 0; }
    };
    NeighbourTest Neighbours() const { return {cells_.get()}; }

    // Bytes the cells of this half-size take, or 0 when that does not fit in 64 bits.
    static std::uint64_t BytesNeeded(std::int32_t halfSize);
    // The most memory a lattice of this half-size takes while it grows to its full size: the
    // full block and the smaller ones before it, all of which a browser's module keeps (a freed
    // block is too small for any later one). 0 when that does not fit in 64 bits.
    static std::uint64_t GrowthBytes(std::int32_t edgeCells);

  private:
    void Hold(std::int32_t halfSize);  // a new block of this half-size, the old cells copied in
    void MarkWalls();

    std::int32_t edge_;
    Contact contact_;
    std::int32_t held_ = 0;
    std::int32_t stride_ = 0;
    // Zeroed by calloc: a large block comes as untouched zero pages natively, so only the cells
    // that walkers reach cost time and memory.
    std::unique_ptr<std::uint32_t[], decltype(&std::free)> cells_{nullptr, &std::free};
    bool walls_ = false;
};

}  // namespace kelvane
