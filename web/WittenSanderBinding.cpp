// What the page calls for a Witten-Sander run: the cluster grows a slice of work at a time, each
// slice called straight from the page's task (no pause for the browser in the core, so none of
// Asyncify's cost on the walk), and each slice brings the fitted picture on the canvas up to the
// particles stuck. The growth stays after the run, for its measure, plots and files, until the
// next run.
#include <emscripten.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <vector>

#include "BrowserHost.h"
#include "FieldRules.h"
#include "bigdla/WittenSanderGrowth.h"
#include "draw/FittedCluster.h"
#include "growth/GrowthRules.h"
#include "measure/ClusterMeasure.h"
#include "measure/TiledCells.h"
#include "runs/RunHost.h"

using namespace kelvane;

namespace kelvane::web {
// Binding.cpp's: the page's host, and the start of a run of the options set, whose rules it
// gives; a failure kept as a run's.
BrowserHost& PageRunHost();
const GrowthRules& BeginGrowthRun(bool big);
int KeepFailure(const std::exception_ptr& thrown);
}  // namespace kelvane::web

namespace {

std::optional<WittenSanderGrowth> growth;
std::optional<FittedCluster> picture;
std::int64_t target = 0;
int failureId = -1;  // the last slice's failure, as KeepFailure kept it

// What a slice ended with, as kelvane_big_grow tells it.
enum class Slice : int { Growing = 0, Grown = 1, Stopped = 2, Failed = 3 };

void Draw() {
    web::BrowserHost& host = web::PageRunHost();
    picture->Draw(host.Picture(), growth->Particles(), growth->MaxRadius());
    host.ShowChanges();
}

}  // namespace

namespace kelvane::web {
// The last Witten-Sander run's particles in the order they stuck (none before one), for the
// measure, the plots and the files, and the moves of each one's walker.
std::span<const LatticePoint> BigRunParticles() {
    return growth ? growth->Particles() : std::span<const LatticePoint>{};
}
std::span<const std::int64_t> BigRunWalkerMoves() {
    return growth ? growth->WalkerMoves() : std::span<const std::int64_t>{};
}
// Its occupied cells as the lattice holds them, which the measures read without a copy; none
// before one.
const TiledCells* BigRunCells() { return growth ? &growth->Cells() : nullptr; }
}  // namespace kelvane::web

extern "C" {

// Starts a Witten-Sander run of the options set, from this seed, to the particles field's count:
// the controls lock and the seed and the seed's picture show. -1 when it started, else the
// failure's message id as a run's (a particles field that is no number), with nothing locked.
EMSCRIPTEN_KEEPALIVE int kelvane_big_start(std::uint32_t seed) {
    web::BrowserHost& host = web::PageRunHost();
    growth.reset();
    picture.reset();
    const GrowthRules& rules = web::BeginGrowthRun(true);
    try {
        host.SetSeed(seed);
        host.ClearStopRequested();
        host.SetPlotCaption(PlotKind::Dla);
        target = StrToInt(host.FieldText(Field::ParticleCount));
        growth.emplace(rules, host.RandomSeed());
        // For the particles' CSV, as kelvane-render dla --coords-csv counts them.
        growth->KeepWalkerMoves();
        // The module's memory never shrinks, so it would keep a doubling list's peak: room for
        // all at once.
        growth->Reserve(target);
        picture.emplace(host.ImageWidth(), host.ImageHeight(), target);
        host.SetRunControlsEnabled(false);
        Draw();
        // A GIF of the run holds the seed's picture and the finished one: the fitted picture's
        // scale changes as it grows, which a recording of pixels set cannot follow.
        if (DrawingRecorder* recorder = host.Recorder()) recorder->Start(host.Picture());
    } catch (...) {
        growth.reset();
        picture.reset();
        return web::KeepFailure(std::current_exception());
    }
    return -1;
}

// Grows by about `work` moves (steps and jumps), or to the count, and brings the picture up to it.
// Stop (kelvane_stop) ends the run at the next slice, the particles so far kept. A slice that fails
// (the lattice beyond the tab's memory) keeps its failure as a run's, for kelvane_error_argument.
EMSCRIPTEN_KEEPALIVE int kelvane_big_grow(double work) {
    web::BrowserHost& host = web::PageRunHost();
    failureId = -1;
    if (!growth) return static_cast<int>(Slice::Failed);
    if (host.StopRequested()) return static_cast<int>(Slice::Stopped);
    try {
        const bool grown = growth->Grow(target, static_cast<std::int64_t>(work));
        Draw();
        return static_cast<int>(grown ? Slice::Grown : Slice::Growing);
    } catch (...) {
        failureId = web::KeepFailure(std::current_exception());
        return static_cast<int>(Slice::Failed);
    }
}

// The failed slice's message id, its arguments then asked for as a run's.
EMSCRIPTEN_KEEPALIVE int kelvane_big_failure() { return failureId; }

// The run is over, however it ended: the controls unlock.
EMSCRIPTEN_KEEPALIVE void kelvane_big_end() {
    web::BrowserHost& host = web::PageRunHost();
    host.ClearStopRequested();
    host.SetRunControlsEnabled(true);
}

// The run's counts: 0 the walkers launched, 1 the single steps, 2 the jumps, 3 the returns; 4 the
// bytes the growth holds.
EMSCRIPTEN_KEEPALIVE double kelvane_big_count(int which) {
    if (!growth) return 0;
    const WittenSanderCounts& counts = growth->Counts();
    switch (which) {
        case 0:
            return static_cast<double>(counts.Launched);
        case 1:
            return static_cast<double>(counts.Steps);
        case 2:
            return static_cast<double>(counts.Jumps);
        case 3:
            return static_cast<double>(counts.Returns);
        default:
            return static_cast<double>(growth->HeldBytes());
    }
}

}  // extern "C"
