#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "runs/DlaRun.h"
#include "Exception.h"
#include "encode/GifAnimation.h"
#include "GifFrames.h"
#include "draw/PlotRules.h"
#include "ScriptedHost.h"
#include "runs/XYPlotRun.h"

namespace kelvane {
namespace {

using testing::DecodeGifAnimation;
using testing::DecodeGifAnimationFile;
using testing::GifAnimationData;
using testing::GifFrame;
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
    AnimationOptions options;
    options.FrameEvery = 40;
    options.FramesPerSecond = 4;
    const GifAnimationData gif =
        DecodeGifAnimation(EncodeGifAnimation(recorder, host.Canvas(), options));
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

// 255 colours and the transparent entry fill the palette's 256 indices; one more is refused.
TEST(GifAnimation, RefusesMoreColoursThanAPaletteHolds) {
    for (const int colours : {255, 256, 300}) {
        SCOPED_TRACE(colours);
        Raster raster(colours, 1);
        for (int x = 0; x < colours; ++x) raster.SetPixel(x, 0, static_cast<TColor>(x));
        try {
            const GifAnimationData gif =
                DecodeGifAnimation(EncodeGifAnimation(DrawingRecorder(), raster, {}));
            EXPECT_LE(colours, 255) << "no error";
            ASSERT_EQ(gif.frames.size(), 1u);
            EXPECT_EQ(gif.frames[0].screen, ScreenOf(raster));
        } catch (const Exception& e) {
            EXPECT_GT(colours, 255) << e.what();
            EXPECT_STREQ(e.what(), "GIF error: more than 255 colours");
        }
    }
}

struct PlacedPoint {
    int x, y;
    TColor colour;
};

// A recording of the points drawn in order over a blank raster, and the raster they leave.
struct Drawing {
    DrawingRecorder recording;
    Raster finished;

