#pragma once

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
    // The cell of (x, y); x is the first index.
    const float* Cell(std::int32_t x, std::int32_t y) const {
        return cells_.get() + static_cast<std::int64_t>(x + edge_) * stride_ + (y + edge_);
    }
    void Occupy(std::int32_t x, std::int32_t y) { cells_[Cell(x, y) - cells_.get()] = 1.0f; }

    // Bytes the lattice of this half-size needs, or 0 when that does not fit in 64 bits.
    static std::uint64_t BytesNeeded(std::int32_t edgeCells);

private:
    std::int32_t edge_;
    std::int32_t stride_;
    // Zeroed by calloc: a large lattice comes as untouched zero pages, so only the cells that
    // walkers reach cost time and memory.
    std::unique_ptr<float[], decltype(&std::free)> cells_{nullptr, &std::free};
};

}  // namespace kelvane
