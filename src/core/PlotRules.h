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

// The frame as one path from (10, 10) clockwise: the top and right edges in the first colour,
// the bottom and left edges in the second. Each corner takes the colour of the edge that starts
// there, since a line leaves out its end point.
void DrawFrame(Raster& raster, TColor topAndRight, TColor bottomAndLeft);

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
inline TColor ColourForPoint(std::int64_t n) {
    return PointColourCycle[static_cast<std::size_t>((n / 100) % 7)];
}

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

// The raster index of a position along an axis of `size` pixels: its truncation toward zero,
// or false when that lies off the raster, the position is not finite or is a NaN. The test runs
// on the nearest double, which is cheap; rounding to double can only mislead where it lands
// exactly on -1, on size or on a whole number, and there the exact value decides.
inline bool RasterIndex(long double v, int size, int& index) {
    const double d = static_cast<double>(v);
    if (!(d > -1.0 && d < size)) {
        if (!(d == -1.0 || d == size) || !(v > -1 && v < size)) return false;
    }
    int i = d <= 0 ? 0 : static_cast<int>(d);
    if (i > 0 && static_cast<double>(i) == d && v < static_cast<long double>(i)) --i;
    index = i;
    return true;
}

// Sets the pixel at the truncated position; a position that is not finite or lies outside the
// raster sets nothing.
inline void SetMappedPixel(Raster& raster, PixelCoordinate px, PixelCoordinate py, TColor colour) {
    int x, y;
    if (RasterIndex(px, raster.Width(), x) && RasterIndex(py, raster.Height(), y))
        raster.SetPixel(x, y, colour);
}

}  // namespace kelvane
