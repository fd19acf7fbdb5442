#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "runs/DlaRun.h"
#include "ScriptedHost.h"

namespace kelvane {
namespace {

// FNV-1a over the bytes of the text that `kelvane-render dla --coords` writes: "x y" a line,
// in the order the particles stuck. One number stands for the whole sequence, so that a run
// of 20000 particles needs no fixture file.
class CoordsHash {
  public:
    void Add(std::int32_t x, std::int32_t y) {
        for (char c : std::to_string(x) + ' ' + std::to_string(y) + '\n') {
            hash_ ^= static_cast<unsigned char>(c);
            hash_ *= 0x100000001b3u;
        }
    }
    std::uint64_t Value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325u;
};

// Every figure below was recorded from `kelvane-render dla --coords` with the straightforward
// walk, which draws each step's direction through RandomInRange and moves by a four-way switch.
// A seed's cluster is part of the program's behaviour, so the walk, however it is made fast,
// takes exactly those steps: same stuck order, same walkers launched, same steps walked.
TEST(DlaStuckOrder, StaysAsTheStraightforwardWalkGrewIt) {
    struct Case {
        const char* what;
        std::uint32_t seed;
        const char *edge, *maxSteps, *particles;
        std::int64_t launched, steps;
        std::uint64_t coordsHash;
    };
    const Case cases[] = {
        {"the default size of the speed check", 1, "200", "10000", "20000", 22675, 38446997,
         0x42a9b2bbd04cdda3},
        {"the windows' defaults", 1797392461, "200", "10000", "2000", 2504, 3643041,
         0x917b961dc4fb77ed},
        {"edge 2: the 3x3 block fills", 7, "2", "10000", "500", 500, 511, 0x91e92377c6cf1933},
        {"edge 3: the 5x5 block fills", 99, "3", "10000", "2000", 2000, 2072, 0x8b018c15df798a1f},
        {"8 steps: most walkers time out", 42, "200", "8", "300", 1913686, 15308915,
         0xc501eb607f959830},
        {"the kill square outgrows a small lattice", 2024, "30", "500", "3000", 3390, 298116,
         0xe0091ac3b54d2516},
        {"a large lattice and long walks", 123456789, "1000", "100000", "5000", 5703, 10019714,
         0xd68dfa9ad719ccea},
        {"seed 0, 30 steps", 0, "50", "30", "1000", 17536, 499474, 0x11482ff30fd870d9},
        {"the largest seed", 4294967295u, "200", "10000", "5000", 5905, 9544184,
         0xa7400f67c1398a8e},
        {"6 steps on edge 12: launches outside the lattice", 31337, "12", "6", "400", 8506, 49132,
         0xd1f8de8dd5280876},
        {"edge 16: the first kill square touches the lattice's last inner ring", 5, "16", "10000",
         "300", 302, 47328, 0x1b36d2b2c5a38d07},
        {"edge 15: the first kill square lies beyond it", 6, "15", "200", "300", 389, 33778,
         0x944498f3dbc7b0a0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::ScriptedHost host;
        host.seed = c.seed;
        host.fields[Field::EdgeCells] = c.edge;
        host.fields[Field::MaxSteps] = c.maxSteps;
        host.fields[Field::ParticleCount] = c.particles;
        PlotVariables vars;
        DlaRun run(host, vars);
        CoordsHash hash;
        run.OnParticleDrawn([&](std::int32_t x, std::int32_t y) { hash.Add(x, y); });
        const DlaStats stats = run.Run();
        EXPECT_EQ(stats.Attached, std::stoll(c.particles));
        EXPECT_EQ(stats.Launched, c.launched);
        EXPECT_EQ(stats.Steps, c.steps);
        EXPECT_EQ(hash.Value(), c.coordsHash);
    }
}

// The Eden model's order, recorded from its first build and equal to the plain rules' of
// EdenGrowthTest (ReferenceEden): the perimeter's order after each swap-remove and the order in
// which new sites join it are part of a seed's cluster, in every build, natively, in the browser
// and on Windows.
TEST(EdenStuckOrder, StaysAsThePlainRulesGrewIt) {
    struct Case {
        const char* what;
        Contact contact;
        SeedShape shape;
        std::uint32_t seed;
        const char *edge, *particles;
        std::int64_t attached;
        bool full;
        std::uint64_t coordsHash;
    };
    const Case cases[] = {
        {"point, 4-contact", Contact::Four, SeedShape::Point, 1, "200", "20000", 20000, false,
         0x2442b4733f40bc9d},
        {"point, 8-contact", Contact::Eight, SeedShape::Point, 1797392461, "200", "20000", 20000,
         false, 0xfb9ad4d30c30715f},
        {"line, 4-contact", Contact::Four, SeedShape::Line, 2, "200", "20000", 20000, false,
         0xaab0d9daa9d84a80},
        {"line, 8-contact, the largest seed, filled", Contact::Eight, SeedShape::Line, 4294967295u,
         "30", "5000", 3599, true, 0x30facfa689fac8c0},
        {"point, edge 3, exactly filled", Contact::Four, SeedShape::Point, 7, "3", "24", 24, false,
         0x817e7c8a626cae9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::ScriptedHost host;
        host.seed = c.seed;
        host.fields[Field::EdgeCells] = c.edge;
        host.fields[Field::ParticleCount] = c.particles;
        PlotVariables vars;
        DlaRun run(host, vars);
        GrowthRules rules;
        rules.model = ModelKind::Eden;
        rules.contact = c.contact;
        rules.seedShape = c.shape;
        run.SetRules(rules);
        CoordsHash hash;
        run.OnParticleDrawn([&](std::int32_t x, std::int32_t y) { hash.Add(x, y); });
        const DlaStats stats = run.Run();
        EXPECT_EQ(stats.Attached, c.attached);
        EXPECT_EQ(stats.Full, c.full);
        EXPECT_EQ(hash.Value(), c.coordsHash);
    }
}

}  // namespace
}  // namespace kelvane
