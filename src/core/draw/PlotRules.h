#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "draw/Colour.h"
#include "draw/PixelMapping.h"
#include "draw/Raster.h"

// The drawing rules that the XY plot and the DLA run share.
namespace kelvane {

// Kept by the caller from one run to the next: a run whose speed field fails keeps the delay
// that the last good one set, and each run sets the colour of its points as it goes.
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

}  // namespace kelvane
