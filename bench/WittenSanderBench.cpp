// Grows one Witten-Sander cluster of N particles for a seed and prints what it cost: seconds,
// particles a second, jumps, steps and returns a particle, the bytes the model holds and the
// process's peak resident memory; then the same for the measures the renderer takes after the
// growth (MeasureGrowth from the lattice's tiles), whose memory should add little to the peak.
//   witten_sander_bench [PARTICLES [SEED [jumps|steps]]]
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bigdla/ExitTables.h"
#include "bigdla/WittenSanderGrowth.h"
#include "growth/GrowthRules.h"
#include "measure/GrowthMeasures.h"

int main(int argc, char** argv) {
    using namespace kelvane;
    const std::int64_t particles = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::atoll(argv[2]) : 1);
    GrowthRules rules;
    rules.model = ModelKind::WittenSander;
    rules.walk = argc > 3 && std::string(argv[3]) == "steps" ? WalkKind::Steps : WalkKind::Jumps;

    // The tables are built once a process; their time is not the growth's.
    const auto tablesStart = std::chrono::steady_clock::now();
    if (rules.walk == WalkKind::Jumps) ExitTables::Shared();
    const double tablesSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - tablesStart).count();

    WittenSanderGrowth growth(rules, seed);
    const auto start = std::chrono::steady_clock::now();
    growth.Grow(particles, INT64_MAX);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const WittenSanderCounts& c = growth.Counts();
    const double n = static_cast<double>(particles);
    std::printf(
        "%lld particles, seed %u, %s: %.2f s (tables %.2f s), %.0f particles/s\n"
        "  %.1f jumps, %.1f steps, %.3f returns a particle; max radius %.0f\n"
        "  held %.1f MB, peak RSS %.1f MB\n",
        static_cast<long long>(particles), seed, rules.walk == WalkKind::Jumps ? "jumps" : "steps",
        seconds, tablesSeconds, n / seconds, c.Jumps / n, c.Steps / n, c.Returns / n,
        growth.MaxRadius(), growth.HeldBytes() / 1e6, usage.ru_maxrss / 1024.0);

    const auto measureStart = std::chrono::steady_clock::now();
    const GrowthMeasures measures = MeasureGrowth(rules, growth.Particles(), growth.Cells());
    const double measureSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - measureStart).count();
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "  measures %.3f s (D %.4f by mass-radius, %.4f by box counting), peak RSS %.1f MB\n",
        measureSeconds, measures.cluster.fractalDimension.value_or(0),
        measures.boxes.dimension ? measures.boxes.dimension->value : 0, usage.ru_maxrss / 1024.0);
}
