#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "draw/PlotRules.h"
#include "encode/GifAnimation.h"
#include "encode/SafeFileWriter.h"
#include "growth/GrowthRules.h"
#include "measure/GrowthMeasures.h"

namespace kelvane::render {

enum class Command { Xy, Dla, Help };

struct RenderOptions {
    Command command = Command::Help;
    std::string dataFile;  // xy only
    OriginKind origin = OriginKind::Centre;
    std::int32_t xGain = 0;  // set per command: 100 for xy, 1 for dla
    std::int32_t yGain = 0;
    bool noCentreLines = false;
    int width = 810;
    int height = 683;
    std::optional<std::uint32_t> seed;  // dla; the clock when absent
    std::int32_t particles = 2000;
    std::int32_t edgeCells = 200;
    std::int32_t maxSteps = 10000;
    GrowthRules growth;      // dla: the model and its variants, the demonstration's by default
    MeasureOptions measure;  // dla: --fit-from and --fit-to, the mass-radius fit's window
    // dla --fits: the dimension line after the measure line. Off by default, so that the
    // demonstration's output stays line for line as it was; the window options turn it on.
    bool fits = false;
    std::string coordsFile;
    std::string coordsCsvFile;  // --coords-csv: order, x, y and the walker's steps, a row each
    std::string statsFile;
    // An ensemble (--seeds): one cluster a seed with the same options, no picture; its rows in
    // csvFile when given. jobs 0 is a thread a core.
    std::vector<std::uint32_t> seeds;
    int jobs = 0;
    std::string csvFile;
    std::string output;  // empty when only the animation or the plots are asked for
    PictureFormat format = PictureFormat::Jpeg;
    std::string animationFile;  // --animate: the growth as an animated GIF
    AnimationOptions animation;
    std::string plotFile;  // dla --plot: the plots behind the measures, as SVG
};

// Throws UsageError with a one-line message for a bad command line.
struct UsageError {
    std::string message;
};

RenderOptions ParseRenderOptions(const std::vector<std::string>& args);

extern const char* const RenderUsage;

}  // namespace kelvane::render