    Drawing(int width, int height, const std::vector<PlacedPoint>& points)
        : finished(width, height) {
        recording.Start(finished);
        for (const PlacedPoint& p : points) {
            recording.Add(p.x, p.y, p.colour);
            finished.SetPixel(p.x, p.y, p.colour);
        }
    }
};

// A frame's rectangle is exactly the bounding box of the pixels its block changed, wherever they
// lie: the composed screens alone would not show a frame that reaches too far, since its extra
// pixels are transparent.
TEST(GifAnimation, EachFrameIsTheRectangleItsBlockChanged) {
    struct Block {
        TColor colour;
        std::vector<std::pair<int, int>> points;
        PixelRect rect;
    };
    const std::vector<Block> blocks = {
        {clRed, {{5, 7}, {9, 3}, {6, 12}}, {5, 3, 10, 13}},
        {clBlue, {{39, 29}}, {39, 29, 40, 30}},  // the last column and row
        // Red where red already is: nothing changes, and the frame still takes its time as one
        // transparent pixel.
        {clRed, {{9, 3}}, {0, 0, 1, 1}},
        {clGreen, {{39, 0}, {0, 0}}, {0, 0, 40, 1}},
        {clPurple, {{20, 29}, {20, 16}, {20, 29}}, {20, 16, 21, 30}},
    };
    std::vector<PlacedPoint> points;
    for (const Block& block : blocks)
        for (const auto& [x, y] : block.points) points.push_back({x, y, block.colour});
    const Drawing drawing(40, 30, points);
    const GifAnimationData gif =
        DecodeGifAnimation(EncodeGifAnimation(drawing.recording, drawing.finished, {}));
    ASSERT_EQ(gif.frames.size(), 1 + blocks.size());
    const GifFrame& first = gif.frames[0];
    EXPECT_EQ(std::vector<int>({first.left, first.top, first.width, first.height}),
              std::vector<int>({0, 0, 40, 30}));
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        const GifFrame& frame = gif.frames[k + 1];
        const PixelRect& r = blocks[k].rect;
        EXPECT_EQ(std::vector<int>({frame.left, frame.top, frame.width, frame.height}),
                  std::vector<int>({r.left, r.top, r.right - r.left, r.bottom - r.top}))
            << "frame " << k + 1;
    }
    ExpectFramesFollowThePoints(drawing.recording, drawing.finished, gif, 0);
}

// A recording made on a raster of another size cannot be played over this one: the animation is
// the finished picture alone.
TEST(GifAnimation, ARecordingOfAnotherSizeLeavesTheFinishedPictureAlone) {
    Raster finished(40, 20);
    finished.SetPixel(5, 6, clGreen);
    for (const auto& [width, height] : {std::pair{30, 20}, std::pair{40, 10}}) {
        SCOPED_TRACE(::testing::Message() << width << "x" << height);
        const Drawing other(width, height, {{1, 1, clRed}, {2, 2, clBlue}});
        const GifAnimationData gif =
            DecodeGifAnimation(EncodeGifAnimation(other.recording, finished, {}));
        ASSERT_EQ(gif.frames.size(), 1u);
        EXPECT_EQ(gif.frames[0].screen, ScreenOf(finished));
    }
}

// GIF counts delays in hundredths: a frame rate's delay is the nearest one, the rate is held to 1
// to 50, and the finished picture stays for the hold, though never shorter than a frame; the
// same for an animation of points and one of whole pictures.
TEST(GifAnimation, FrameDelaysAreTheNearestHundredthsAndTheLastOneHolds) {
    const std::vector<PlacedPoint> points = {{1, 1, clRed}, {2, 2, clBlue}, {3, 3, clGreen}};
    const Drawing drawing(20, 10, points);
    // The same drawing as whole pictures, a point more each.
    const Raster blank(20, 10);
    std::vector<Raster> pictures;
    for (const PlacedPoint& p : points) {
        pictures.push_back(pictures.empty() ? blank : pictures.back());
        pictures.back().SetPixel(p.x, p.y, p.colour);
    }
    const TColor colours[] = {clRed, clBlue, clGreen};
    const struct {
        int fps, holdMs;
        int delayCs, lastCs;
    } cases[] = {
        {10, 3000, 10, 300},  {8, 3000, 13, 300},  {7, 3000, 14, 300},   {6, 3000, 17, 300},
        {3, 3000, 33, 300},   {1, 3000, 100, 300}, {50, 3000, 2, 300},   {0, 3000, 100, 300},
        {-4, 3000, 100, 300}, {51, 3000, 2, 300},  {1000, 3000, 2, 300}, {8, 0, 13, 13},
        {10, 1234, 10, 123},  {2, 400, 50, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fps << " fps, hold " << c.holdMs << " ms");
        AnimationOptions options;
        options.FramesPerSecond = c.fps;
        options.HoldLastMs = c.holdMs;
        GifPictureAnimation whole(blank, colours, options);
        for (const Raster& picture : pictures) whole.Add(picture);
        const Bytes files[] = {EncodeGifAnimation(drawing.recording, drawing.finished, options),
                               whole.Finish()};
        for (const Bytes& file : files) {
            const GifAnimationData gif = DecodeGifAnimation(file);
            ASSERT_EQ(gif.frames.size(), 4u);
            for (std::size_t k = 0; k + 1 < gif.frames.size(); ++k)
                EXPECT_EQ(gif.frames[k].delayCs, c.delayCs) << "frame " << k;
            EXPECT_EQ(gif.frames.back().delayCs, c.lastCs);
        }
    }
}

// Progress hears, after each frame of recorded points, how many are encoded, up to all of them;
// its false gives up at once with the silent EAbort, before anything is written.
TEST(GifAnimation, ProgressCountsThePointsAndCanGiveUp) {
    const Drawing drawing(20, 10,
                          {{1, 1, clRed},
                           {2, 1, clRed},
                           {3, 3, clBlue},
                           {4, 4, clGreen},
                           {5, 5, clGreen},
                           {6, 5, clGreen}});
    const struct {
        int frameEvery;
        std::size_t giveUpAt;  // the call that answers false; 0 for none
        std::vector<std::size_t> told;
    } cases[] = {
        {0, 0, {2, 3, 6}},
        {4, 0, {4, 6}},
        {0, 2, {2, 3}},
        {1, 1, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "every " << c.frameEvery << ", give up at " << c.giveUpAt);
        std::vector<std::size_t> told;
        AnimationOptions options;
        options.FrameEvery = c.frameEvery;
        options.Progress = [&](std::size_t done, std::size_t total) {
            EXPECT_EQ(total, 6u);
            told.push_back(done);
            return told.size() != c.giveUpAt;
        };
        TempDir dir;
        const std::string path = dir.Write("growth.gif", "old");
        if (c.giveUpAt == 0) {
            SaveAnimation(drawing.recording, drawing.finished, path, options);
            EXPECT_EQ(DecodeGifAnimationFile(path).frames.back().screen,
                      ScreenOf(drawing.finished));
        } else {
            EXPECT_THROW(SaveAnimation(drawing.recording, drawing.finished, path, options), EAbort);
            EXPECT_EQ(testing::ReadWholeFile(path), "old");
        }
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path("")), {}), 1);
    }
}

