/*
 * Keeps the picture as one block of rows and draws filled rectangles and straight lines into it,
 * clipped to its edges. The pen position carries over from one LineTo to the next, so a connected
 * path needs a single MoveTo. Rectangles and lines widen the dirty area once, after their pixels
 * are written.
 */
#include "draw/Raster.h"

#include <algorithm>
#include <stdexcept>

namespace kelvane {

Raster::Raster(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      bits_(static_cast<std::size_t>(width_) * height_, WordOf(clWhite)) {}

void Raster::FillRect(int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    // Also keeps std::fill from getting a reversed range.
    if (right <= left || bottom <= top) return;
    const std::uint32_t word = WordOf(brush_);
    for (int y = top; y < bottom; ++y) {
        auto row = bits_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
        std::fill(row + left, row + right, word);
    }
    MarkDirty(left, top, right, bottom);
}

void Raster::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void Raster::LineTo(int x, int y) {
    // Both runs draw only axis-parallel lines; a slanted one is a programming error.
    if (x != penX_ && y != penY_) throw std::logic_error("Raster::LineTo: slanted line");
    const std::uint32_t word = WordOf(pen_);
    // Each step is -1, 0 or 1, and one of them is 0 here, so the loop meets (x, y) exactly; from
    // (10, 10) to (620, 10) it sets x = 10 to 619.
    const int dx = (x > penX_) - (x < penX_);
    const int dy = (y > penY_) - (y < penY_);
    for (int px = penX_, py = penY_; px != x || py != y; px += dx, py += dy) PutPixel(px, py, word);
    MarkDirty(std::min(penX_, x), std::min(penY_, y), std::max(penX_, x) + 1,
              std::max(penY_, y) + 1);
    penX_ = x;
    penY_ = y;
}

// Leaves the dirty area alone; LineTo marks the whole line instead.
void Raster::PutPixel(int x, int y, std::uint32_t word) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    bits_[static_cast<std::size_t>(y) * width_ + x] = word;
}

TColor Raster::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("Raster::Pixel");
    const std::uint32_t w = bits_[static_cast<std::size_t>(y) * width_ + x];
    // Swaps red and blue back: the word 0xFF112233 gives 0x332211.
    return ((w >> 16) & 0xFF) | (w & 0xFF00) | ((w & 0xFF) << 16);
}

PixelRect Raster::TakeDirtyRect() {
    const PixelRect r = dirty_;
    dirty_ = {};
    return r;
}

}  // namespace kelvane
