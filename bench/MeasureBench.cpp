// What measuring a finished cluster costs beside growing it: MeasureGrowth (every fit the
// renderer prints and a plot shows) against the DLA run of kelvane-render dla --seed 1
// --particles 20000, each timed as the median of several. The target is at most 1 % of the run.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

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

// A host that does nothing but give the fields: no window, no delay, no events.
class NullHost : public RunHost {
  public:
    void SetPlotCaption(PlotKind) override {}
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
            case Field::EdgeCells:
                return edge_;
            case Field::MaxSteps:
                return maxSteps_;
            case Field::ParticleCount:
                return particles_;
            case Field::Speed:
                return speed_;
            default:
                return gain_;
        }
    }
    void SetFieldText(Field, const std::string&) override {}
    OriginKind Origin() const override { return OriginKind::Centre; }
    bool NoCentreLines() const override { return false; }
    std::string RunOpenDialog() override { return {}; }
    std::uint32_t RandomSeed() override { return Seed; }

  private:
    Raster raster_{810, 683};
    const std::string edge_ = std::to_string(Edge), maxSteps_ = "10000",
                      particles_ = std::to_string(Particles), speed_ = "1000", gain_ = "1";
};

std::vector<LatticePoint> Grow() {
    NullHost host;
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
