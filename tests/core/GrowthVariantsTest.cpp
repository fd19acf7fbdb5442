#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Exception.h"
#include "ScriptedHost.h"
#include "growth/DlaWalk.h"
#include "growth/GrowthModel.h"
#include "growth/GrowthRules.h"
#include "growth/Lattice.h"
#include "measure/ClusterMeasure.h"
#include "runs/DlaRun.h"

// The DLA variants, each checked against the rules written out plainly, one cell and one draw at
// a time: a sticking probability below 1 and 8-contact round a point, and the line seed.
namespace kelvane {
namespace {

using testing::ScriptedHost;
using Points = std::vector<std::pair<std::int32_t, std::int32_t>>;

struct Variant {
    std::uint32_t seed;
    std::int32_t edge, maxSteps, particles;
    const char *stick, *contact, *shape;
};

// What the plain rules did besides the particles, so that a test can ask that a case really
// went through the rule it is meant to show.
struct Seen {
    std::int64_t launched = 0, steps = 0;
    int contactsWalkedOn = 0;                    // contacts that did not stick
    int sideCrossings = 0;                       // steps across the periodic side
    std::vector<std::int64_t> stuckWalkerSteps;  // of each particle's walker, in their order
    bool full = false;
};

// A square grid of occupied cells, -E..E on both axes.
class Grid {
  public:
    explicit Grid(std::int32_t edge)
        : edge_(edge), cells_(static_cast<std::size_t>((2 * edge + 1) * (2 * edge + 1)), 0) {}
    bool Occupied(std::int32_t x, std::int32_t y) const {
        if (std::abs(x) > edge_ || std::abs(y) > edge_) return false;
        return cells_[static_cast<std::size_t>((x + edge_) * (2 * edge_ + 1) + y + edge_)] != 0;
    }
    void Occupy(std::int32_t x, std::int32_t y) {
        cells_[static_cast<std::size_t>((x + edge_) * (2 * edge_ + 1) + y + edge_)] = 1;
    }

  private:
    std::int32_t edge_;
    std::vector<char> cells_;
};

bool Touches(const Grid& grid, std::int32_t x, std::int32_t y, bool eight,
             std::int32_t (*wrap)(std::int32_t, std::int32_t), std::int32_t edge) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            if ((dx == 0 && dy == 0) || (!eight && dx != 0 && dy != 0)) continue;
            if (grid.Occupied(wrap(x + dx, edge), y + dy)) return true;
        }
    return false;
}

std::int32_t NoWrap(std::int32_t x, std::int32_t) { return x; }
std::int32_t Wrap(std::int32_t x, std::int32_t edge) {
    return x > edge ? x - (2 * edge + 1) : x < -edge ? x + (2 * edge + 1) : x;
}

// The direction of a step, drawn as RandomInRange(0, 3): 0 x - 1, 1 y + 1, 2 x + 1, 3 y - 1.
void Step(RandomSource& random, std::int32_t& dx, std::int32_t& dy) {
    static constexpr std::int32_t moveX[4] = {-1, 0, 1, 0}, moveY[4] = {0, 1, 0, -1};
    const int d = random.RandomInRange(0, 3);
    dx = moveX[d];
    dy = moveY[d];
}

bool Decide(RandomSource& random, std::int32_t threshold, Seen& seen) {
    if (threshold >= 32768 || random.NextRandom() < threshold) return true;
    ++seen.contactsWalkedOn;
    return false;
}

