// The DLA run against the fastest loop we could write for the same steps: the same generator,
// one lattice of 4-byte cells and the same moves, clamps, neighbour tests and kill tests,
// with nothing else around them (no host, no pacing, no pixels). It shares no code with the
// run. Runs the two as interleaved pairs and prints the median ratio; the target is at most
// 1.10.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "NullHost.h"
#include "runs/DlaRun.h"
#include "runs/RunHost.h"

namespace {

using namespace kelvane;

constexpr std::uint32_t Seed = 1;
constexpr int Edge = 200;
constexpr int MaxSteps = 10000;
constexpr int Particles = 20000;  // kelvane-render dla --seed 1 --particles 20000
constexpr int Pairs = 21;

// The run reads its parameters from its fields while it runs; the reference gets them the
// same way, through a value the compiler cannot see, so that it cannot fold them into its code.
struct Parameters {
    std::uint32_t seed;
    int edge, maxSteps, particles;
};
volatile Parameters parameters{Seed, Edge, MaxSteps, Particles};

using bench::NullHost;

struct Growth {
    std::int64_t steps = 0;
    std::vector<std::pair<int, int>> stuck;  // in order
};

// The reference. Per step: the generator's state (two at once, the second by the two-step
// multiplier, so that consecutive multiplications overlap), the direction from its bits 29
// and 30, the move from a table, and one load: each cell holds a bit saying that one of its
// neighbours is occupied, set on the four neighbours when a particle sticks. While the kill
// square lies inside the lattice no step can reach the edge, so the kill test runs beside it
// (two unsigned compares). Once it reaches past, no walker can escape: a walker's first step
// is clamped by arithmetic (it may come from outside the lattice, and the clamp may leave it
// on its untested launch cell); after that the outermost ring carries a second bit, a wall,
// and a step onto it is simply not taken, so the walk tracks the cell's offset alone.
Growth ReferenceGrowth() {
    const std::uint32_t seed = parameters.seed;
    const int edge = parameters.edge, maxSteps = parameters.maxSteps,
              particles = parameters.particles;
    constexpr std::uint32_t A = 22695477u, A2 = A * A, C2 = A + 1u;
    constexpr std::uint32_t Near = 1, Wall = 2;
    const long side = 2 * edge + 1;
    const int inner = edge - 1;
    std::vector<std::uint32_t> cells(static_cast<std::size_t>(side * side), 0u);
    std::uint32_t* const centre = cells.data() + edge * side + edge;
    auto occupy = [centre, side](long at) {
        centre[at - side] |= Near, centre[at + side] |= Near;
        centre[at - 1] |= Near, centre[at + 1] |= Near;
    };
    bool walls = false;
    const int dxOf[4] = {-1, 0, 1, 0}, dyOf[4] = {0, 1, 0, -1};
    const long dOf[4] = {-side, 1, side, -1};

    Growth g;
    g.stuck.reserve(particles);
    std::uint32_t s = seed * A + 1u;  // seeding discards one output
    occupy(0);
    int R = 5, K = 15;
    while (static_cast<int>(g.stuck.size()) < particles) {
        s = s * A + 1u;
        const int r = -R + static_cast<int>((2L * R + 1) * ((s >> 16) & 0x7FFF) / 32768);
        s = s * A + 1u;
        const unsigned from = s >> 29 & 3;
        int x = from == 0 ? r : from == 1 ? -R : from == 2 ? r : R;
        int y = from == 0 ? -R : from == 1 ? r : from == 2 ? R : r;
        long at = x * side + y;
        int n = 0;
        bool stuck = false;
        // Takes steps until one returns true or the limit is reached.
        auto walk = [&](auto step) {
            while (maxSteps - n >= 2) {
                const std::uint32_t t1 = s * A + 1u, t2 = s * A2 + C2;
                if (s = t1, step(t1)) return;
                if (s = t2, step(t2)) return;
            }
            if (n < maxSteps) s = s * A + 1u, step(s);
        };
        if (K <= inner) {
            const unsigned span = 2u * K - 1u;
            walk([&](std::uint32_t t) {
                const unsigned d = t >> 29 & 3;
                x += dxOf[d], y += dyOf[d], at += dOf[d], ++n;
                if (centre[at] & Near) return stuck = true;
                return unsigned(x + K - 1) >= span || unsigned(y + K - 1) >= span;
            });
        } else {
            if (!walls) {
                for (long i = 0; i < side; ++i) {
                    cells[i] |= Wall, cells[(side - 1) * side + i] |= Wall;
                    cells[i * side] |= Wall, cells[i * side + side - 1] |= Wall;
                }
                walls = true;
            }
            if (maxSteps > 0) {
                s = s * A + 1u;
                const unsigned d = s >> 29 & 3;
                x = std::clamp(x + dxOf[d], -inner, inner);
                y = std::clamp(y + dyOf[d], -inner, inner);
                at = x * side + y, ++n;
                stuck = (centre[at] & Near) != 0;
            }
            if (!stuck) {
                walk([&](std::uint32_t t) {
                    const long next = at + dOf[t >> 29 & 3];
                    const std::uint32_t cell = centre[next];
                    ++n;
                    if (__builtin_expect(cell == 0, 1)) return at = next, false;
                    if (cell & Wall) return false;
                    at = next;
                    return stuck = true;
                });
                const long shifted = at + edge * side + edge;
                x = static_cast<int>(shifted / side) - edge;
                y = static_cast<int>(shifted % side) - edge;
            }
        }
        g.steps += n;
        if (!stuck) continue;
        occupy(at);
        g.stuck.emplace_back(x, y);
        R = std::max(std::abs(x), std::abs(y)) + 5;
        K = 3 * R;
    }
    return g;
}

Growth RunGrowth() {
    NullHost host(Seed, Edge, MaxSteps, Particles);
    PlotVariables vars;
    Growth g;
    g.stuck.reserve(Particles);
    DlaRun run(host, vars);
    run.OnParticleDrawn([&g](std::int32_t x, std::int32_t y) { g.stuck.emplace_back(x, y); });
    g.steps = run.Run().Steps;
    return g;
}

template <typename F>
double Seconds(F&& grow) {
    const auto start = std::chrono::steady_clock::now();
    const Growth g = grow();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (g.steps == 0) std::abort();  // keeps the growth from being optimised away
    return seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    const Growth reference = ReferenceGrowth();
    const Growth run = RunGrowth();
    if (run.steps != reference.steps || run.stuck != reference.stuck) {
        std::fprintf(stderr, "the two loops grew different clusters\n");
        return 1;
    }
    std::vector<double> runTimes, referenceTimes, ratios;
    for (int pair = 0; pair < Pairs; ++pair) {
        // Alternate which goes first, so that neither always runs on a warmer machine.
        double r, q;
        if (pair % 2 == 0) {
            r = Seconds(RunGrowth);
            q = Seconds(ReferenceGrowth);
        } else {
            q = Seconds(ReferenceGrowth);
            r = Seconds(RunGrowth);
        }
        runTimes.push_back(r);
        referenceTimes.push_back(q);
        ratios.push_back(r / q);
    }
    const double steps = static_cast<double>(run.steps);
    std::printf("seed %u, %d particles, edge %d, %d steps a walker: %lld steps\n", Seed, Particles,
                Edge, MaxSteps, static_cast<long long>(run.steps));
    std::printf("DLA run:        median %.1f ms, %.2f ns a step\n", Median(runTimes) * 1e3,
                Median(runTimes) * 1e9 / steps);
    std::printf("reference loop: median %.1f ms, %.2f ns a step\n", Median(referenceTimes) * 1e3,
                Median(referenceTimes) * 1e9 / steps);
    std::printf(
        "DLA run / reference loop, median of %d interleaved pairs: %.3f (target: at most "
        "1.10)\n",
        Pairs, Median(ratios));
    return 0;
}
