#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "draw/Colour.h"

namespace kelvane {

// A rectangle of pixels, right and bottom edges exclusive. Empty when right <= left.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
};

// W x H pixels of 24-bit colour and the canvas operations both runs draw with. Pixels are kept
// as 32-bit words 0xFFRRGGBB, row by row from the top, so a window can show them without a copy.
// Every change widens a dirty rectangle that the window takes to repaint just that area.
class Raster {
  public:
    Raster(int width, int height);  // white, as created

    int Width() const { return width_; }
    int Height() const { return height_; }

    void SetBrushColor(TColor c) { brush_ = c; }
    // Every pixel with left <= x < right and top <= y < bottom, clipped to the raster.
    void FillRect(int left, int top, int right, int bottom);
    void SetPenColor(TColor c) { pen_ = c; }
    void MoveTo(int x, int y);
    // Horizontal or vertical line from the pen position, leaving out (x, y) itself.
    void LineTo(int x, int y);
    // Sets exactly that pixel; a position outside the raster changes nothing.
    void SetPixel(int x, int y, TColor c) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        bits_[static_cast<std::size_t>(y) * width_ + x] = WordOf(c);
        MarkDirty(x, y, x + 1, y + 1);
    }

    TColor Pixel(int x, int y) const;
    const std::uint32_t* Bits() const { return bits_.data(); }
    int BytesPerLine() const { return width_ * 4; }

    // The area changed since the last call; it is reset to empty.
    PixelRect TakeDirtyRect();

    // The 32-bit word that holds colour c.
    static std::uint32_t WordOf(TColor c) {
        return 0xFF000000u | (std::uint32_t{RedOf(c)} << 16) | (std::uint32_t{GreenOf(c)} << 8) |
               BlueOf(c);
    }

  private:
    void MarkDirty(int left, int top, int right, int bottom) {
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, width_);
        bottom = std::min(bottom, height_);
        if (right <= left || bottom <= top) return;
        if (dirty_.Empty()) {
            dirty_ = {left, top, right, bottom};
            return;
        }
        dirty_.left = std::min(dirty_.left, left);
        dirty_.top = std::min(dirty_.top, top);
        dirty_.right = std::max(dirty_.right, right);
        dirty_.bottom = std::max(dirty_.bottom, bottom);
    }
    void PutPixel(int x, int y, std::uint32_t word);

    int width_;
    int height_;
    std::vector<std::uint32_t> bits_;
    TColor brush_ = clWhite;
    TColor pen_ = clBlack;
    int penX_ = 0, penY_ = 0;
    PixelRect dirty_;
};

}  // namespace kelvane