// Round a point: launch as the demonstration does. Below P = 1, clamp a launch outside the
// lattice's inner part in (dropping it on an occupied cell), refuse steps into occupied cells
// and off the inner part, a contact when the walker stands next to the cluster after a step or
// bumped into it. At P = 1 the demonstration's own walk: a step off the inner part is clamped
// back and tested there, and a step onto an occupied cell that touches the cluster sticks on it
// (a walker launched next to the cluster, since the launch square follows the last particle).
Points GrowRoundAPoint(const Variant& v, std::int32_t threshold, bool eight, Seen& seen) {
    const std::int32_t E = v.edge, inner = E - 1;
    Grid grid(E);
    grid.Occupy(0, 0);
    RandomSource random;
    random.SeedRandom(v.seed);
    std::int32_t R = 5, K = 15;
    Points stuck;
    auto ringFull = [&] {
        for (std::int32_t i = -inner; i <= inner; ++i)
            if (!grid.Occupied(i, -inner) || !grid.Occupied(i, inner) ||
                !grid.Occupied(-inner, i) || !grid.Occupied(inner, i))
                return false;
        return true;
    };
    while (static_cast<std::int32_t>(stuck.size()) < v.particles) {
        // Launches land on the last inner ring; once it is full, no walker gets in.
        if (threshold < 32768 && R > inner && ringFull()) {
            seen.full = true;
            break;
        }
        const std::int32_t r = random.RandomInRange(-R, R);
        const int side = random.RandomInRange(0, 3);
        std::int32_t x = side == 1 ? -R : side == 3 ? R : r;
        std::int32_t y = side == 0 ? -R : side == 2 ? R : r;
        ++seen.launched;
        const bool refuses = threshold < 32768;
        if (refuses) {
            x = std::clamp(x, -inner, inner);
            y = std::clamp(y, -inner, inner);
            if (grid.Occupied(x, y)) continue;
        }
        bool sticks = false;
        for (std::int32_t steps = 0; steps < v.maxSteps && !sticks;) {
            std::int32_t dx, dy;
            Step(random, dx, dy);
            ++steps;
            ++seen.steps;
            bool contact;
            if (!refuses) {
                x = std::clamp(x + dx, -inner, inner);
                y = std::clamp(y + dy, -inner, inner);
                contact = Touches(grid, x, y, eight, NoWrap, E);
                if (!contact && (std::abs(x) >= K || std::abs(y) >= K)) break;
            } else if (std::abs(x + dx) > inner || std::abs(y + dy) > inner) {
                contact = Touches(grid, x, y, eight, NoWrap, E);
            } else if (grid.Occupied(x + dx, y + dy)) {
                contact = true;
            } else {
                x += dx;
                y += dy;
                contact = Touches(grid, x, y, eight, NoWrap, E);
                if (!contact && (std::abs(x) >= K || std::abs(y) >= K)) break;
            }
            if (contact) sticks = Decide(random, threshold, seen);
            if (sticks) seen.stuckWalkerSteps.push_back(steps);
        }
        if (!sticks) continue;
        stuck.emplace_back(x, y);
        grid.Occupy(x, y);
        R = std::max(std::abs(x), std::abs(y)) + 5;
        K = 3 * R;
    }
    return stuck;
}

// Up from the row y = E with periodic sides: launch at height min(H + 5, 2E - 1) at a uniform
// column, remove at height min(3L, 2E), and stop once a particle reaches the row below the top.
Points GrowUpFromALine(const Variant& v, std::int32_t threshold, bool eight, Seen& seen) {
    const std::int32_t E = v.edge;
    Grid grid(E + 1);  // room for the row below the floor, which stays empty
    for (std::int32_t x = -E; x <= E; ++x) grid.Occupy(x, E);
    RandomSource random;
    random.SeedRandom(v.seed);
    std::int32_t highest = 0;
    Points stuck;
    while (static_cast<std::int32_t>(stuck.size()) < v.particles) {
        if (highest >= 2 * E - 1) {
            seen.full = true;
            break;
        }
        const std::int32_t launch = std::min(highest + 5, 2 * E - 1);
        const std::int32_t removal = std::min(3 * launch, 2 * E);
        std::int32_t x = random.RandomInRange(-E, E), h = launch;
        ++seen.launched;
        if (grid.Occupied(x, E - h)) continue;
        bool sticks = false;
        for (std::int32_t steps = 0; steps < v.maxSteps && !sticks;) {
            std::int32_t dx, dy;
            Step(random, dx, dy);
            ++steps;
            ++seen.steps;
            const std::int32_t nh = h - dy;
            if (nh >= removal) break;
            const std::int32_t nx = Wrap(x + dx, E);
            bool contact;
            if (grid.Occupied(nx, E - nh)) {
                contact = true;
            } else {
                if (nx != x + dx) ++seen.sideCrossings;
                x = nx;
                h = nh;
                contact = Touches(grid, x, E - h, eight, Wrap, E);
            }
            if (contact) sticks = Decide(random, threshold, seen);
            if (sticks) seen.stuckWalkerSteps.push_back(steps);
        }
        if (!sticks) continue;
        stuck.emplace_back(x, E - h);
        grid.Occupy(x, E - h);
        highest = std::max(highest, h);
    }
    return stuck;
}

