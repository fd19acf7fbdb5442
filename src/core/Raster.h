#pragma once

#include <cstdint>
#include <vector>

#include "Colour.h"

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
    void SetPixel(int x, int y, TColor c);

    TColor Pixel(int x, int y) const;
    const std::uint32_t* Bits() const { return bits_.data(); }
    int BytesPerLine() const { return width_ * 4; }

    // The area changed since the last call; it is reset to empty.
    PixelRect TakeDirtyRect();

private:
    void MarkDirty(int left, int top, int right, int bottom);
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
