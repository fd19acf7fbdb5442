/*
 * Takes one cluster from its options to its files and its summary. The growth runs in slices
 * through GrowBigCluster, whose watch calls back here to add animation frames and to redraw the
 * progress line. One canvas serves the opening picture, each frame and the final picture, so it is
 * drawn afresh before it is used. An interrupt ends only the growth: the drawing, measuring and
 * saving after it run on whatever has stuck.
 */
#include "BigClusterRun.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "BigCluster.h"
#include "ClusterFiles.h"
#include "ClusterRow.h"
#include "ConsoleLines.h"
#include "Interrupt.h"
#include "draw/FittedCluster.h"
#include "draw/PlotRules.h"
#include "encode/GifAnimation.h"
#include "encode/SafeFileWriter.h"
#include "measure/GrowthMeasures.h"
#include "platform/Platform.h"

namespace kelvane::render {

namespace {

using Clock = std::chrono::steady_clock;

// The colours a fitted picture holds besides white: the frame's and the bands'.
std::vector<TColor> PictureColours() {
    std::vector<TColor> colours(PointColourCycle.begin(), PointColourCycle.end());
    colours.push_back(clBlack);
    return colours;
}

// The carriage return rewrites the same line, and the blanks at its end cover what a longer line
// left there. The total must be above 0, and stuck must not pass it, or the count of blanks in the
// bar would go negative.
void DrawProgress(std::int64_t stuck, std::int64_t total, double seconds) {
    constexpr int width = 20;
    const double done = static_cast<double>(stuck) / static_cast<double>(total);
    // Rounded down: 999 of 1000 particles fill 19 of the 20 places.
    const int filled = static_cast<int>(done * width);
    std::string rate, left;
    // Before the first particle there is no rate to divide by, so both texts stay empty. The rate
    // is the mean since the start: 2000 of 10000 particles after 4 s give 500 a second and 16 s
    // left.
    if (stuck > 0 && seconds > 0) {
        const double perSecond = static_cast<double>(stuck) / seconds;
        rate = ", " + FixedDecimals(perSecond, 0) + " a second";
        left = ", " + FixedDecimals(static_cast<double>(total - stuck) / perSecond, 0) + " s left";
    }
    std::fprintf(stderr, "\r[%s%s] %lld/%lld particles%s%s   ",
                 std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(width - filled), ' ').c_str(),
                 static_cast<long long>(stuck), static_cast<long long>(total), rate.c_str(),
                 left.c_str());
    FlushProgress();
}

}  // namespace

int RenderWittenSander(const RenderOptions& options) {
    // Before the seed's line, so that a program that reads it may stop the run with SIGINT.
    CatchInterrupt();
    const std::uint32_t seed =
        options.seed.value_or(static_cast<std::uint32_t>(std::time(nullptr)));
    std::printf("dla: seed %u\n", seed);
    // Output to a pipe is buffered, so without the flush a reading program might not see the seed
    // until the run ended.
    std::fflush(stdout);

    const std::int64_t total = options.particles;
    WittenSanderGrowth growth(options.growth, seed);
    Raster canvas(options.width, options.height);
    FittedCluster picture(options.width, options.height, total);
    picture.Draw(canvas, growth.Particles(), growth.MaxRadius());

    BigClusterWatch watch;
    std::optional<GifPictureAnimation> animation;
    if (!options.animationFile.empty()) {
        animation.emplace(canvas, PictureColours(), options.animation);
        watch.frameAt = FrameCounts(total, options.animation.FrameEvery);
        // Holds the picture, the canvas and the animation by reference. All three are locals of
        // this function and outlive the growth that calls it.
        watch.frame = [&](const WittenSanderGrowth& grown) {
            picture.Draw(canvas, grown.Particles(), grown.MaxRadius());
            animation->Add(canvas);
        };
    }
    // Only the CSV has a column for the walkers' steps, so they are kept for it alone, and asked
    // for before the first particle grows.
    if (!options.coordsCsvFile.empty()) growth.KeepWalkerMoves();

    const auto start = Clock::now();
    bool stopped = false;
    {
        // The bar's line at 10^9 particles and a time left of 10^9 s: about 100 columns.
        const ProgressLine line(platform::StandardErrorIsTerminal(), 110);
        auto shown = start;
        if (line.shown)
            watch.progress = [&](std::int64_t stuck) {
                const auto now = Clock::now();
                // At most ten redraws a second, however short the slices. As the clock begins at
                // the start, a growth shorter than 100 ms draws no bar.
                if (now - shown < std::chrono::milliseconds(100)) return;
                shown = now;
                DrawProgress(stuck, total, SecondsSince(start));
            };
        stopped = GrowBigCluster(growth, total, StopFlag(InterruptFlag()), watch);
    }
    // Read before the final drawing and the files, so the time in the summary covers the growth
    // and its animation frames only.
    const double seconds = SecondsSince(start);

    // A view of the growth's own particles, not a copy: nothing may grow the cluster from here on
    // while it is in use.
    const std::span<const LatticePoint> stuck = growth.Particles();
    picture.Draw(canvas, stuck, growth.MaxRadius());
    std::vector<std::string> written;
    if (!options.output.empty()) {
        SavePicture(canvas, options.output, options.format);
        written.push_back(options.output);
    }
    // A finished run has already added its last frame, because the frame counts end at the total.
    if (animation) {
        // Stopped short, the last frame is the picture as far as it grew.
        if (stopped) animation->Add(canvas);
        WriteFileReplacing(options.animationFile, animation->Finish());
        written.push_back(options.animationFile);
    }
    const GrowthMeasures measures =
        MeasureGrowth(options.growth, stuck, growth.Cells(), options.measure);
    SaveClusterFiles(options, stuck, growth.WalkerMoves(), measures, written);
    const WittenSanderCounts& counts = growth.Counts();
    const std::string stuckText = stopped
                                      ? "stopped by Ctrl-C with " + std::to_string(stuck.size()) +
                                            " of " + std::to_string(total) + " particles stuck"
                                      : std::to_string(stuck.size()) + " particles stuck";
    std::printf(
        "dla: %s, %lld walkers launched, %lld steps walked, %lld jumps, %lld returns, %.3f s, "
        "written to %s\n",
        stuckText.c_str(), static_cast<long long>(counts.Launched),
        static_cast<long long>(counts.Steps), static_cast<long long>(counts.Jumps),
        static_cast<long long>(counts.Returns), seconds, Listed(written).c_str());
    PrintMeasureLines(options, measures);
    // 130 is the shell's convention for a program ended by SIGINT: 128 plus the signal's number,
    // 2.
    return stopped ? 130 : 0;
}

}  // namespace kelvane::render
