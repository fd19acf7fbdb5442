#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DlaRun.h"
#include "Exception.h"
#include "GifAnimation.h"
#include "GifFrames.h"
#include "ScriptedHost.h"
#include "XYPlotRun.h"

namespace kelvane {
namespace {

using testing::DecodeGifAnimation;
using testing::GifAnimationData;
using testing::ScriptedHost;
using testing::TempDir;

// The raster as the decoder gives screens: 0xRRGGBB words.
std::vector<std::uint32_t> ScreenOf(const Raster& raster) {
    std::vector<std::uint32_t> screen(std::size_t(raster.Width()) * raster.Height());
    for (std::size_t p = 0; p < screen.size(); ++p) screen[p] = raster.Bits()[p] & 0xFFFFFF;
    return screen;
}

struct DrawnPoint {
    std::size_t position;  // y * width + x
    TColor colour;
};

// The recording written out point by point.
std::vector<DrawnPoint> PointsOf(const DrawingRecorder& recording) {
    std::vector<DrawnPoint> points;
    const auto& runs = recording.ColourRuns();
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::size_t end = r + 1 < runs.size() ? runs[r + 1].First : recording.PointCount();
        for (std::size_t i = runs[r].First; i < end; ++i)
            points.push_back({recording.Position(i), runs[r].Colour});
    }
    EXPECT_EQ(points.size(), recording.PointCount());
    return points;
}

// Where each frame after the first should end, in recorded points: at every change of colour,
// or every n points.
std::vector<std::size_t> BlockEnds(const std::vector<DrawnPoint>& points, int every) {
    std::vector<std::size_t> ends;
    for (std::size_t i = 1; i <= points.size(); ++i) {
        const bool last = i == points.size();
        if (every > 0 ? (i % every == 0 || last)
                      : (last || points[i].colour != points[i - 1].colour))
            ends.push_back(i);
    }
    return ends;
}

// The animation shows the recording: the first frame is the picture before the points, frame k
// is that picture with exactly the points of blocks 1..k set in drawing order, and the last
// frame is the finished raster.
void ExpectFramesFollowThePoints(const DrawingRecorder& recording, const Raster& finished,
                                 const GifAnimationData& gif, int every) {
    ASSERT_EQ(gif.width, finished.Width());
    ASSERT_EQ(gif.height, finished.Height());
    const std::vector<DrawnPoint> points = PointsOf(recording);
    const std::vector<std::size_t> ends = BlockEnds(points, every);
    ASSERT_EQ(gif.frames.size(), ends.size() + 1);
    std::vector<std::uint32_t> expected = ScreenOf(recording.StartPicture());
    EXPECT_EQ(gif.frames[0].screen, expected) << "the first frame is the framed, empty plot";
    std::size_t next = 0;
    for (std::size_t k = 0; k < ends.size(); ++k) {
        for (; next < ends[k]; ++next)
            expected[points[next].position] = Raster::WordOf(points[next].colour) & 0xFFFFFF;
        ASSERT_EQ(gif.frames[k + 1].screen, expected) << "frame " << k + 1;
    }
    EXPECT_EQ(gif.frames.back().screen, ScreenOf(finished));
}

class GifAnimationTest : public ::testing::Test {
  protected:
    GifAnimationTest() {
        host.fields[Field::XGain] = host.fields[Field::YGain] = "1";
        host.fields[Field::Speed] = "1000";
        host.fields[Field::ParticleCount] = "350";
        host.fields[Field::EdgeCells] = "40";
        host.fields[Field::MaxSteps] = "10000";
        host.seed = 12;
        host.recorder = &recorder;
    }