// An XY run long enough that its frames fill many groups, which the encoder compresses in turn on
// the calling thread and a helper thread and then joins. The curve crosses itself all the time,
// and the colour cycles every 700 points, so the same pixels change colour again and again: any
// group out of its place changes the frames after it, the last one too.
TEST_F(GifAnimationTest, ALongSelfCrossingCurveKeepsEveryFrameInOrder) {
    TempDir dir;
    std::string data;
    char line[64];
    for (int t = 0; t < 20000; ++t) {
        // About three turns across and two up and down a colour block: each frame spans most of
        // the raster.
        std::snprintf(line, sizeof line, "%.3f %.3f\n",
                      140 * std::sin(t * 2 * std::numbers::pi / 37.3),
                      90 * std::sin(t * 2 * std::numbers::pi / 53.1));
        data += line;
    }
    ScriptedHost xy(300, 200);
    xy.fields = host.fields;
    xy.fields[Field::DataPath] = dir.Write("curve.txt", data);
    xy.recorder = &recorder;
    RunXYPlot(xy, vars);
    ASSERT_EQ(recorder.PointCount(), 20000u);
    const GifAnimationData gif = DecodeGifAnimation(EncodeGifAnimation(recorder, xy.Canvas(), {}));
    // 99 points, 199 blocks of 100 and one of 1 after the first frame.
    EXPECT_EQ(gif.frames.size(), 1u + 201u);
    ExpectFramesFollowThePoints(recorder, xy.Canvas(), gif, 0);
}

// The page encodes a part at a time between frames: however the parts are cut, the file is the
// one encoded at once, each part ends on a frame's end, and a part encodes at least one frame.
TEST_F(GifAnimationTest, EncodedAPartAtATimeTheFileIsTheSame) {
    DlaRun(host, vars).Run();
    ASSERT_EQ(recorder.PointCount(), 350u);
    const std::vector<DrawnPoint> points = PointsOf(recorder);
    for (const int every : {0, 3}) {
        AnimationOptions options;
        options.FrameEvery = every;
        const Bytes whole = EncodeGifAnimation(recorder, host.Canvas(), options);
        const std::vector<std::size_t> ends = BlockEnds(points, every);
        for (const std::size_t part :
             {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{100}, std::size_t{350},
              std::numeric_limits<std::size_t>::max()}) {
            SCOPED_TRACE(::testing::Message() << "every " << every << ", parts of " << part);
            GifAnimationEncoder encoder(recorder, host.Canvas(), options);
            EXPECT_EQ(encoder.PointCount(), 350u);
            EXPECT_EQ(encoder.PointsDone(), 0u);
            std::vector<std::size_t> partEnds;
            while (encoder.PointsDone() < encoder.PointCount()) {
                const std::size_t before = encoder.PointsDone();
                encoder.Encode(part);
                partEnds.push_back(encoder.PointsDone());
                // At least the part asked for, in whole frames: only the frame that reached it.
                EXPECT_GT(encoder.PointsDone(), before);
                const auto end = std::find(ends.begin(), ends.end(), encoder.PointsDone());
                ASSERT_NE(end, ends.end()) << encoder.PointsDone() << " is no frame's end";
                if (encoder.PointsDone() < encoder.PointCount()) {
                    EXPECT_GE(encoder.PointsDone(), before + part);
                }
                if (end != ends.begin()) {
                    EXPECT_LT(*(end - 1), before + std::max<std::size_t>(part, 1));
                }
            }
            if (part <= 1) {
                EXPECT_EQ(partEnds, ends) << "a frame a part";
            }
            EXPECT_TRUE(encoder.Finish() == whole) << "the bytes differ";
        }
    }
    // Finish alone encodes everything too.
    GifAnimationEncoder encoder(recorder, host.Canvas(), {});
    EXPECT_TRUE(encoder.Finish() == EncodeGifAnimation(recorder, host.Canvas(), {}));
}

