#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace kelvane {

// The DLA lattice: (2E+1) x (2E+1) cells for the points -E..E on each axis, four bytes each.
// A cell does not say whether it is occupied but whether one of its four neighbours is: that
// is all a walker asks of the lattice at every step, and so it costs one read instead of four.
// Occupying a cell marks its neighbours. Walkers and occupied cells stay inside the outermost
// ring, which takes the marks of the cells next to it and, once raised, the walls that turn
// walkers back.
class Lattice {
  public:
    // What a cell holds.
    static constexpr std::uint32_t NextToCluster = 1;  // one of its four neighbours is occupied
    static constexpr std::uint32_t Wall = 2;           // on the outermost ring, walls raised

    // Throws Exception("Out of memory") when the cells do not fit, before any is touched.
    explicit Lattice(std::int32_t edgeCells);

    std::int32_t EdgeCells() const { return edge_; }
    std::int32_t Stride() const { return stride_; }
    // Where the cell of (x, y) lies among the cells; x is the first index. The formula holds
    // off the lattice too, so a walker launched outside can carry its index along.
    std::ptrdiff_t Index(std::int32_t x, std::int32_t y) const {
        return (std::ptrdiff_t{x} + edge_) * stride_ + (std::ptrdiff_t{y} + edge_);
    }
    // The point of a cell on the lattice.
    std::int32_t X(std::ptrdiff_t index) const {
        return static_cast<std::int32_t>(index / stride_) - edge_;
    }
    std::int32_t Y(std::ptrdiff_t index) const {
        return static_cast<std::int32_t>(index % stride_) - edge_;
    }
    // (x, y) must lie inside the outermost ring. Occupying a cell twice changes nothing.
    void Occupy(std::int32_t x, std::int32_t y) {
        std::uint32_t* cell = cells_.get() + Index(x, y);
        cell[-stride_] |= NextToCluster;
        cell[stride_] |= NextToCluster;
        cell[-1] |= NextToCluster;
        cell[1] |= NextToCluster;
    }

    // Marks every cell of the outermost ring as a wall, the first time it is called (every walk
    // that may reach the ring calls it, so the check stays inline). Left unraised, a large
    // lattice keeps the pages of cells no walker comes near untouched.
    void RaiseWalls() {
        if (!walls_) MarkWalls();
    }
    const std::uint32_t* Cells() const { return cells_.get(); }

    // The neighbour test: whether one of the four neighbours of the cell at an index is
    // occupied. It holds a copy of the pointer it reads through, so that a walk keeps it in a
    // register. The index must lie on the lattice.
    struct NeighbourTest {
        const std::uint32_t* cells;
        bool operator()(std::ptrdiff_t index) const { return (cells[index] & NextToCluster) != 0; }
    };
    NeighbourTest Neighbours() const { return {cells_.get()}; }

    // Bytes the lattice of this half-size needs, or 0 when that does not fit in 64 bits.
    static std::uint64_t BytesNeeded(std::int32_t edgeCells);

  private:
    void MarkWalls();

    std::int32_t edge_;
    std::int32_t stride_;
    // Zeroed by calloc: a large lattice comes as untouched zero pages, so only the cells that
    // walkers reach cost time and memory.
    std::unique_ptr<std::uint32_t[], decltype(&std::free)> cells_{nullptr, &std::free};
    bool walls_ = false;
};

}  // namespace kelvane
