// What the page's "many seeds" calls: the seed list parsed as kelvane-render dla --seeds parses
// it, one cluster a call grown with the fields and growth options the page set and measured into
// the renderer's row, and the rows gathered in the seeds' order for the renderer's CSV and
// summary. A worker calls kelvane_run_row straight through; the page's own thread calls it
// asynchronously, its run giving the browser its frames.
#include <emscripten.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BigCluster.h"
#include "BrowserHost.h"
#include "ClusterRow.h"
#include "Exception.h"
#include "FieldRules.h"
#include "RenderOptions.h"
#include "SeedList.h"
#include "TextArguments.h"
#include "bigdla/WittenSanderGrowth.h"
#include "growth/GrowthRules.h"
#include "measure/GrowthMeasures.h"
#include "runs/DlaRun.h"

using namespace kelvane;

namespace kelvane::web {
// The page's fields and growth options as set through Binding.cpp's calls, and a failure kept
// there as a run's, for the page to word.
const BrowserHost& PageHost();
const GrowthRules& PageGrowthRules();
int KeepFailure(const std::exception_ptr& thrown);
}  // namespace kelvane::web

namespace {

constexpr std::size_t RowValues = 9;  // seed, the three counts and the five measures
// The Witten-Sander model's slice of work between two looks at Stop and the frame's clock, a
// small part of a frame (a step or a jump is some tens of nanoseconds).
constexpr std::int64_t BigSlice = 1 << 14;

web::BrowserHost& RowHost() {
    static web::BrowserHost* host = new web::BrowserHost;
    return *host;
}

std::vector<std::uint32_t> seeds;
std::string seedsRefusal;
// The ensemble's rows by their place in the seed list, only those grown: a long list stopped
// early holds little.
std::map<std::size_t, render::ClusterRow> rows;
std::size_t total = 0;
std::array<double, RowValues> grown{};  // the last row grown, NaN for a measure it has not
bool grownStopped = false;
std::string csv;
std::string summaryLine;
std::vector<render::SummaryColumn> summary;

double ValueOf(const std::optional<double>& value) {
    return value ? *value : std::numeric_limits<double>::quiet_NaN();
}
std::optional<double> OptionalOf(double value) {
    return std::isnan(value) ? std::nullopt : std::optional<double>(value);
}

void PutGrown(const render::ClusterRow& row) {
    grown = {static_cast<double>(row.seed),    static_cast<double>(row.particles),
             static_cast<double>(row.walkers), static_cast<double>(row.steps),
             ValueOf(row.radiusOfGyration),    ValueOf(row.massRadius),
             ValueOf(row.massRadiusError),     ValueOf(row.boxCounting),
             ValueOf(row.gyrationGrowth)};
}

std::vector<render::ClusterRow> RowsGrown() {
    std::vector<render::ClusterRow> done;
    done.reserve(rows.size());
    for (const auto& [index, row] : rows) done.push_back(row);
    return done;
}

}  // namespace

