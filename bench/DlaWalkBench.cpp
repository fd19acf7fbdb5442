// The DLA run against a minimal loop that takes the same steps (draw, move, clamp, neighbour
// test) and nothing else. Prints the ratio of the two at the end; the target is at most 1.10.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "DlaRun.h"
#include "RunHost.h"

namespace {

using namespace kelvane;

constexpr std::uint32_t Seed = 20261216;
constexpr int Edge = 200;
constexpr int MaxSteps = 10000;
constexpr int Particles = 2000;

// A host that does nothing: no window, no delay, no events.
class NullHost : public RunHost {
public:
    void SetPlotCaption(std::string_view) override {}
    void ShowPlotWindow() override {}
    int ImageWidth() const override { return 810; }
    int ImageHeight() const override { return 683; }
    Raster& Canvas() override { return raster_; }
    void SetRunControlsEnabled(bool) override {}
    void ProcessMessages() override {}
    bool StopRequested() const override { return false; }
    void ClearStopRequested() override {}
    void Sleep(std::int32_t) override {}
    const std::string& FieldText(Field field) const override {
        switch (field) {
            case Field::EdgeCells: return edge_;
            case Field::MaxSteps: return maxSteps_;
            case Field::ParticleCount: return particles_;
            case Field::Speed: return speed_;
            default: return gain_;
        }
    }
    void SetFieldText(Field, const std::string&) override {}
    OriginKind Origin() const override { return OriginKind::Centre; }
    bool NoCentreLines() const override { return false; }
    std::string RunOpenDialog() override { return {}; }
    std::uint32_t RandomSeed() override { return Seed; }

private:
    Raster raster_{810, 683};
    const std::string edge_ = std::to_string(Edge), maxSteps_ = std::to_string(MaxSteps),
                      particles_ = std::to_string(Particles), speed_ = "1000", gain_ = "1";
};

// The same growth with nothing but the steps: one flat lattice, no host, no pacing, no pixels.
std::int64_t MinimalGrowth() {
    const int side = 2 * Edge + 1;
    std::vector<float> lattice(static_cast<std::size_t>(side) * side, 0.0f);
    auto cell = [&](int x, int y) { return &lattice[static_cast<std::size_t>(x + Edge) * side + (y + Edge)]; };
    RandomSource random;
    random.SeedRandom(Seed);
    int R = 5, K = 15, stuck = 0;
    std::int64_t steps = 0;
    *cell(0, 0) = 1.0f;
    while (stuck < Particles) {
        const int r = random.RandomInRange(-R, R);
        const int s = random.RandomInRange(0, 3);
        int x = s == 0 ? r : s == 1 ? -R : s == 2 ? r : R;
        int y = s == 0 ? -R : s == 1 ? r : s == 2 ? R : r;
        for (int n = 0; n < MaxSteps && std::abs(x) < K && std::abs(y) < K;) {
            switch (random.RandomInRange(0, 3)) {
                case 0: --x; break;
                case 1: ++y; break;
                case 2: ++x; break;
                default: --y; break;
            }
            x = std::clamp(x, 1 - Edge, Edge - 1);
            y = std::clamp(y, 1 - Edge, Edge - 1);
            ++n;
            ++steps;
            const float* c = cell(x, y);
            if (c[-side] == 1.0f || c[side] == 1.0f || c[-1] == 1.0f || c[1] == 1.0f) {
                *cell(x, y) = 1.0f;
                ++stuck;
                R = std::max(std::abs(x), std::abs(y)) + 5;
                K = 3 * R;
                break;
            }
        }
    }
    return steps;
}

std::int64_t RunSteps() {
    NullHost host;
    PlotVariables vars;
    return DlaRun(host, vars).Run().Steps;
}

void BM_DlaRun(benchmark::State& state) {
    std::int64_t steps = 0;
    for (auto _ : state) benchmark::DoNotOptimize(steps = RunSteps());
    state.counters["ns_per_step"] = benchmark::Counter(
        static_cast<double>(steps) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MinimalWalk(benchmark::State& state) {
    std::int64_t steps = 0;
    for (auto _ : state) benchmark::DoNotOptimize(steps = MinimalGrowth());
    state.counters["ns_per_step"] = benchmark::Counter(
        static_cast<double>(steps) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_DlaRun)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MinimalWalk)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Keeps the median time of each benchmark to print the ratio afterwards.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.aggregate_name == "median") medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
    if (RunSteps() != MinimalGrowth()) {
        std::fprintf(stderr, "the two loops took different steps: they do not grow the same cluster\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double run = reporter.medians["BM_DlaRun"];
    const double minimal = reporter.medians["BM_MinimalWalk"];
    if (run > 0 && minimal > 0)
        std::printf("DLA run / minimal walk (medians): %.3f (target: at most 1.10)\n", run / minimal);
    return 0;
}
