#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "draw/DrawingRecorder.h"
#include "draw/PlotRules.h"

namespace kelvane {
namespace {

constexpr int Width = 300, Height = 300;
// Past two of the recorder's chunks of 65,536 points.
constexpr std::size_t Count = 2 * 65536 + 3;

// Point i's pixel: a stride that visits the raster in no simple order, so that a point read from
// its neighbour's slot shows.
std::uint32_t PositionOf(std::size_t i) {
    return static_cast<std::uint32_t>(i * 7919 % (Width * Height));
}

void Draw(DrawingRecorder& recorder, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = PositionOf(i);
        recorder.Add(static_cast<int>(p % Width), static_cast<int>(p / Width),
                     ColourForPoint(static_cast<std::int64_t>(i)));
    }
}

// The first point whose position reads back wrong, or count.
std::size_t FirstWrongPosition(const DrawingRecorder& recorder, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (recorder.Position(i) != PositionOf(i)) return i;
    return count;
}

TEST(DrawingRecorder, ReadsEveryPointBackAcrossItsChunks) {
    DrawingRecorder recorder;
    recorder.Start(Raster(Width, Height));
    Draw(recorder, Count);
    ASSERT_EQ(recorder.PointCount(), Count);
    EXPECT_EQ(recorder.Dropped(), 0);
    EXPECT_EQ(FirstWrongPosition(recorder, Count), Count);
    // One run a colour block, the blocks crossing the chunks' edges as they come.
    const auto& runs = recorder.ColourRuns();
    ASSERT_EQ(runs.size(), (Count + 99) / 100);
    for (std::size_t k = 0; k < runs.size(); ++k) {
        EXPECT_EQ(runs[k].First, 100 * k);
        EXPECT_EQ(runs[k].Colour, ColourForPoint(static_cast<std::int64_t>(100 * k)));
    }
}

// A limit on either side of a chunk's edge keeps exactly that many points and counts the rest.
TEST(DrawingRecorder, KeepsPointsUpToItsLimitAndCountsTheRest) {
    for (const std::size_t limit : {std::size_t{65535}, std::size_t{65536}, std::size_t{65537}}) {
        SCOPED_TRACE(limit);
        DrawingRecorder recorder(limit);
        recorder.Start(Raster(Width, Height));
        Draw(recorder, limit + 5);
        ASSERT_EQ(recorder.PointCount(), limit);
        EXPECT_EQ(recorder.Dropped(), 5);
        EXPECT_EQ(FirstWrongPosition(recorder, limit), limit);
    }
}

// A new run starts from nothing: no points, runs or dropped count of the last one.
TEST(DrawingRecorder, StartForgetsTheLastRun) {
    DrawingRecorder recorder(70000);
    recorder.Start(Raster(Width, Height));
    Draw(recorder, 70010);
    Raster next(20, 10);
    next.SetPixel(3, 4, clRed);
    recorder.Start(next);
    EXPECT_EQ(recorder.PointCount(), 0u);
    EXPECT_EQ(recorder.Dropped(), 0);
    EXPECT_TRUE(recorder.ColourRuns().empty());
    EXPECT_EQ(recorder.StartPicture().Width(), 20);
    EXPECT_EQ(recorder.StartPicture().Pixel(3, 4), clRed);
    recorder.Add(7, 2, clBlue);
    ASSERT_EQ(recorder.PointCount(), 1u);
    EXPECT_EQ(recorder.Position(0), 2u * 20 + 7) << "positions follow the new picture's width";
    ASSERT_EQ(recorder.ColourRuns().size(), 1u);
    EXPECT_EQ(recorder.ColourRuns()[0].First, 0u);
    EXPECT_EQ(recorder.ColourRuns()[0].Colour, clBlue);
}

}  // namespace
}  // namespace kelvane