GrowthRules RulesOf(const Variant& v) {
    GrowthRules rules;
    EXPECT_FALSE(SetGrowthOption(rules, "stick", v.stick));
    EXPECT_FALSE(SetGrowthOption(rules, "contact", v.contact));
    EXPECT_FALSE(SetGrowthOption(rules, "seed-shape", v.shape));
    return rules;
}

// With walkerSteps, the run traces its walkers and gives there each particle's walker's steps.
DlaStats RunVariant(const GrowthRules& rules, const Variant& v, Points& drawn,
                    std::vector<std::int64_t>* walkerSteps = nullptr) {
    ScriptedHost host;
    host.seed = v.seed;
    host.fields[Field::XGain] = std::string("1");
    host.fields[Field::YGain] = std::string("1");
    host.fields[Field::Speed] = std::string("1000");
    host.fields[Field::EdgeCells] = std::to_string(v.edge);
    host.fields[Field::MaxSteps] = std::to_string(v.maxSteps);
    host.fields[Field::ParticleCount] = std::to_string(v.particles);
    PlotVariables vars;
    DlaRun run(host, vars);
    run.SetRules(rules);
    run.OnParticleDrawn([&](std::int32_t x, std::int32_t y) {
        drawn.emplace_back(x, y);
        if (walkerSteps) walkerSteps->push_back(run.Stats().StuckWalkerSteps);
    });
    return run.Run();
}

TEST(GrowthVariants, GrowTheClustersThatTheirRulesGive) {
    struct Case {
        const char* what;
        Variant v;
        bool walksOn;  // some contact does not stick
        bool crosses;  // some walker crosses the periodic side
    };
    const Case cases[] = {
        {"the demonstration's rules", {11, 200, 10000, 1500, "1", "4", "point"}, false, false},
        {"P = 0.5 round a point", {1, 200, 10000, 1500, "0.5", "4", "point"}, true, false},
        {"P = 0.1, long walks", {9, 100, 100000, 800, "0.1", "4", "point"}, true, false},
        {"8-contact, P = 1", {2, 200, 10000, 1500, "1", "8", "point"}, false, false},
        {"8-contact, P = 0.3", {3, 200, 10000, 1000, "0.3", "8", "point"}, true, false},
        {"P = 0.5, the cluster fills a small lattice",
         {4, 6, 2000, 200, "0.5", "4", "point"},
         true,
         false},
        {"P = 0.5 on the smallest lattice: its one ring fills",
         {4, 2, 2000, 20, "0.5", "4", "point"},
         true,
         false},
        {"P = 0.25, launches clamped into a small lattice",
         {8, 12, 40, 150, "0.25", "8", "point"},
         true,
         false},
        {"a line, P = 1", {5, 60, 10000, 1500, "1", "4", "line"}, false, true},
        {"a line, P = 0.5, 8-contact", {6, 40, 10000, 1200, "0.5", "8", "line"}, true, true},
        {"a line that fills its lattice", {7, 4, 10000, 200, "1", "4", "line"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GrowthRules rules = RulesOf(c.v);
        const bool eight = rules.contact == Contact::Eight;
        Seen seen;
        const Points expected = rules.seedShape == SeedShape::Line
                                    ? GrowUpFromALine(c.v, rules.stick.Threshold(), eight, seen)
                                    : GrowRoundAPoint(c.v, rules.stick.Threshold(), eight, seen);
        Points drawn;
        const DlaStats stats = RunVariant(rules, c.v, drawn);
        EXPECT_EQ(drawn, expected);
        EXPECT_EQ(stats.Launched, seen.launched);
        EXPECT_EQ(stats.Steps, seen.steps);
        EXPECT_EQ(stats.Full, seen.full);
        EXPECT_EQ(seen.contactsWalkedOn > 0, c.walksOn);
        EXPECT_EQ(seen.sideCrossings > 0, c.crosses);
        // Traced walker by walker, the run grows the same cluster and knows each one's steps.
        Points traced;
        std::vector<std::int64_t> walkerSteps;
        const DlaStats tracedStats = RunVariant(rules, c.v, traced, &walkerSteps);
        EXPECT_EQ(traced, expected);
        EXPECT_EQ(tracedStats.Steps, seen.steps);
        EXPECT_EQ(walkerSteps, seen.stuckWalkerSteps);
        if (rules.seedShape == SeedShape::Line)
            for (const auto& [x, y] : drawn) {
                EXPECT_LT(y, c.v.edge) << "on or below the floor: " << x << " " << y;
                EXPECT_GT(y, -c.v.edge) << "in the top row";
                EXPECT_LE(std::abs(x), c.v.edge);
            }
    }
}

TEST(GrowthVariants, ALineFullToTheTopEndsTheRunEarly) {
    const Variant v{7, 4, 10000, 200, "1", "4", "line"};
    Points drawn;
    const DlaStats stats = RunVariant(RulesOf(v), v, drawn);
    EXPECT_TRUE(stats.Full);
    EXPECT_FALSE(stats.Stopped);
    EXPECT_LT(stats.Attached, 200);
    EXPECT_EQ(stats.Attached, static_cast<std::int64_t>(drawn.size()));
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](auto p) { return p.second == -3; }))
        << "a particle stuck in the row below the top";
    EXPECT_TRUE(std::none_of(drawn.begin(), drawn.end(), [](auto p) { return p.second == -4; }))
        << "the top row stays empty";
}

