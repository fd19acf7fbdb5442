/*
 * A picture in memory is drawn on with single pixels, filled rectangles and lines, then read back.
 * Fills take the brush colour and lines the pen colour, and a LineTo starts where the last MoveTo
 * or LineTo ended. Changed pixels widen a dirty rectangle, which TakeDirtyRect hands over and
 * resets.
 */
#include <gtest/gtest.h>

#include "draw/Raster.h"
#include "ScriptedHost.h"

namespace kelvane {
namespace {

using testing::NonWhitePixels;

TEST(Raster, IsWhiteAsCreatedAndKeepsColoursExactly) {
    Raster raster(4, 3);
    EXPECT_EQ(raster.Pixel(3, 2), clWhite);
    for (TColor c : {clRed, clOlive, clYellow, clGreen, clMoneyGreen, clBlue, clPurple, clBlack,
                     TColor{0x123456}}) {
        raster.SetPixel(1, 1, c);
        EXPECT_EQ(raster.Pixel(1, 1), c);
    }
    // Memory holds 0xFFRRGGBB words, the layout the window shows without a copy.
    raster.SetPixel(0, 0, 0x123456);
    // A TColor keeps red in its low byte, so 0x123456 is red 0x56, green 0x34 and blue 0x12; the
    // stored word has red and blue the other way round.
    EXPECT_EQ(raster.Bits()[0], 0xFF563412u);
}

TEST(Raster, FillLeavesOutTheRightColumnAndBottomRow) {
    Raster raster(6, 5);
    raster.SetBrushColor(clBlack);
    // Covers columns 1 to 3 and rows 1 to 2: 3 x 2 = 6 pixels.
    raster.FillRect(1, 1, 4, 3);
    const auto pixels = NonWhitePixels(raster, {0, 0, 6, 5});
    ASSERT_EQ(pixels.size(), 6u);
    EXPECT_EQ(pixels.front(), (testing::ColouredPixel{1, 1, clBlack}));
    EXPECT_EQ(pixels.back(), (testing::ColouredPixel{3, 2, clBlack}));
    // A fill of the whole raster covers it; one beyond it is clipped.
    raster.SetBrushColor(clGreen);
    raster.FillRect(-5, -5, 100, 100);
    EXPECT_EQ(NonWhitePixels(raster, {0, 0, 6, 5}).size(), 30u);
}

TEST(Raster, LineToLeavesOutItsEndPoint) {
    Raster raster(30, 30);
    raster.SetPenColor(clRed);
    raster.MoveTo(10, 10);
    raster.LineTo(20, 10);
    auto pixels = NonWhitePixels(raster, {0, 0, 30, 30});
    ASSERT_EQ(pixels.size(), 10u);
    EXPECT_EQ(pixels.front().x, 10);
    EXPECT_EQ(pixels.back().x, 19);
    EXPECT_EQ(raster.Pixel(20, 10), clWhite);
    // Upwards too, continuing from the end point.
    raster.LineTo(20, 5);
    EXPECT_EQ(raster.Pixel(20, 10), clRed);
    EXPECT_EQ(raster.Pixel(20, 6), clRed);
    EXPECT_EQ(raster.Pixel(20, 5), clWhite);
}

TEST(Raster, OutsidePixelsChangeNothingAndLinesAreClipped) {
    Raster raster(8, 8);
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {8, 0}, {0, 8}, {INT32_MIN, INT32_MAX}})
        raster.SetPixel(x, y, clBlack);
    // The white a new raster starts with does not count as a change, or this would not be empty.
    EXPECT_TRUE(raster.TakeDirtyRect().Empty());
    raster.MoveTo(-5, 3);
    raster.LineTo(20, 3);
    EXPECT_EQ(NonWhitePixels(raster, {0, 0, 8, 8}).size(), 8u);
}

TEST(Raster, TracksTheChangedAreaForRepainting) {
    Raster raster(100, 100);
    raster.SetPixel(5, 7, clRed);
    raster.SetPixel(50, 3, clRed);
    const PixelRect dirty = raster.TakeDirtyRect();
    // Right and bottom lie one past the last changed pixel: columns 5 to 50 and rows 3 to 7 give
    // 51 and 8.
    EXPECT_EQ(dirty.left, 5);
    EXPECT_EQ(dirty.top, 3);
    EXPECT_EQ(dirty.right, 51);
    EXPECT_EQ(dirty.bottom, 8);
    EXPECT_TRUE(raster.TakeDirtyRect().Empty());
}

}  // namespace
}  // namespace kelvane