    ScriptedHost host;
    PlotVariables vars;
    DrawingRecorder recorder;
};

TEST_F(GifAnimationTest, ADlaRunPlaysOneColourBlockAFrameAndEndsOnTheFinishedPicture) {
    DlaRun(host, vars).Run();
    ASSERT_EQ(recorder.PointCount(), 350u);
    const GifAnimationData gif =
        DecodeGifAnimation(EncodeGifAnimation(recorder, host.Canvas(), {}));
    // The first colour block has 99 particles, since the count starts at 1: 99, 100, 100, 51.
    ASSERT_EQ(gif.frames.size(), 5u);
    ExpectFramesFollowThePoints(recorder, host.Canvas(), gif, 0);
    EXPECT_EQ(gif.loopCount, 0) << "loops for ever";
    for (std::size_t k = 0; k + 1 < gif.frames.size(); ++k) EXPECT_EQ(gif.frames[k].delayCs, 10);
    EXPECT_EQ(gif.frames.back().delayCs, 300) << "the finished picture is held";
    // White, black, green and four point colours, and the transparent entry.
    EXPECT_EQ(gif.colours, 8);
    EXPECT_LT(gif.frames[2].width * gif.frames[2].height, 810 * 683 / 10)
        << "a later frame holds only the area its points changed";
}

TEST_F(GifAnimationTest, FrameEveryAndFpsChooseTheFramesAndTheirDelay) {
    DlaRun(host, vars).Run();
    const GifAnimationData gif = DecodeGifAnimation(
        EncodeGifAnimation(recorder, host.Canvas(), {.FrameEvery = 40, .FramesPerSecond = 4}));
    EXPECT_EQ(gif.frames.size(), 1u + 9u);  // 350 points in frames of 40
    ExpectFramesFollowThePoints(recorder, host.Canvas(), gif, 40);
    EXPECT_EQ(gif.frames[1].delayCs, 25);
}

TEST_F(GifAnimationTest, AnXYPlotRecordsOnlyThePointsInsideTheRaster) {
    TempDir dir;
    std::string data;
    for (int i = 0; i < 250; ++i) data += std::to_string(i * 0.1 - 12.5) + " 0.5\n";
    host.fields[Field::DataPath] = dir.Write("data.txt", data);
    host.fields[Field::XGain] = host.fields[Field::YGain] = "40";
    RunXYPlot(host, vars);
    // x from -12.5 to 12.4 at 40 pixels a unit: the points beyond about 10 leave the raster.
    EXPECT_LT(recorder.PointCount(), 250u);
    EXPECT_GT(recorder.PointCount(), 150u);
    const GifAnimationData gif =
        DecodeGifAnimation(EncodeGifAnimation(recorder, host.Canvas(), {}));
    ExpectFramesFollowThePoints(recorder, host.Canvas(), gif, 0);
}

TEST_F(GifAnimationTest, ALongerRunThanTheRecorderKeepsEndsOnTheFinishedPicture) {
    DrawingRecorder small(120);
    host.recorder = &small;
    DlaRun(host, vars).Run();
    EXPECT_EQ(small.PointCount(), 120u);
    EXPECT_EQ(small.Dropped(), 230);
    const GifAnimationData gif = DecodeGifAnimation(EncodeGifAnimation(small, host.Canvas(), {}));
    // The start, blocks of 99 and 21 points, then the jump to the finished picture.
    ASSERT_EQ(gif.frames.size(), 4u);
    EXPECT_EQ(gif.frames.back().screen, ScreenOf(host.Canvas()));
    EXPECT_EQ(gif.frames.back().delayCs, 300);
}

TEST_F(GifAnimationTest, WithoutARecordingTheAnimationIsTheStillPicture) {
    const DrawingRecorder none;
    Raster raster(30, 20);
    raster.SetPixel(3, 4, clRed);
    const GifAnimationData gif = DecodeGifAnimation(EncodeGifAnimation(none, raster, {}));
    ASSERT_EQ(gif.frames.size(), 1u);
    EXPECT_EQ(gif.frames[0].screen, ScreenOf(raster));
    EXPECT_EQ(gif.frames[0].delayCs, 300);
}

TEST(GifAnimation, RefusesMoreColoursThanAPaletteHolds) {
    Raster raster(300, 1);
    for (int x = 0; x < 300; ++x) raster.SetPixel(x, 0, static_cast<TColor>(x));
    try {
        EncodeGifAnimation(DrawingRecorder(), raster, {});
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "GIF error: more than 255 colours");
    }
}

TEST(GifAnimation, AFailedSaveLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.Write("growth.gif", "old");
    auto failingWrite = [](platform::FileHandle, const void*, std::size_t) -> std::int64_t {
        return -1;
    };
    EXPECT_THROW(SaveAnimation(DrawingRecorder(), Raster(10, 10), path, {}, failingWrite),
                 Exception);
    EXPECT_EQ(testing::ReadWholeFile(path), "old");
    EXPECT_THROW(SaveAnimation(DrawingRecorder(), Raster(10, 10), dir.Path("none/x.gif"), {}),
                 Exception);
}

}  // namespace
}  // namespace kelvane
