#include "draw/FittedCluster.h"

#include <algorithm>
#include <cmath>

#include "draw/PlotRules.h"

namespace kelvane {

namespace {

// The pixels inside the frame, which runs along x = FrameLeft and FrameRight, y = FrameTop and
// FrameBottom: at least one each way, so that a raster too small for a frame still maps.
struct Inside {
    int left, top, width, height;
};

Inside InsideOf(int width, int height) {
    const int left = FrameLeft() + 1, top = FrameTop() + 1;
    return {left, top, std::max(1, FrameRight(width) - left),
            std::max(1, FrameBottom(height) - top)};
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return q * b > a ? q - 1 : q;
}

// The block of cells c wide that holds cell v, counted from the seed's block: the seed's block
// runs from -(c - 1) / 2 to c / 2, so that the seed lies at its middle.
std::int64_t Block(std::int32_t v, int c) { return FloorDiv(std::int64_t{v} + (c - 1) / 2, c); }

// The blocks either side of the middle pixel of a side of n pixels: (n - 1) / 2 before it and
// n / 2 after.
bool FitsIn(int n, std::int32_t radius, int c) {
    return -Block(-radius, c) <= (n - 1) / 2 && Block(radius, c) <= n / 2;
}

}  // namespace

FittedCluster::FittedCluster(int width, int height, std::int64_t total)
    : width_(width), height_(height), total_(std::max<std::int64_t>(total, 1)) {}

TColor FittedCluster::BandColour(std::int64_t i, std::int64_t total) {
    total = std::max<std::int64_t>(total, 1);
    const std::int64_t band =
        std::clamp<std::int64_t>(i, 0, total - 1) * std::int64_t{PointColourCycle.size()} / total;
    return PointColourCycle[static_cast<std::size_t>(band)];
}

int FittedCluster::CellsFor(int width, int height, std::int32_t radius) {
    const Inside inside = InsideOf(width, height);
    const int side = std::min(inside.width, inside.height);
    radius = std::max(radius, 1);
    // The side's own pixels hold 2R + 1 cells at the least c; the seed's block, set at the
    // middle, can need one more.
    int c = static_cast<int>((2 * std::int64_t{radius} + side) / side);
    while (!FitsIn(side, radius, c)) ++c;
    return c;
}

void FittedCluster::Draw(Raster& raster, std::span<const LatticePoint> particles,
                         double maxRadius) {
    const double rounded = std::ceil(std::max(maxRadius, 1.0));
    const std::int32_t radius =
        rounded >= 2147483647.0 ? 2147483647 : static_cast<std::int32_t>(rounded);
    const int c = CellsFor(width_, height_, radius);
    if (c != cellsPerPixel_ || particles.size() < drawn_) {
        cellsPerPixel_ = c;
        Redraw(raster, particles);
        return;
    }
    for (; drawn_ < particles.size(); ++drawn_)
        Put(raster, particles[drawn_], BandColour(static_cast<std::int64_t>(drawn_), total_));
}

void FittedCluster::Redraw(Raster& raster, std::span<const LatticePoint> particles) {
    ClearSurface(raster);
    DrawFrame(raster, clBlack, clBlack);
    reached_.assign(static_cast<std::size_t>(width_) * height_, false);
    Put(raster, {0, 0}, BandColour(0, total_));
    for (drawn_ = 0; drawn_ < particles.size(); ++drawn_)
        Put(raster, particles[drawn_], BandColour(static_cast<std::int64_t>(drawn_), total_));
}

void FittedCluster::Put(Raster& raster, LatticePoint cell, TColor colour) {
    const Inside inside = InsideOf(width_, height_);
    const std::int64_t px = inside.left + (inside.width - 1) / 2 + Block(cell.x, cellsPerPixel_);
    const std::int64_t py = inside.top + (inside.height - 1) / 2 + Block(cell.y, cellsPerPixel_);
    if (px < inside.left || px >= inside.left + inside.width || py < inside.top ||
        py >= inside.top + inside.height || px >= width_ || py >= height_)
        return;
    const std::size_t index = static_cast<std::size_t>(py) * width_ + static_cast<std::size_t>(px);
    if (reached_[index]) return;
    reached_[index] = true;
    raster.SetPixel(static_cast<int>(px), static_cast<int>(py), colour);
}

}  // namespace kelvane
