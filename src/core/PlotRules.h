#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Colour.h"
#include "Raster.h"

// The drawing rules that the XY plot and the DLA run share.
namespace kelvane {

// Kept from one run to the next, like the old program's module variables.
struct PlotVariables {
    std::int32_t PointDelayMs = 0;
    TColor PointColour = 0;
};

enum class OriginKind { Centre = 0, LowerLeft = 1 };

struct PlotOrigin {
    float OriginX;
    float OriginY;
};

// Centre: ((W div 2) - 10, (H div 2) - 10). Lower left: (10, H - 18), two rows below the frame.
PlotOrigin OriginRule(int width, int height, OriginKind kind);

// The whole raster white.
void ClearSurface(Raster& raster);

// The frame's corners: (10, 10) to (W - 20, H - 20).
inline int FrameLeft() { return 10; }
inline int FrameTop() { return 10; }
inline int FrameRight(int width) { return width - 20; }
inline int FrameBottom(int height) { return height - 20; }

// The horizontal centre line through trunc(OriginY) from the left to the right frame edge.
void DrawHorizontalCentreLine(Raster& raster, const PlotOrigin& origin);
// The vertical centre line through trunc(OriginX) from the top to the bottom frame edge.
void DrawVerticalCentreLine(Raster& raster, const PlotOrigin& origin);

// Delay rule: a non-empty speed text sets the delay to numerator div speed; a delay below 1 then
// becomes 0 and the speed text "1000". Returns the text the speed field must take, if any.
// Throws the conversion error or "Division by zero"; the delay is unchanged then.
std::optional<std::string> ApplyDelayRule(const std::string& speedText, std::int32_t numerator,
                                          PlotVariables& vars);

// Point n's colour: entry (n div 100) mod 7 of the cycle, so the first block holds 99 points
// because n starts at 1.
TColor ColourForPoint(std::int64_t n);

// A pixel position before truncation; extended precision holds gain x single value exactly.
using PixelCoordinate = long double;

// XY mapping: origin + gain * value, the product exact and the sum rounded once.
inline PixelCoordinate MapXY(float origin, std::int32_t gain, float value) {
    return static_cast<long double>(origin) +
           static_cast<long double>(gain) * static_cast<long double>(value);
}

// DLA mapping: the gain product is a 32-bit integer product that wraps on overflow.
inline PixelCoordinate MapLattice(float origin, std::int32_t gain, std::int32_t cell) {
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(gain) *
                                                   static_cast<std::uint32_t>(cell));
    return static_cast<long double>(origin) + static_cast<long double>(product);
}

// Truncation toward zero of a value in (-1, 2^31). A direct long double to int conversion
// switches the x87 rounding mode twice, which costs more than the rest of a point's drawing;
// via double the result is off by at most one, and one comparison mends that.
inline int TruncateOnRaster(long double v) {
    if (v <= 0) return 0;
    int i = static_cast<int>(static_cast<double>(v));
    if (static_cast<long double>(i) > v) --i;
    return i;
}

// Sets the pixel at the truncated position; a position that is not finite or lies outside the
// raster sets nothing.
inline void SetMappedPixel(Raster& raster, PixelCoordinate px, PixelCoordinate py, TColor colour) {
    // Truncation toward zero maps (-1, W) onto 0..W-1; anything else is off the raster. Written
    // so that a NaN or an infinity fails the test too.
    if (!(px > -1 && py > -1 && px < raster.Width() && py < raster.Height())) return;
    raster.SetPixel(TruncateOnRaster(px), TruncateOnRaster(py), colour);
}

}  // namespace kelvane
