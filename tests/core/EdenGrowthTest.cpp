#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Exception.h"
#include "ScriptedHost.h"
#include "growth/EdenGrowth.h"
#include "measure/ClusterMeasure.h"
#include "runs/DlaRun.h"

namespace kelvane {
namespace {

using testing::ScriptedHost;

using Points = std::vector<LatticePoint>;

struct EdenCase {
    const char* what;
    Contact contact;
    SeedShape shape;
    std::int32_t edge;
    std::int32_t count;
    std::uint32_t seed;
};

GrowthRules EdenRules(Contact contact, SeedShape shape) {
    GrowthRules rules;
    rules.model = ModelKind::Eden;
    rules.contact = contact;
    rules.seedShape = shape;
    return rules;
}

// The cells of the lattice -E..E as a plain grid, for the checks and the reference below.
class Grid {
  public:
    explicit Grid(std::int32_t edge)
        : edge_(edge), side_(2 * edge + 1), cells_(std::size_t(side_) * side_, 0) {}
    char& operator()(std::int32_t x, std::int32_t y) {
        return cells_[std::size_t(x + edge_) * side_ + std::size_t(y + edge_)];
    }

  private:
    std::int32_t edge_, side_;
    std::vector<char> cells_;
};

// The sites of the lattice: inside the outermost ring round the point seed; above the floor and
// below the top row, in every column, on the line seed.
bool IsSite(SeedShape shape, std::int32_t edge, LatticePoint p) {
    if (std::abs(p.y) > edge - 1) return false;
    return shape == SeedShape::Line ? std::abs(p.x) <= edge : std::abs(p.x) <= edge - 1;
}

// The neighbour of p one step away, across the line seed's sides; false off the lattice.
bool Neighbour(SeedShape shape, std::int32_t edge, LatticePoint p, int dx, int dy,
               LatticePoint& q) {
    q = {p.x + dx, p.y + dy};
    if (shape == SeedShape::Line) {
        if (q.x > edge) q.x -= 2 * edge + 1;
        if (q.x < -edge) q.x += 2 * edge + 1;
    }
    return std::abs(q.x) <= edge && std::abs(q.y) <= edge;
}

constexpr std::pair<int, int> Steps[8] = {{-1, 0},  {1, 0},  {0, -1}, {0, 1},
                                          {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
int StepCount(Contact contact) { return contact == Contact::Eight ? 8 : 4; }

// Occupies the seed (0, 0) or the line seed's floor row.
void OccupySeed(Grid& grid, SeedShape shape, std::int32_t edge, char occupied) {
    if (shape == SeedShape::Point)
        grid(0, 0) = occupied;
    else
        for (std::int32_t x = -edge; x <= edge; ++x) grid(x, edge) = occupied;
}

// Eden's rules written out plainly, with nothing optimised: the lattice as a grid, the perimeter
// as a list; the chosen site's place taken by the last site, the new sites appended in the order
// of the steps above.
Points ReferenceEden(const EdenCase& c) {
    enum : char { Empty, Listed, Occupied };
    Grid grid(c.edge);
    OccupySeed(grid, c.shape, c.edge, Occupied);
    Points perimeter;
    auto addNeighbours = [&](LatticePoint p) {
        for (int k = 0; k < StepCount(c.contact); ++k) {
            LatticePoint q;
            if (Neighbour(c.shape, c.edge, p, Steps[k].first, Steps[k].second, q) &&
                IsSite(c.shape, c.edge, q) && grid(q.x, q.y) == Empty) {
                grid(q.x, q.y) = Listed;
                perimeter.push_back(q);
            }
        }
    };
    if (c.shape == SeedShape::Point) {
        addNeighbours({0, 0});
    } else {
        for (std::int32_t x = -c.edge; x <= c.edge; ++x) {
            grid(x, c.edge - 1) = Listed;
            perimeter.push_back({x, c.edge - 1});
        }
    }
    RandomSource random;
    random.SeedRandom(c.seed);
    Points stuck;
    while (static_cast<std::int32_t>(stuck.size()) < c.count && !perimeter.empty()) {
        const std::uint64_t a = random.NextRandom();
        const std::uint64_t b = random.NextRandom();
        const std::size_t i = perimeter.size() * (a * 32768 + b) / (1u << 30);
        const LatticePoint p = perimeter[i];
        perimeter[i] = perimeter.back();
        perimeter.pop_back();
        grid(p.x, p.y) = Occupied;
        addNeighbours(p);
        stuck.push_back(p);
    }
    return stuck;
}

// How many sites the lattice has: the most particles a run places before it is full.
std::int64_t SiteCount(SeedShape shape, std::int32_t edge) {
    const std::int64_t inner = 2 * std::int64_t{edge} - 1;
    return shape == SeedShape::Line ? (inner + 2) * inner : inner * inner - 1;
}

class EdenRunTest : public ::testing::Test {
  protected:
    EdenRunTest() {
        host.fields[Field::XGain] = host.fields[Field::YGain] = "1";
        host.fields[Field::Speed] = "1000";
    }

    // Runs an Eden growth through the shared run and returns the lattice points drawn, in order.
    Points Grow(const EdenCase& c) {
        host.seed = c.seed;
        host.fields[Field::EdgeCells] = std::to_string(c.edge);
        host.fields[Field::ParticleCount] = std::to_string(c.count);
        Points drawn;
        DlaRun run(host, vars);
        run.SetRules(EdenRules(c.contact, c.shape));
        run.OnParticleDrawn([&](std::int32_t x, std::int32_t y) { drawn.push_back({x, y}); });
        stats = run.Run();
        return drawn;
    }

    ScriptedHost host;
    PlotVariables vars;
    DlaStats stats;
};

const EdenCase GrowthCases[] = {
    {"point, 4-contact", Contact::Four, SeedShape::Point, 200, 3000, 1},
    {"point, 8-contact", Contact::Eight, SeedShape::Point, 200, 3000, 2},
    {"point, 4-contact, fills edge 3", Contact::Four, SeedShape::Point, 3, 100, 3},
    {"point, 8-contact, fills edge 2", Contact::Eight, SeedShape::Point, 2, 100, 4},
    {"point, 8-contact, reaches the ring of edge 12", Contact::Eight, SeedShape::Point, 12, 400, 5},
    {"point, the largest seed", Contact::Four, SeedShape::Point, 40, 2000, 4294967295u},
    {"line, 4-contact", Contact::Four, SeedShape::Line, 60, 3000, 6},
    {"line, 8-contact", Contact::Eight, SeedShape::Line, 60, 3000, 7},
    {"line, 4-contact, fills edge 2", Contact::Four, SeedShape::Line, 2, 100, 8},
    {"line, 8-contact, fills edge 3", Contact::Eight, SeedShape::Line, 3, 100, 9},
    {"line, 4-contact, a narrow lattice grown high", Contact::Four, SeedShape::Line, 6, 120, 0},
};

// The rule itself: each particle lands on an empty site of the lattice that touches the
// cluster (the seed or the floor included), across the line seed's sides too.
TEST_F(EdenRunTest, EveryParticleTouchesTheClusterWhenItIsPlaced) {
    for (const EdenCase& c : GrowthCases) {
        SCOPED_TRACE(c.what);
        const Points drawn = Grow(c);
        ASSERT_EQ(static_cast<std::int64_t>(drawn.size()), stats.Attached);
        Grid occupied(c.edge);
        OccupySeed(occupied, c.shape, c.edge, 1);
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const LatticePoint p = drawn[i];
            ASSERT_TRUE(IsSite(c.shape, c.edge, p)) << i << ": " << p.x << ", " << p.y;
            ASSERT_FALSE(occupied(p.x, p.y)) << i << ": " << p.x << ", " << p.y;
            bool touches = false;
            for (int k = 0; k < StepCount(c.contact); ++k) {
                LatticePoint q;
                touches |= Neighbour(c.shape, c.edge, p, Steps[k].first, Steps[k].second, q) &&
                           occupied(q.x, q.y);
            }
            ASSERT_TRUE(touches) << i << ": " << p.x << ", " << p.y;
            occupied(p.x, p.y) = 1;
        }
    }
}

// The whole order: the draw picks uniformly from the perimeter list, kept as the plain rules
// keep it, through the table's growth and every swap-remove. A seed's cluster is part of the
// program's behaviour, and the plain rules use integers only, so every build grows the same.
TEST_F(EdenRunTest, GrowsTheClusterThatThePlainRulesGiveForItsSeed) {
    for (const EdenCase& c : GrowthCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Grow(c), ReferenceEden(c));
    }
    const EdenCase large{
        "point, 8-contact, half of edge 100", Contact::Eight, SeedShape::Point, 100, 20000, 11};
    EXPECT_EQ(Grow(large), ReferenceEden(large));
}

TEST_F(EdenRunTest, FillsASmallLatticeAndTheRunEndsThere) {
    for (SeedShape shape : {SeedShape::Point, SeedShape::Line})
        for (Contact contact : {Contact::Four, Contact::Eight})
            for (std::int32_t edge : {2, 3}) {
                SCOPED_TRACE(::testing::Message() << SeedShapeText(shape) << ", "
                                                  << ContactText(contact) << ", edge " << edge);
                const Points drawn = Grow({"", contact, shape, edge, 1000, 21});
                EXPECT_TRUE(stats.Full);
                EXPECT_FALSE(stats.Stopped);
                EXPECT_EQ(stats.Attached, SiteCount(shape, edge));
                const std::set<std::pair<int, int>> distinct = [&] {
                    std::set<std::pair<int, int>> cells;
                    for (LatticePoint p : drawn) cells.emplace(p.x, p.y);
                    return cells;
                }();
                EXPECT_EQ(static_cast<std::int64_t>(distinct.size()), SiteCount(shape, edge));
                EXPECT_FALSE(host.locked);
            }
    // Exactly full: the last particle fills the lattice, and the run ends at its count.
    Grow({"", Contact::Four, SeedShape::Point, 3, 24, 22});
    EXPECT_EQ(stats.Attached, 24);
    EXPECT_FALSE(stats.Full);
}

// The line seed: nothing on or below the floor, nothing on the top row, and the sides
// periodic: a particle next to one side touches the cluster through the other.
TEST_F(EdenRunTest, TheLineSeedGrowsAboveItsFloorAndAcrossItsSides) {
    for (Contact contact : {Contact::Four, Contact::Eight}) {
        SCOPED_TRACE(ContactText(contact));
        const std::int32_t E = 6;
        const Points drawn = Grow({"", contact, SeedShape::Line, E, 120, 31});
        ASSERT_EQ(drawn.size(), 120u);
        Grid occupied(E);
        OccupySeed(occupied, SeedShape::Line, E, 1);
        int acrossOnly = 0;  // particles that touched the cluster only across a side
        for (LatticePoint p : drawn) {
            EXPECT_LT(p.y, E) << "on or below the floor: " << p.x << ", " << p.y;
            EXPECT_GT(p.y, -E) << "on the top row: " << p.x << ", " << p.y;
            bool within = false, across = false;
            for (int k = 0; k < StepCount(contact); ++k) {
                LatticePoint q;
                if (!Neighbour(SeedShape::Line, E, p, Steps[k].first, Steps[k].second, q) ||
                    !occupied(q.x, q.y))
                    continue;
                (std::abs(q.x - p.x) > 1 ? across : within) = true;
            }
            acrossOnly += across && !within;
            occupied(p.x, p.y) = 1;
        }
        EXPECT_GT(acrossOnly, 0);
    }
}

// Memory grows with the cluster: a cluster that never nears the lattice's edge is the same, and
// holds the same bytes, on the largest edges as on the default one.
TEST_F(EdenRunTest, HoldsWhatTheClusterNeedsWhateverTheEdge) {
    std::uint64_t bytes = 0;
    Points first;
    for (std::int32_t edge : {200, 32764, 2147483647}) {
        SCOPED_TRACE(edge);
        const Points drawn = Grow({"", Contact::Eight, SeedShape::Point, edge, 5000, 41});
        if (first.empty()) {
            first = drawn;
            bytes = stats.LatticeBytes;
        }
        EXPECT_EQ(drawn, first);
        EXPECT_EQ(stats.LatticeBytes, bytes);
    }
    // 5000 particles and a perimeter of a few hundred sites, a few slots each.
    EXPECT_GT(bytes, 5000u * 12);
    EXPECT_LT(bytes, 5000u * 64);

    // The line seed's first perimeter is its whole row, and little more is held for it.
    Grow({"", Contact::Four, SeedShape::Line, 11116, 100, 42});
    EXPECT_EQ(stats.Attached, 100);
    EXPECT_GT(stats.LatticeBytes, 22233u * 8);
    EXPECT_LT(stats.LatticeBytes, 22233u * 64);
}

TEST_F(EdenRunTest, RefusesALineSeedWhoseFirstPerimeterCouldNeverBeDrawnFrom) {
    host.seed = 1;
    host.fields[Field::EdgeCells] = "2147483647";
    DlaRun run(host, vars);
    run.SetRules(EdenRules(Contact::Four, SeedShape::Line));
    try {
        run.Run();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Out of memory");
    }
    EXPECT_EQ(host.calls, std::vector<std::string>{"caption dla"});
    EXPECT_FALSE(host.HasCanvas());
}

// Eden's dimension: its clusters are compact, so the mass within r grows as r^2. Seeds 1 to 5
// measure 1.986 to 1.988 with 4-contact, 1.988 to 2.001 with 8-contact.
TEST_F(EdenRunTest, MeasuresAMassRadiusDimensionOfTwo) {
    for (Contact contact : {Contact::Four, Contact::Eight})
        for (std::uint32_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(::testing::Message() << ContactText(contact) << ", seed " << seed);
            const Points drawn = Grow({"", contact, SeedShape::Point, 200, 20000, seed});
            ASSERT_EQ(drawn.size(), 20000u);
            const ClusterMeasure m = MeasureCluster(drawn);
            ASSERT_TRUE(m.fractalDimension.has_value());
            EXPECT_GE(*m.fractalDimension, 1.9);
            EXPECT_LE(*m.fractalDimension, 2.05);
        }
}

// The draw. v = a x 32768 + b runs over 0..2^30 - 1; index k is chosen by the v from
// ceil(k x 2^30 / n) up, so each index has one as long as n <= 2^30.
std::uint32_t FirstV(std::uint64_t n, std::uint64_t k) { return ((k << 30) + n - 1) / n; }

TEST(EdenDraw, ReachesEveryIndexForEveryPerimeterUpToTwoToThe30) {
    const std::uint32_t all[] = {1, 2, 3, 5, 32767, 32768, 32769, 65536, 100003};
    for (std::uint32_t n : all) {
        SCOPED_TRACE(n);
        EXPECT_EQ(PerimeterIndex(n, 32767, 32767), n - 1);
        for (std::uint32_t k = 0; k < n; ++k) {
            const std::uint32_t v = FirstV(n, k);
            ASSERT_EQ(PerimeterIndex(n, v >> 15, v & 32767), k);
            if (k > 0) {
                ASSERT_EQ(PerimeterIndex(n, (v - 1) >> 15, (v - 1) & 32767), k - 1);
            }
        }
    }
    // The largest perimeters, at both ends and round every multiple of 32768 near the start.
    for (std::uint32_t n : {EdenGrowth::MaxPerimeter - 1, EdenGrowth::MaxPerimeter}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(PerimeterIndex(n, 32767, 32767), n - 1);
        std::vector<std::uint32_t> ks = {0, 1, n - 2, n - 1};
        for (std::uint32_t m = 32768; m <= 8 * 32768; m += 32768)
            ks.insert(ks.end(), {m - 1, m, m + 1});
        for (std::uint32_t k : ks) {
            const std::uint32_t v = FirstV(n, k);
            EXPECT_EQ(PerimeterIndex(n, v >> 15, v & 32767), k) << k;
        }
    }
}

// The generator's state before the one that ends in `after`: state x M + 1 = after.
std::uint32_t StateBefore(std::uint32_t after) {
    constexpr std::uint32_t M = 22695477u;
    std::uint32_t inverse = M;  // Newton's iteration for M^-1 mod 2^32, 5 bits more each
    for (int i = 0; i < 5; ++i) inverse *= 2 - M * inverse;
    return (after - 1) * inverse;
}

// A state of the generator whose next two outputs a, b make a v = a x 32768 + b in lo..hi.
std::uint32_t StateDrawing(std::uint32_t lo, std::uint32_t hi) {
    // The output a is bits 16 to 30 of the state after it; the other 17 bits are free.
    for (std::uint32_t a : {lo >> 15, hi >> 15})
        for (std::uint32_t free = 0; free < (1u << 17); ++free) {
            const std::uint32_t afterA = (free >> 16) << 31 | a << 16 | (free & 0xFFFF);
            const std::uint32_t b = (RandomSource::Advance(afterA) >> 16) & 0x7FFF;
            const std::uint32_t v = a * 32768 + b;
            if (v >= lo && v <= hi) return StateBefore(afterA);
        }
    ADD_FAILURE() << "no state draws " << lo << ".." << hi;
    return 0;
}

// The model's own draw on its first perimeter: for each index some state of the generator
// picks it, so every site can be chosen, more than 32768 of them too. Each pick costs 1 of the
// budget and places nothing.
TEST(EdenDraw, EverySiteOfTheFirstPerimeterCanBeChosen) {
    struct Case {
        const char* what;
        Contact contact;
        SeedShape shape;
        std::int32_t edge;
        std::set<std::pair<int, int>> sites;  // empty: the row above the floor
    };
    const Case cases[] = {
        {"point, 4-contact",
         Contact::Four,
         SeedShape::Point,
         200,
         {{-1, 0}, {1, 0}, {0, -1}, {0, 1}}},
        {"point, 8-contact",
         Contact::Eight,
         SeedShape::Point,
         2,
         {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}},
        {"line, edge 3", Contact::Eight, SeedShape::Line, 3, {}},
        {"line, edge 20000: 40001 sites", Contact::Four, SeedShape::Line, 20000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<std::pair<int, int>> expected = c.sites;
        if (expected.empty())
            for (int x = -c.edge; x <= c.edge; ++x) expected.emplace(x, c.edge - 1);
        RandomSource random;
        EdenGrowth model(EdenRules(c.contact, c.shape), c.edge, random);
        model.Start();
        const auto n = static_cast<std::uint32_t>(expected.size());
        std::set<std::pair<int, int>> chosen;
        for (std::uint32_t k = 0; k < n; ++k) {
            random.SetState(StateDrawing(FirstV(n, k), FirstV(n, k + 1) - 1));
            std::int64_t budget = 10;
            LatticePoint where{};
            ASSERT_EQ(model.FindNext(budget, where), GrowthModel::Progress::Found);
            ASSERT_EQ(budget, 9);
            chosen.emplace(where.x, where.y);
        }
        EXPECT_EQ(chosen, expected);
    }
}

}  // namespace
}  // namespace kelvane
