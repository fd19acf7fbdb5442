#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "bigdla/CircleGeometry.h"
#include "bigdla/WideRandom.h"
#include "bigdla/WittenSanderGrowth.h"
#include "growth/GrowthRules.h"
#include "measure/ClusterMeasure.h"
#include "measure/GrowthMeasures.h"

namespace kelvane {
namespace {

using Cell = std::pair<std::int32_t, std::int32_t>;

GrowthRules Rules(WalkKind walk, Contact contact = Contact::Four, const char* stick = "1") {
    GrowthRules rules;
    rules.model = ModelKind::WittenSander;
    rules.walk = walk;
    rules.contact = contact;
    EXPECT_FALSE(SetGrowthOption(rules, "stick", stick));
    return rules;
}

std::vector<LatticePoint> Grown(const GrowthRules& rules, std::uint32_t seed, std::int64_t n) {
    WittenSanderGrowth growth(rules, seed);
    EXPECT_TRUE(growth.Grow(n, std::int64_t{1} << 62));
    const auto particles = growth.Particles();
    return {particles.begin(), particles.end()};
}

// The browser's C++ library has no std::ranges::equal.
bool SameParticles(std::span<const LatticePoint> a, std::span<const LatticePoint> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

bool Touches(const std::set<Cell>& cells, Cell at, Contact contact) {
    for (std::int32_t dy = -1; dy <= 1; ++dy)
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            if (contact == Contact::Four && dx != 0 && dy != 0) continue;
            if (cells.count({at.first + dx, at.second + dy})) return true;
        }
    return false;
}

struct RulesCase {
    const char* name;
    WalkKind walk;
    Contact contact;
    const char* stick;
};

const RulesCase RulesCases[] = {
    {"jumps", WalkKind::Jumps, Contact::Four, "1"},
    {"steps", WalkKind::Steps, Contact::Four, "1"},
    {"jumps, eight neighbours", WalkKind::Jumps, Contact::Eight, "1"},
    {"jumps, sticking 0.2", WalkKind::Jumps, Contact::Four, "0.2"},
    {"steps, eight neighbours, sticking 0.5", WalkKind::Steps, Contact::Eight, "0.5"},
};

class WittenSanderRules : public ::testing::TestWithParam<RulesCase> {};

// Every particle takes a free cell in contact with the seed or an earlier particle.
TEST_P(WittenSanderRules, EachParticleTouchesTheClusterBeforeIt) {
    const RulesCase& c = GetParam();
    const std::vector<LatticePoint> particles = Grown(Rules(c.walk, c.contact, c.stick), 5, 1500);
    ASSERT_EQ(particles.size(), 1500u);
    std::set<Cell> cells = {{0, 0}};
    double farthest = 0;
    for (const LatticePoint& p : particles) {
        ASSERT_TRUE(Touches(cells, {p.x, p.y}, c.contact)) << p.x << " " << p.y;
        ASSERT_TRUE(cells.insert({p.x, p.y}).second) << p.x << " " << p.y;
        farthest = std::max(farthest, std::sqrt(double(p.x) * p.x + double(p.y) * p.y));
    }
    WittenSanderGrowth growth(Rules(c.walk, c.contact, c.stick), 5);
    growth.Grow(1500, std::int64_t{1} << 62);
    EXPECT_EQ(growth.MaxRadius(), farthest);
}

// Slices of any size grow the same cluster as one call, with the same counts.
TEST_P(WittenSanderRules, SlicesGrowTheSameCluster) {
    const RulesCase& c = GetParam();
    const GrowthRules rules = Rules(c.walk, c.contact, c.stick);
    WittenSanderGrowth whole(rules, 99);
    ASSERT_TRUE(whole.Grow(300, std::int64_t{1} << 62));
    for (const std::int64_t slice : {1, 7, 1000}) {
        WittenSanderGrowth sliced(rules, 99);
        std::int64_t calls = 0;
        while (!sliced.Grow(300, slice)) ++calls;
        EXPECT_GT(calls, 0);
        ASSERT_TRUE(SameParticles(sliced.Particles(), whole.Particles())) << slice;
        EXPECT_EQ(sliced.Counts().Steps, whole.Counts().Steps);
        EXPECT_EQ(sliced.Counts().Jumps, whole.Counts().Jumps);
        EXPECT_EQ(sliced.Counts().Returns, whole.Counts().Returns);
        EXPECT_EQ(sliced.Counts().Launched, whole.Counts().Launched);
    }
    // A seed is a cluster; another seed another.
    EXPECT_TRUE(SameParticles(Grown(rules, 99, 300), whole.Particles()));
    EXPECT_FALSE(SameParticles(Grown(rules, 100, 300), whole.Particles()));
}

// Each walker's moves, kept by the growth through slices that end mid-walk, are what a particle a
// call counts between two stickings; kept from the middle of a run, they start at the next one.
TEST_P(WittenSanderRules, KeepsEachWalkersMoves) {
    const RulesCase& c = GetParam();
    const GrowthRules rules = Rules(c.walk, c.contact, c.stick);
    WittenSanderGrowth single(rules, 41);
    std::vector<std::int64_t> counted;
    std::int64_t before = 0;
    for (std::int64_t n = 1; n <= 200; ++n) {
        ASSERT_TRUE(single.Grow(n, std::int64_t{1} << 62));
        const std::int64_t moves = single.Counts().Steps + single.Counts().Jumps;
        counted.push_back(moves - before);
        before = moves;
    }
    WittenSanderGrowth kept(rules, 41);
    kept.KeepWalkerMoves();
    while (!kept.Grow(200, 7)) {
    }
    EXPECT_EQ(std::vector<std::int64_t>(kept.WalkerMoves().begin(), kept.WalkerMoves().end()),
              counted);

    WittenSanderGrowth late(rules, 41);
    ASSERT_TRUE(late.Grow(120, std::int64_t{1} << 62));
    late.KeepWalkerMoves();
    ASSERT_TRUE(late.Grow(200, std::int64_t{1} << 62));
    EXPECT_EQ(std::vector<std::int64_t>(late.WalkerMoves().begin(), late.WalkerMoves().end()),
              std::vector<std::int64_t>(counted.begin() + 120, counted.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WittenSanderRules, ::testing::ValuesIn(RulesCases), [](const auto& info) {
        std::string name = info.param.name;
        std::replace_if(
            name.begin(), name.end(),
            [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return name;
    });

// The step walk written out plainly from the rules, on a set of cells: launched on the circle
// three cells beyond the farthest particle, returned from 64 cells beyond that, a direction
// from the top two bits of an output, a contact decided by the top 15 bits of one more when
// sticking is uncertain, a move onto an occupied cell refused. Any draw too many or too few
// would set the generator's stream apart from the model's.
struct ReferenceRun {
    std::vector<LatticePoint> particles;
    WittenSanderCounts counts;
};

ReferenceRun ReferenceSteps(Contact contact, std::int32_t threshold, std::uint32_t seed, int n) {
    ReferenceRun run;
    WideRandom random(seed);
    std::set<Cell> cells = {{0, 0}};
    double farthest = 0;
    const Cell moves[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    while (static_cast<int>(run.particles.size()) < n) {
        const double launch = farthest + 3;
        const double far = launch + 64;
        LatticePoint p = LaunchPoint(launch, random);
        ++run.counts.Launched;
        for (;;) {
            const Cell m = moves[random.Next() >> 62];
            ++run.counts.Steps;
            if (threshold == StickingChance::Always ||
                !cells.count({p.x + m.first, p.y + m.second})) {
                p.x += m.first;
                p.y += m.second;
            }
            if (double(p.x) * p.x + double(p.y) * p.y > far * far) {
                p = ReturnPoint(p.x, p.y, launch, random);
                ++run.counts.Returns;
                continue;
            }
            if (Touches(cells, {p.x, p.y}, contact) &&
                (threshold == StickingChance::Always ||
                 static_cast<std::int32_t>(random.Next() >> 49) < threshold))
                break;
        }
        run.particles.push_back(p);
        cells.insert({p.x, p.y});
        farthest = std::max(farthest, std::sqrt(double(p.x) * p.x + double(p.y) * p.y));
    }
    return run;
}

TEST(WittenSander, StepsFollowThePlainRulesDrawForDraw) {
    struct Case {
        Contact contact;
        const char* stick;
    };
    for (const Case& c : {Case{Contact::Four, "1"}, Case{Contact::Four, "0.3"},
                          Case{Contact::Eight, "0.05"}, Case{Contact::Eight, "1"}}) {
        const GrowthRules rules = Rules(WalkKind::Steps, c.contact, c.stick);
        WittenSanderGrowth growth(rules, 4242);
        growth.Grow(120, std::int64_t{1} << 62);
        const ReferenceRun reference =
            ReferenceSteps(c.contact, rules.stick.Threshold(), 4242, 120);
        SCOPED_TRACE(c.stick);
        EXPECT_TRUE(SameParticles(growth.Particles(), reference.particles));
        EXPECT_EQ(growth.Counts().Steps, reference.counts.Steps);
        EXPECT_EQ(growth.Counts().Returns, reference.counts.Returns);
        EXPECT_EQ(growth.Counts().Launched, reference.counts.Launched);
        EXPECT_EQ(growth.Counts().Jumps, 0);
        // Walkers do come back from the far circle, and at low sticking pass contacts.
        EXPECT_GT(reference.counts.Returns, 0);
    }
}

// The two-sample Kolmogorov-Smirnov statistic and its asymptotic p value.
std::pair<double, double> KolmogorovSmirnov(std::vector<double> a, std::vector<double> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::size_t i = 0, j = 0;
    double d = 0;
    while (i < a.size() && j < b.size()) {
        const double v = std::min(a[i], b[j]);
        while (i < a.size() && a[i] == v) ++i;
        while (j < b.size() && b[j] == v) ++j;
        d = std::max(d, std::abs(double(i) / a.size() - double(j) / b.size()));
    }
    const double ne = double(a.size()) * b.size() / (a.size() + b.size());
    const double lambda = (std::sqrt(ne) + 0.12 + 0.11 / std::sqrt(ne)) * d;
    double p = 0;
    for (int k = 1; k <= 100; ++k)
        p += 2 * ((k % 2) ? 1 : -1) * std::exp(-2.0 * k * k * lambda * lambda);
    return {d, std::clamp(p, 0.0, 1.0)};
}

struct Sample {
    double mean = 0, error = 0;
};
Sample MeanOf(const std::vector<double>& values) {
    Sample s;
    for (double v : values) s.mean += v;
    s.mean /= values.size();
    double var = 0;
    for (double v : values) var += (v - s.mean) * (v - s.mean);
    s.error = std::sqrt(var / (values.size() - 1) / values.size());
    return s;
}

// The jumps change the walk's cost, not its distribution: clusters grown both ways from
// different seeds have radii of gyration from one distribution and the same mean dimension.
TEST(WittenSander, JumpsGrowClustersOfTheStepsDistribution) {
    constexpr int Seeds = 300, N = 300;
    std::vector<double> gyration[2], dimension[2];
    int kind = 0;
    for (const WalkKind walk : {WalkKind::Jumps, WalkKind::Steps}) {
        for (int seed = 0; seed < Seeds; ++seed) {
            // Seeds apart between the kinds: independent samples.
            const auto particles = Grown(Rules(walk), 1000 * kind + seed + 1, N);
            const ClusterMeasure m = MeasureCluster(particles);
            gyration[kind].push_back(m.radiusOfGyration);
            ASSERT_TRUE(m.fractalDimension);
            dimension[kind].push_back(*m.fractalDimension);
        }
        ++kind;
    }
    const auto [d, p] = KolmogorovSmirnov(gyration[0], gyration[1]);
    const Sample jumps = MeanOf(dimension[0]), steps = MeanOf(dimension[1]);
    std::printf("R_g: KS D = %.4f, p = %.3f; mean D jumps %.4f +- %.4f, steps %.4f +- %.4f\n", d, p,
                jumps.mean, jumps.error, steps.mean, steps.error);
    EXPECT_GT(p, 1e-3);
    EXPECT_LT(std::abs(jumps.mean - steps.mean), 4 * std::hypot(jumps.error, steps.error));
}

// Witten and Sander's clusters at 10^5 particles measure a mass-radius dimension near 1.7.
TEST(WittenSander, AHundredThousandParticlesMeasureTheirDimension) {
    WittenSanderGrowth growth(Rules(WalkKind::Jumps), 2026);
    ASSERT_TRUE(growth.Grow(100000, std::int64_t{1} << 62));
    const GrowthMeasures measures = MeasureGrowth(Rules(WalkKind::Jumps), growth.Particles(), 0);
    ASSERT_TRUE(measures.cluster.fractalDimension);
    const double d = *measures.cluster.fractalDimension;
    std::printf("D = %.4f at 10^5 particles, %.1f jumps and %.1f steps a particle\n", d,
                double(growth.Counts().Jumps) / 1e5, double(growth.Counts().Steps) / 1e5);
    EXPECT_GT(d, 1.65);
    EXPECT_LT(d, 1.75);
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

std::uint64_t ParticlesHash(std::span<const LatticePoint> particles) {
    std::uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a over the coordinates' bytes
    for (const LatticePoint& p : particles)
        for (const std::int32_t v : {p.x, p.y})
            for (int b = 0; b < 4; ++b) {
                hash ^= (static_cast<std::uint32_t>(v) >> (8 * b)) & 0xFF;
                hash *= 0x100000001b3u;
            }
    return hash;
}

// A seed and the rules are a cluster on every platform (this test runs natively, under Wine and
// in node too) and in every build: whatever makes the walk faster takes exactly these walks.
TEST(WittenSander, StaysTheClusterItWasForASeed) {
    struct Case {
        RulesCase rules;
        std::uint32_t seed;
        std::int64_t particles, launched, steps, jumps, returns;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {{"jumps", WalkKind::Jumps, Contact::Four, "1"},
         1,
         20000,
         20000,
         78638,
         366166,
         10207,
         0x46096df0684e18d5},
        {{"jumps, eight", WalkKind::Jumps, Contact::Eight, "1"},
         4294967295u,
         5000,
         5000,
         9162,
         82129,
         2734,
         0xdb83fd3cdfe0fba4},
        {{"jumps, 0.1", WalkKind::Jumps, Contact::Four, "0.1"},
         0,
         5000,
         5000,
         133153,
         108823,
         1717,
         0xadf59aa297ded311},
        {{"steps", WalkKind::Steps, Contact::Four, "1"},
         7,
         500,
         500,
         1451673,
         0,
         226,
         0xecb40d4048185593},
        {{"steps, eight, 0.5", WalkKind::Steps, Contact::Eight, "0.5"},
         8,
         300,
         300,
         810867,
         0,
         134,
         0xaff93b23163944f8},
    };
    for (const Case& c : cases) {
        WittenSanderGrowth growth(Rules(c.rules.walk, c.rules.contact, c.rules.stick), c.seed);
        ASSERT_TRUE(growth.Grow(c.particles, std::int64_t{1} << 62));
        const WittenSanderCounts& n = growth.Counts();
        SCOPED_TRACE(c.rules.name);
        EXPECT_EQ(n.Launched, c.launched);
        EXPECT_EQ(n.Steps, c.steps);
        EXPECT_EQ(n.Jumps, c.jumps);
        EXPECT_EQ(n.Returns, c.returns);
        EXPECT_EQ(ParticlesHash(growth.Particles()), c.hash);
    }
}

}  // namespace
}  // namespace kelvane