TEST(GifAnimation, AFailedSaveLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.Write("growth.gif", "old");
    auto failingWrite = [](platform::OutputFile&, const void*, std::size_t) -> std::int64_t {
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

namespace kelvane {
namespace {

// Whole pictures a frame each, some pixels turned back to white as a redrawn picture does: each
// frame's screen is its picture, its rectangle what changed, the last one held.
TEST(GifPictureAnimation, EachFrameShowsItsPictureByWhatChanged) {
    Raster first(30, 20);
    DrawFrame(first, clBlack, clBlack);
    std::vector<Raster> pictures(3, first);
    pictures[0].SetPixel(15, 10, clRed);
    pictures[1] = pictures[0];
    pictures[1].SetPixel(16, 10, clOlive);
    pictures[1].SetPixel(3, 17, clPurple);
    pictures[2] = first;  // redrawn: both points gone, another one drawn
    pictures[2].SetPixel(12, 4, clBlue);
    const TColor colours[] = {clRed, clOlive, clBlue, clPurple};
    AnimationOptions options;
    options.FramesPerSecond = 20;
    options.HoldLastMs = 1500;
    GifPictureAnimation animation(first, colours, options);
    for (const Raster& picture : pictures) animation.Add(picture);
    const GifAnimationData gif = DecodeGifAnimation(animation.Finish());
    ASSERT_EQ(gif.frames.size(), 4u);
    EXPECT_EQ(gif.loopCount, 0);
    const std::vector<std::vector<int>> rects = {
        {0, 0, 30, 20}, {15, 10, 1, 1}, {3, 10, 14, 8}, {3, 4, 14, 14}};
    for (std::size_t k = 0; k < gif.frames.size(); ++k) {
        const GifFrame& frame = gif.frames[k];
        const Raster& picture = k == 0 ? first : pictures[k - 1];
        EXPECT_EQ(std::vector<int>({frame.left, frame.top, frame.width, frame.height}), rects[k])
            << "frame " << k;
        EXPECT_EQ(frame.delayCs, k + 1 == gif.frames.size() ? 150 : 5) << "frame " << k;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(frame.screen[std::size_t(y) * 30 + x],
                          Raster::WordOf(picture.Pixel(x, y)) & 0xFFFFFFu)
                    << "frame " << k << " at " << x << "," << y;
    }
}

TEST(GifPictureAnimation, RefusesAColourThePaletteLacksAndAnotherSize) {
    const Raster first(8, 8);
    const TColor colours[] = {clRed};
    Raster green(8, 8);
    green.SetPixel(1, 1, clGreen);
    GifPictureAnimation animation(first, colours, {});
    EXPECT_THROW(animation.Add(green), Exception);
    GifPictureAnimation sized(first, colours, {});
    EXPECT_THROW(sized.Add(Raster(8, 9)), Exception);
}

}  // namespace
}  // namespace kelvane