extern "C" {

// The seeds of a list in the renderer's syntax: their count, or -1 when it is refused, whose
// reason, in the renderer's English words, kelvane_seeds_refusal then gives.
EMSCRIPTEN_KEEPALIVE int kelvane_parse_seeds(const char* text) {
    const std::string list = text;
    try {
        seeds = render::ParseSeedList(list);
        return static_cast<int>(seeds.size());
    } catch (const render::UsageError& error) {
        // The renderer's line is "invalid value for --seeds: 'TEXT' (WHY)": the page words
        // the rest in its language.
        const std::string head = "invalid value for --seeds: '" + list + "' (";
        seedsRefusal =
            error.message.compare(0, head.size(), head) == 0
                ? error.message.substr(head.size(), error.message.size() - head.size() - 1)
                : error.message;
        seeds.clear();
        return -1;
    }
}
EMSCRIPTEN_KEEPALIVE const char* kelvane_seeds_refusal() { return seedsRefusal.c_str(); }
EMSCRIPTEN_KEEPALIVE std::uint32_t kelvane_seed(int index) {
    return seeds.at(static_cast<std::size_t>(index));
}

// Grows the cluster of a seed with the page's fields and growth options, drawing nothing, and
// measures it as kelvane-render dla --seeds does: -1 when it grew (or was stopped, which
// kelvane_row_stopped tells), else the failure's message id as a run's.
EMSCRIPTEN_KEEPALIVE int kelvane_run_row(std::uint32_t seed, int yields) {
    web::BrowserHost& host = RowHost();
    host.SetQuiet(yields != 0);
    grownStopped = false;
    try {
        const web::BrowserHost& page = web::PageHost();
        const GrowthRules rules = web::PageGrowthRules();
        if (const std::optional<GrowthOptionError> error = CheckGrowthRules(rules))
            throw Exception(GrowthOptionErrorText(*error));
        // As kelvane-render sets a cluster's host: no delay, the rest as the page's fields.
        host.SetField(Field::Speed, "1000");
        for (const Field field :
             {Field::XGain, Field::YGain, Field::ParticleCount, Field::EdgeCells, Field::MaxSteps})
            host.SetField(field, page.FieldText(field));
        host.SetNoCentreLines(page.NoCentreLines());
        host.SetSeed(seed);
        if (rules.model == ModelKind::WittenSander) {
            // Grown as kelvane-render dla --seeds grows it: to the count, on an unbounded
            // lattice, so that the edge and the steps are not read.
            const std::int32_t particles = StrToInt(page.FieldText(Field::ParticleCount));
            WittenSanderGrowth growth(rules, seed);
            host.ClearStopRequested();
            while (!growth.Grow(particles, BigSlice)) {
                host.ProcessMessages();
                if (host.StopRequested()) {
                    grownStopped = true;
                    return -1;
                }
            }
            PutGrown(
                render::MakeClusterRow(seed, render::BigClusterStats(seed, growth),
                                       MeasureGrowth(rules, growth.Particles(), growth.Cells())));
            return -1;
        }
        const std::string edgeText = page.FieldText(Field::EdgeCells);
        PlotVariables variables;
        DlaRun run(host, variables);
        run.SetRules(rules);
        std::vector<LatticePoint> stuck;
        run.OnParticleDrawn([&stuck](std::int32_t x, std::int32_t y) { stuck.push_back({x, y}); });
        const DlaStats stats = run.Run();
        if (stats.Stopped) {
            grownStopped = true;
            return -1;
        }
        PutGrown(
            render::MakeClusterRow(seed, stats, MeasureGrowth(rules, stuck, StrToInt(edgeText))));
    } catch (...) {
        return web::KeepFailure(std::current_exception());
    }
    return -1;
}
EMSCRIPTEN_KEEPALIVE int kelvane_row_stopped() { return grownStopped; }
// The last row grown, a value at a time: 0 the seed, 1 to 3 the particles, walkers and steps,
// 4 to 8 the measures in the CSV's order, NaN where the cluster has none.
EMSCRIPTEN_KEEPALIVE double kelvane_row_value(int index) {
    return grown.at(static_cast<std::size_t>(index));
}
// Stops the cluster growing on the page's own thread at its next particle.
EMSCRIPTEN_KEEPALIVE void kelvane_row_stop() { RowHost().RequestStop(); }

// An ensemble of `count` seeds, their rows put in as they come, in any order.
EMSCRIPTEN_KEEPALIVE void kelvane_ensemble_begin(int count) {
    total = static_cast<std::size_t>(count);
    rows.clear();
}
EMSCRIPTEN_KEEPALIVE void kelvane_ensemble_put(int index, double seed, double particles,
                                               double walkers, double steps, double gyration,
                                               double massRadius, double massRadiusError,
                                               double boxCounting, double gyrationGrowth) {
    render::ClusterRow row;
    row.seed = static_cast<std::uint32_t>(seed);
    row.particles = static_cast<std::int64_t>(particles);
    row.walkers = static_cast<std::int64_t>(walkers);
    row.steps = static_cast<std::int64_t>(steps);
    row.radiusOfGyration = OptionalOf(gyration);
    row.massRadius = OptionalOf(massRadius);
    row.massRadiusError = OptionalOf(massRadiusError);
    row.boxCounting = OptionalOf(boxCounting);
    row.gyrationGrowth = OptionalOf(gyrationGrowth);
    rows[static_cast<std::size_t>(index)] = row;
}
// The rows put in as kelvane-render dla --csv writes them, incomplete when some are missing.
EMSCRIPTEN_KEEPALIVE const char* kelvane_ensemble_csv() {
    csv = render::EnsembleCsv(RowsGrown(), total);
    return csv.c_str();
}
// The renderer's summary line, and its figures for the page to word: kelvane_ensemble_summarise
// gives the clusters grown, then each column's words, mean and standard error (empty for none).
EMSCRIPTEN_KEEPALIVE const char* kelvane_ensemble_summary_line() {
    summaryLine = render::EnsembleSummaryLine(RowsGrown(), total);
    return summaryLine.c_str();
}
EMSCRIPTEN_KEEPALIVE int kelvane_ensemble_summarise() {
    const std::vector<render::ClusterRow> done = RowsGrown();
    summary = render::EnsembleSummary(done);
    return static_cast<int>(done.size());
}
EMSCRIPTEN_KEEPALIVE int kelvane_ensemble_column_count() {
    return static_cast<int>(summary.size());
}
EMSCRIPTEN_KEEPALIVE const char* kelvane_ensemble_column(int index, int part) {
    const render::SummaryColumn& column = summary.at(static_cast<std::size_t>(index));
    return (part == 0 ? column.words : part == 1 ? column.mean : column.sem).c_str();
}

}  // extern "C"
