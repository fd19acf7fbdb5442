#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace kelvane {

// The DLA lattice: (2E+1) x (2E+1) cells for the points -E..E on each axis, each 0.0 (empty) or
// 1.0 (occupied). Walkers stay inside the outermost ring, which serves only as the border the
// neighbour test reads.
class Lattice {
  public:
    // Throws Exception("Out of memory") when the cells do not fit, before any is touched.
    explicit Lattice(std::int32_t edgeCells);

    std::int32_t EdgeCells() const { return edge_; }
    std::int32_t Stride() const { return stride_; }
    // Where the cell of (x, y) lies among the cells; x is the first index. The formula holds
    // off the lattice too, so a walker launched outside can carry its index along.
    std::ptrdiff_t Index(std::int32_t x, std::int32_t y) const {
        return (std::ptrdiff_t{x} + edge_) * stride_ + (std::ptrdiff_t{y} + edge_);
    }
    void Occupy(std::int32_t x, std::int32_t y) { cells_[Index(x, y)] = 1.0f; }

    // The neighbour test: whether one of the four neighbours of the cell at an index is
    // occupied. A cell holds 0.0 or 1.0, whose bit patterns are zero and not, so one OR of the
    // four patterns answers it without a branch per neighbour. It holds a copy of the two
    // values it reads, so that a walk keeps them in registers. The index must lie off the
    // outermost ring.
    struct NeighbourTest {
        const float* cells;
        std::ptrdiff_t stride;
        bool operator()(std::ptrdiff_t index) const {
            const float* cell = cells + index;
            return (Bits(cell[-stride]) | Bits(cell[stride]) | Bits(cell[-1]) | Bits(cell[1])) != 0;
        }
    };
    NeighbourTest Neighbours() const { return {cells_.get(), stride_}; }

    // Bytes the lattice of this half-size needs, or 0 when that does not fit in 64 bits.
    static std::uint64_t BytesNeeded(std::int32_t edgeCells);

  private:
    // What std::bit_cast is made of in GCC and clang; the C++ library of the browser's compiler
    // lacks std::bit_cast itself.
    static std::uint32_t Bits(float cell) { return __builtin_bit_cast(std::uint32_t, cell); }

    std::int32_t edge_;
    std::int32_t stride_;
    // Zeroed by calloc: a large lattice comes as untouched zero pages, so only the cells that
    // walkers reach cost time and memory.
    std::unique_ptr<float[], decltype(&std::free)> cells_{nullptr, &std::free};
};

}  // namespace kelvane
