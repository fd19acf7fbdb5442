// The big-cluster model's jumps and circles: a draw from the exit tables of a small, a middle
// and the largest square (whose 262 KB of cells stay out of the first caches), the same over
// every table in turn, the generator alone for comparison, and a launch and a return point.
// Before them it prints what the tables cost to build on first use and the bytes they hold.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "bigdla/CircleGeometry.h"
#include "bigdla/ExitTables.h"
#include "bigdla/WideRandom.h"

namespace {

using namespace kelvane;

void Generator(benchmark::State& state) {
    WideRandom random(1);
    for (auto _ : state) benchmark::DoNotOptimize(random.Next());
}
BENCHMARK(Generator);

void Draw(benchmark::State& state) {
    const ExitTables& tables = ExitTables::Shared();
    const int table = tables.TableFor(static_cast<std::int32_t>(state.range(0)));
    WideRandom random(2);
    for (auto _ : state) benchmark::DoNotOptimize(tables.Draw(table, random.Next()));
}
BENCHMARK(Draw)->Arg(3)->Arg(40)->Arg(1000)->Arg(ExitTables::MaxHalfSize);

// The table changing at every draw, as a walker's squares do.
void DrawEveryTable(benchmark::State& state) {
    const ExitTables& tables = ExitTables::Shared();
    WideRandom random(3);
    int table = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tables.Draw(table, random.Next()));
        if (++table == tables.TableCount()) table = 0;
    }
}
BENCHMARK(DrawEveryTable);

void TableFor(benchmark::State& state) {
    const ExitTables& tables = ExitTables::Shared();
    WideRandom random(4);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tables.TableFor(
            1 + static_cast<std::int32_t>(WideRandom::Below(random.Next(), 40000))));
    }
}
BENCHMARK(TableFor);

void Launch(benchmark::State& state) {
    WideRandom random(5);
    for (auto _ : state) benchmark::DoNotOptimize(LaunchPoint(5000.0, random));
}
BENCHMARK(Launch);

void Return(benchmark::State& state) {
    WideRandom random(6);
    for (auto _ : state) benchmark::DoNotOptimize(ReturnPoint(30000.0, -40000.0, 5000.0, random));
}
BENCHMARK(Return);

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    const kelvane::ExitTables& tables = kelvane::ExitTables::Shared();
    const std::chrono::duration<double> built = std::chrono::steady_clock::now() - start;
    std::printf("exit tables: %d tables, %.2f MB, built in %.3f s\n", tables.TableCount(),
                static_cast<double>(tables.HeldBytes()) / 1e6, built.count());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
