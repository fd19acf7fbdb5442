/*
 * Turns one command line into one job: a plot of a data file, a single grown cluster or an
 * ensemble of clusters. main parses the arguments into a RenderOptions, which the chosen function
 * reads throughout. RenderXy and RenderDla share a path: fill the host's fields, attach a recorder
 * if an animation is wanted, run, then save from the host's canvas and the recorder.
 * RenderEnsemble draws no picture and gathers rows instead. Results go to standard output,
 * progress and errors to standard error, and the functions' return values become the exit status.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "BigClusterRun.h"
#include "ClusterFiles.h"
#include "ClusterRow.h"
#include "ConsoleLines.h"
#include "Ensemble.h"
#include "Exception.h"
#include "Interrupt.h"
#include "RenderHost.h"
#include "RenderOptions.h"
#include "TextArguments.h"
#include "draw/DrawingRecorder.h"
#include "encode/GifAnimation.h"
#include "encode/SafeFileWriter.h"
#include "measure/GrowthMeasures.h"
#include "platform/Platform.h"
#include "runs/DlaRun.h"
#include "runs/XYPlotRun.h"

using namespace kelvane;
using namespace kelvane::render;

namespace {

using Clock = std::chrono::steady_clock;

// Writes the picture (-o) and the animation (--animate) that were asked for, and names them.
std::vector<std::string> SaveOutputs(const RenderOptions& options, RenderHost& host,
                                     const DrawingRecorder& recorder) {
    // Picture first, then animation; the list stays empty when neither was asked for. RenderDla
    // passes it on to SaveClusterFiles before printing it.
    std::vector<std::string> written;
    if (!options.output.empty()) {
        SavePicture(host.Canvas(), options.output, options.format);
        written.push_back(options.output);
    }
    if (!options.animationFile.empty()) {
        SaveAnimation(recorder, host.Canvas(), options.animationFile, options.animation);
        written.push_back(options.animationFile);
    }
    return written;
}

void SetCommonFields(RenderHost& host, const RenderOptions& options) {
    host.SetField(Field::Speed, "1000");  // no delay
    host.SetField(Field::XGain, std::to_string(options.xGain));
    host.SetField(Field::YGain, std::to_string(options.yGain));
    host.SetNoCentreLines(options.noCentreLines);
}

int RenderXy(const RenderOptions& options) {
    RenderHost host(options.width, options.height);
    SetCommonFields(host, options);
    // "-" is standard input; a pipe or a terminal there is read as it comes, like a FIFO.
    const std::string path =
        options.dataFile == "-" ? platform::StandardInputPath() : options.dataFile;
    host.SetField(Field::DataPath, path);
    host.SetOrigin(options.origin);
    // Checked before the run and before any saving, so a wrong path is named and no output file is
    // touched.
    if (!FileExists(path)) throw Exception("Cannot open file " + path);
    DrawingRecorder recorder;
    // The host keeps a pointer, so the recorder has to live until the run is over. Without
    // --animate nothing is recorded, and SaveOutputs leaves the recorder unread.
    if (!options.animationFile.empty()) host.SetRecorder(&recorder);

    PlotVariables vars;
    XYPlotStats stats;
    const auto start = Clock::now();
    {
        // A running count on a terminal: a stream may take as long as its writer runs.
        const ProgressLine line(platform::StandardErrorIsTerminal());
        // The callback reads the same stats object that RunXYPlot updates, which is how the count
        // moves while the run is still going.
        if (line.shown)
            host.OnProgress([&stats] {
                std::fprintf(stderr, "\r%lld points drawn",
                             static_cast<long long>(stats.PointsDrawn));
                FlushProgress();
            });
        RunXYPlot(host, vars, stats);
    }
    const double seconds = SecondsSince(start);

    // Saving comes before the summary, so a save that throws leaves no line claiming that a file
    // was written. The time was taken earlier and covers the run alone.
    const std::string written = Listed(SaveOutputs(options, host, recorder));
    std::printf("xy: %lld points drawn in %lld passes, %.3f s, written to %s\n",
                static_cast<long long>(stats.PointsDrawn), static_cast<long long>(stats.Passes),
                seconds, written.c_str());
    return 0;
}

// Redraws one line in place: the carriage return goes back to its start and no newline follows.
// With 250 of 1000 particles, done is 0.25 and the bar has 10 marks and 30 spaces. Attached must
// not exceed a positive total, or the count of spaces would turn negative.
void DrawProgressBar(const DlaStats& stats, std::int32_t total) {
    constexpr int width = 40;
    // A total of zero shows a full bar instead of dividing by zero.
    const double done = total > 0 ? static_cast<double>(stats.Attached) / total : 1.0;
    // The cast rounds down, so the bar fills only at the end: 999 of 1000 gives 39.96, hence 39
    // marks.
    const int filled = static_cast<int>(done * width);
    std::fprintf(stderr, "\r[%s%s] %lld/%d particles",
                 std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(width - filled), ' ').c_str(),
                 static_cast<long long>(stats.Attached), total);
    FlushProgress();
}

int RenderDla(const RenderOptions& options) {
    RenderHost host(options.width, options.height);
    // Without a seed the clock supplies one, so two runs started within the same second get the
    // same seed.
    const std::uint32_t seed =
        options.seed.value_or(static_cast<std::uint32_t>(std::time(nullptr)));
    SetDlaFields(host, options, seed);
    DrawingRecorder recorder;
    if (!options.animationFile.empty()) host.SetRecorder(&recorder);
    // Printed and flushed before the growth, so a seed taken from the clock is known even if the
    // run never finishes.
    std::printf("dla: seed %u\n", seed);
    std::fflush(stdout);

    PlotVariables vars;
    DlaRun run(host, vars);
    run.SetRules(options.growth);
    std::vector<LatticePoint> stuck;
    // A negative count cast to size_t would become an enormous reservation, hence the floor of 0.
    stuck.reserve(static_cast<std::size_t>(std::max(options.particles, 0)));
    std::vector<std::int64_t> walkerSteps;  // for --coords-csv
    if (options.coordsCsvFile.empty()) {
        run.OnParticleDrawn([&stuck](std::int32_t x, std::int32_t y) { stuck.push_back({x, y}); });
    } else {
        walkerSteps.reserve(stuck.capacity());
        // Both lists grow in the same call, so walkerSteps[i] belongs to stuck[i]. The steps must
        // be read here, while the statistics still describe the particle just drawn.
        run.OnParticleDrawn([&](std::int32_t x, std::int32_t y) {
            stuck.push_back({x, y});
            walkerSteps.push_back(run.Stats().StuckWalkerSteps);
        });
    }
    const auto start = Clock::now();
    DlaStats stats;
    {
        const ProgressLine line(platform::StandardErrorIsTerminal());
        // Reads run.Stats() because the local stats is assigned only when Run returns.
        if (line.shown) host.OnProgress([&] { DrawProgressBar(run.Stats(), options.particles); });
        stats = run.Run();
    }
    const double seconds = SecondsSince(start);

    std::vector<std::string> written = SaveOutputs(options, host, recorder);
    const GrowthMeasures measures =
        MeasureGrowth(options.growth, stuck, options.edgeCells, options.measure);
    SaveClusterFiles(options, stuck, walkerSteps, measures, written);
    std::printf(
        "dla: %lld particles stuck, %lld walkers launched, %lld steps walked, %.3f s, "
        "written to %s\n",
        static_cast<long long>(stats.Attached), static_cast<long long>(stats.Launched),
        static_cast<long long>(stats.Steps), seconds, Listed(written).c_str());
    if (stats.Full)
        std::printf("dla: the lattice is full, no room for more than %lld particles\n",
                    static_cast<long long>(stats.Attached));
    PrintMeasureLines(options, measures);
    return 0;
}

// With 30 of 120 clusters after 20 s, the bar has 7 of 30 marks, the rate is 1.5 a second and 90 /
// 1.5 = 60 s are left. total must be above zero; main comes here only with a non-empty seed list.
void DrawEnsembleProgress(std::size_t done, std::size_t total, double seconds) {
    constexpr int width = 30;
    const int filled = static_cast<int>(static_cast<double>(done) / total * width);
    std::string rate = "", left = "";
    // Until a cluster is finished there is no rate to divide by, so both texts stay empty.
    if (done > 0 && seconds > 0) {
        const double perSecond = done / seconds;
        rate = ", " + FixedDecimals(perSecond, perSecond < 10 ? 2 : 0) + " a second";
        left = ", " + FixedDecimals((total - done) / perSecond, 0) + " s left";
    }
    // The trailing spaces wipe out what a longer line left behind, as when 100 s left becomes 99.
    std::fprintf(stderr, "\r[%s%s] %llu/%llu clusters%s%s   ",
                 std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(width - filled), ' ').c_str(),
                 static_cast<unsigned long long>(done), static_cast<unsigned long long>(total),
                 rate.c_str(), left.c_str());
    FlushProgress();
}

// An ensemble: the rows to --csv, the summary and the time on standard output. Ctrl-C keeps
// the rows finished, marked incomplete, and ends with status 130 as a shell's interrupted
// command does.
int RenderEnsemble(const RenderOptions& options) {
    // hardware_concurrency may return 0 when the number is unknown; one thread is used then.
    const int jobs = options.jobs > 0
                         ? options.jobs
                         : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const std::size_t total = options.seeds.size();
    CatchInterrupt();
    const auto start = Clock::now();
    EnsembleResult result;
    {
        const ProgressLine line(platform::StandardErrorIsTerminal());
        std::function<void(std::size_t)> progress;
        if (line.shown)
            progress = [&](std::size_t done) {
                DrawEnsembleProgress(done, total, SecondsSince(start));
            };
        result = GrowEnsemble(options, jobs, InterruptFlag(), progress);
    }
    const double seconds = SecondsSince(start);
    // Also reached after an interrupt: total goes along with the rows, so a short list can be told
    // from a full one.
    if (!options.csvFile.empty()) {
        const std::string csv = EnsembleCsv(result.rows, total);
        WriteFileReplacing(options.csvFile, Bytes(csv.begin(), csv.end()));
    }
    std::printf("%s\n", EnsembleSummaryLine(result.rows, total).c_str());
    // No more threads are reported than there are seeds: 16 jobs for 3 seeds print 3.
    std::printf("dla: %llu clusters grown on %d threads in %.3f s%s%s\n",
                static_cast<unsigned long long>(result.rows.size()),
                std::min<int>(jobs, static_cast<int>(total)), seconds,
                options.csvFile.empty() ? "" : ", written to ", options.csvFile.c_str());
    return result.stopped ? 130 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    platform::ShowUtf8OnConsole();
    RenderOptions options;
    try {
        // Parsed in a try of its own, so a usage error ends with status 2 and a failure during the
        // work with 1.
        options = ParseRenderOptions(platform::ProgramArguments(argc, argv));
    } catch (const UsageError& e) {
        std::cerr << "kelvane-render: " << e.message << '\n';
        return 2;
    }
    try {
        switch (options.command) {
            case Command::Help:
                std::cout << RenderUsage;
                return 0;
            case Command::Xy:
                return RenderXy(options);
            case Command::Dla:
                // Seeds are looked at before the model, so a Witten-Sander ensemble goes to
                // RenderEnsemble too.
                if (!options.seeds.empty()) return RenderEnsemble(options);
                if (options.growth.model == ModelKind::WittenSander)
                    return RenderWittenSander(options);
                return RenderDla(options);
        }
    } catch (const std::exception& e) {
        std::cerr << "kelvane-render: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