// The Witten-Sander model has its own growth; no walker model may grow in its place.
TEST(GrowthVariants, NoWalkerModelStandsInForWittenSander) {
    GrowthRules rules;
    rules.model = ModelKind::WittenSander;
    RandomSource random;
    GrowthCounts counts;
    EXPECT_THROW(MakeGrowthModel(rules, 50, 1000, random, counts), Exception);
    rules.model = ModelKind::Dla;
    EXPECT_NE(MakeGrowthModel(rules, 50, 1000, random, counts), nullptr);
}

TEST(GrowthVariants, ACellDiagonalToTheClusterTouchesItOnlyWithEightContact) {
    for (const Contact contact : {Contact::Four, Contact::Eight}) {
        Lattice lattice(10, contact);
        lattice.Occupy(0, 0);
        const bool eight = contact == Contact::Eight;
        for (const auto& [x, y] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}})
            EXPECT_EQ(lattice.IsNextToCluster(x, y), eight) << x << " " << y;
        EXPECT_TRUE(lattice.IsNextToCluster(0, 1));
        EXPECT_FALSE(lattice.IsNextToCluster(2, 1));

        // A walker at (2, 1) whose first step is x - 1 arrives diagonal to the seed.
        RandomSource random;
        std::uint32_t state = 0;
        while (RandomSource::Quarter(RandomSource::Advance(state)) != 0) ++state;
        random.SetState(state);
        Walker walker{2, 1, 0};
        lattice.Cover(15);
        EXPECT_EQ(Walk(walker, 1, 15, lattice, random),
                  eight ? WalkEnd::Stuck : WalkEnd::LimitReached);
        EXPECT_EQ(walker.x, 1);
        EXPECT_EQ(walker.y, 1);
    }
}

// Meakin's sticking coefficient: walkers that bounce off the tips reach into the fjords, so
// the cluster of the same mass is more compact.
TEST(GrowthVariants, ALowStickingProbabilityGrowsADenserCluster) {
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        double radius[2];
        for (int i = 0; i < 2; ++i) {
            const Variant v{seed, 200, 10000, 20000, i == 0 ? "1" : "0.1", "4", "point"};
            Points drawn;
            RunVariant(RulesOf(v), v, drawn);
            std::vector<LatticePoint> points;
            for (const auto& [x, y] : drawn) points.push_back({x, y});
            radius[i] = MeasureCluster(points).radiusOfGyration;
        }
        EXPECT_LT(radius[1], 0.9 * radius[0]) << "seed " << seed;
    }
}

}  // namespace
}  // namespace kelvane
