/*
 * Works out where a plot's origin lies, paints its white ground, frame and centre lines, and turns
 * a speed text into a point delay. The drawing functions keep no state of their own but work
 * through the raster's brush and pen. The centre lines set no colour, so called straight after
 * DrawFrame they take that of the bottom and left edges.
 */
#include "draw/PlotRules.h"

#include "FieldRules.h"

namespace kelvane {

PlotOrigin OriginRule(int width, int height, OriginKind kind) {
    if (kind == OriginKind::LowerLeft) return {10.0f, static_cast<float>(height - 18)};
    // A 640 x 480 raster gives (310, 230).
    return {static_cast<float>(width / 2 - 10), static_cast<float>(height / 2 - 10)};
}

void ClearSurface(Raster& raster) {
    raster.SetBrushColor(clWhite);
    raster.FillRect(0, 0, raster.Width(), raster.Height());
}

void DrawFrame(Raster& raster, TColor topAndRight, TColor bottomAndLeft) {
    const int right = FrameRight(raster.Width());
    const int bottom = FrameBottom(raster.Height());
    raster.SetPenColor(topAndRight);
    raster.MoveTo(FrameLeft(), FrameTop());
    raster.LineTo(right, FrameTop());
    raster.LineTo(right, bottom);
    // Changing the colour leaves the pen at the bottom right corner, so the path goes on from
    // there.
    raster.SetPenColor(bottomAndLeft);
    raster.LineTo(FrameLeft(), bottom);
    raster.LineTo(FrameLeft(), FrameTop());
}

void DrawHorizontalCentreLine(Raster& raster, const PlotOrigin& origin) {
    const int y0 = static_cast<int>(origin.OriginY);
    raster.MoveTo(FrameLeft(), y0);
    raster.LineTo(FrameRight(raster.Width()), y0);
}

void DrawVerticalCentreLine(Raster& raster, const PlotOrigin& origin) {
    const int x0 = static_cast<int>(origin.OriginX);
    raster.MoveTo(x0, FrameTop());
    raster.LineTo(x0, FrameBottom(raster.Height()));
}

std::optional<std::string> ApplyDelayRule(const std::string& speedText, std::int32_t numerator,
                                          PlotVariables& vars) {
    std::int32_t delay = vars.PointDelayMs;
    if (!speedText.empty()) delay = IntDivide(numerator, StrToInt(speedText));
    // A numerator of 1000 with speed 2000 divides to 0 and lands here, as does an empty text while
    // the kept delay is 0.
    if (delay < 1) {
        vars.PointDelayMs = 0;
        return std::string("1000");
    }
    vars.PointDelayMs = delay;
    return std::nullopt;
}

}  // namespace kelvane
