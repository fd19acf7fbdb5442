#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClusterReport.h"
#include "ScriptedHost.h"
#include "measure/ClusterMeasure.h"
#include "runs/DlaRun.h"

// Fixtures that several measure tests share: clusters whose dimension is known, and the check
// that a measure line's words can be translated.
namespace kelvane::testing {

// Every lattice point within the radius but the seed's.
inline std::vector<LatticePoint> Disc(int radius) {
    std::vector<LatticePoint> points;
    for (int x = -radius; x <= radius; ++x)
        for (int y = -radius; y <= radius; ++y)
            if (x * x + y * y <= radius * radius && (x != 0 || y != 0)) points.push_back({x, y});
    return points;
}

// The demonstration's cluster of this seed and size, the lattice points in the order they stuck.
inline std::vector<LatticePoint> Grown(std::uint32_t seed, const char* particles) {
    ScriptedHost host;
    host.seed = seed;
    host.fields[Field::ParticleCount] = particles;
    PlotVariables vars;
    DlaRun run(host, vars);
    std::vector<LatticePoint> stuck;
    run.OnParticleDrawn([&](std::int32_t x, std::int32_t y) { stuck.push_back({x, y}); });
    run.Run();
    return stuck;
}

// The page words the line from these in its own language: each number has its place in the
// words, and each place its number.
inline void ExpectEachNumberPlaced(const render::MeasureWords& words) {
    for (std::size_t n = 1; n <= 9; ++n) {
        std::string place = "%";
        place += std::to_string(n);
        const bool placed = words.text.find(place) != std::string::npos;
        EXPECT_EQ(placed, n <= words.arguments.size()) << words.text << ": %" << n;
    }
}

}  // namespace kelvane::testing
