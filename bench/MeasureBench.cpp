// What measuring a finished cluster costs beside growing it: MeasureGrowth (every fit the
// renderer prints and a plot shows) against the DLA run of kelvane-render dla --seed 1
// --particles 20000, each timed as the median of several. The target is at most 1 % of the run.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "NullHost.h"
#include "measure/GrowthMeasures.h"
#include "runs/DlaRun.h"
#include "runs/RunHost.h"

namespace {

using namespace kelvane;

constexpr std::uint32_t Seed = 1;
constexpr int Particles = 20000;
constexpr int Edge = 200;
constexpr int Runs = 9;
constexpr int Measures = 301;

using bench::NullHost;

std::vector<LatticePoint> Grow() {
    NullHost host(Seed, Edge, 10000, Particles);
    PlotVariables vars;
    DlaRun run(host, vars);
    std::vector<LatticePoint> stuck;
    stuck.reserve(Particles);
    run.OnParticleDrawn([&](std::int32_t x, std::int32_t y) { stuck.push_back({x, y}); });
    run.Run();
    return stuck;
}

template <typename F>
double Seconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    std::vector<LatticePoint> stuck;
    std::vector<double> runs, measures, clusters;
    for (int i = 0; i < Runs; ++i) runs.push_back(Seconds([&] { stuck = Grow(); }));
    double sink = 0;  // so that no measure is left out as unused
    for (int i = 0; i < Measures; ++i) {
        measures.push_back(
            Seconds([&] { sink += MeasureGrowth(GrowthRules{}, stuck, Edge).boxes.boxes.size(); }));
        clusters.push_back(Seconds([&] { sink += MeasureCluster(stuck).radiusOfGyration; }));
    }
    const double run = Median(runs), measure = Median(measures), cluster = Median(clusters);
    std::printf("seed %u, %d particles, edge %d (%g)\n", Seed, Particles, Edge,
                sink > 0 ? 1.0 : 0.0);
    std::printf("DLA run:       median %.1f ms\n", run * 1e3);
    std::printf("MeasureGrowth: median %.0f us, %.2f %% of the run (target: at most 1 %%)\n",
                measure * 1e6, 100 * measure / run);
    std::printf("of which MeasureCluster (the measure line's): median %.0f us\n", cluster * 1e6);
    return 0;
}
