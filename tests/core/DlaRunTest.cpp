#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "runs/DlaRun.h"
#include "Exception.h"
#include "growth/Lattice.h"
#include "ScriptedHost.h"

namespace kelvane {
namespace {

using testing::NonWhitePixels;
using testing::ScriptedHost;

using Points = std::vector<std::pair<std::int32_t, std::int32_t>>;

// The growth rules written out plainly, step for step, with nothing optimised: the lattice
// points where particles stick, in order.
Points ReferenceCluster(std::uint32_t seed, int E, int maxSteps, int count) {
    std::vector<std::vector<float>> lattice(2 * E + 1, std::vector<float>(2 * E + 1, 0.0f));
    RandomSource random;
    random.SeedRandom(seed);
    int R = 5, K = 15;
    lattice[E][E] = 1.0f;
    Points stuck;
    while (static_cast<int>(stuck.size()) < count) {
        const int r = random.RandomInRange(-R, R);
        const int side = random.RandomInRange(0, 3);
        int x = side == 0 ? r : side == 1 ? -R : side == 2 ? r : R;
        int y = side == 0 ? -R : side == 1 ? r : side == 2 ? R : r;
        bool sticks = false;
        for (int steps = 0; steps < maxSteps && std::abs(x) < K && std::abs(y) < K;) {
            const int d = random.RandomInRange(0, 3);
            if (d == 0) x -= 1;
            if (d == 1) y += 1;
            if (d == 2) x += 1;
            if (d == 3) y -= 1;
            if (x < 1 - E) x = 1 - E;
            if (x > E - 1) x = E - 1;
            if (y < 1 - E) y = 1 - E;
            if (y > E - 1) y = E - 1;
            ++steps;
            if (lattice[x - 1 + E][y + E] == 1.0f || lattice[x + 1 + E][y + E] == 1.0f ||
                lattice[x + E][y - 1 + E] == 1.0f || lattice[x + E][y + 1 + E] == 1.0f) {
                sticks = true;
                break;
            }
        }
        if (!sticks) continue;
        stuck.emplace_back(x, y);
        lattice[x + E][y + E] = 1.0f;
        R = std::max(std::abs(x), std::abs(y)) + 5;
        K = 3 * R;
    }
    return stuck;
}

class DlaRunTest : public ::testing::Test {
  protected:
    DlaRunTest() {
        host.fields[Field::XGain] = host.fields[Field::YGain] = "1";
        host.fields[Field::Speed] = "1000";
    }

    // Runs and returns the lattice points drawn, in order.
    Points Grow() {
        Points drawn;
        DlaRun run(host, vars);
        run.OnParticleDrawn([&](std::int32_t x, std::int32_t y) { drawn.emplace_back(x, y); });
        stats = run.Run();
        return drawn;
    }

    // Returns the lattice points drawn before the error.
    Points GrowExpectingError(const std::string& message) {
        Points drawn;
        try {
            DlaRun run(host, vars);
            run.OnParticleDrawn([&](std::int32_t x, std::int32_t y) { drawn.emplace_back(x, y); });
            run.Run();
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.what(), message);
        }
        EXPECT_FALSE(host.locked) << "every way out unlocks";
        return drawn;
    }

    ScriptedHost host;
    PlotVariables vars;
    DlaStats stats;
};

TEST_F(DlaRunTest, GrowsTheClusterThatTheRulesGiveForItsSeed) {
    struct Case {
        std::uint32_t seed;
        int edge, maxSteps, count;
    };
    // The last case walks long enough between sticks for the run to pump while walking.
    const Case cases[] = {{1, 200, 10000, 300},
                          {1734300000, 30, 500, 400},
                          {7, 2, 10000, 20},
                          {42, 120, 100000, 1500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        host.seed = c.seed;
        host.fields[Field::EdgeCells] = std::to_string(c.edge);
        host.fields[Field::MaxSteps] = std::to_string(c.maxSteps);
        host.fields[Field::ParticleCount] = std::to_string(c.count);
        EXPECT_EQ(Grow(), ReferenceCluster(c.seed, c.edge, c.maxSteps, c.count));
        EXPECT_EQ(stats.Attached, c.count);
        EXPECT_EQ(stats.Seed, c.seed);
    }
}

// The walk takes one of two paths: without the clamp while the kill square lies inside the
// lattice (K <= E - 1), without the kill test once it reaches past (K >= E). Edges on either side
// of the first kill square (K = 15) and of a later one, tiny edges where walkers launch off the
// lattice, and step limits that cut walks short all grow what the plain rules grow.
TEST_F(DlaRunTest, GrowsTheRulesClusterOnBothSidesOfTheKillSquaresReach) {
    std::uint32_t seed = 100;
    for (int edge : {2, 3, 15, 16, 17, 47, 48})
        for (int maxSteps : {4, 7, 10000}) {
            SCOPED_TRACE(::testing::Message() << "edge " << edge << ", steps " << maxSteps);
            host.seed = ++seed;
            host.fields[Field::EdgeCells] = std::to_string(edge);
            host.fields[Field::MaxSteps] = std::to_string(maxSteps);
            host.fields[Field::ParticleCount] = "60";
            EXPECT_EQ(Grow(), ReferenceCluster(seed, edge, maxSteps, 60));
        }
}

TEST_F(DlaRunTest, TheSameSeedGrowsTheSamePictureWhateverTheSpeed) {
    host.fields[Field::ParticleCount] = "500";
    host.fields[Field::Speed] = "100";
    Grow();
    const auto first = NonWhitePixels(host.Canvas(), {0, 0, 810, 683});
    host.fields[Field::Speed] = "1";
    Grow();
    EXPECT_EQ(NonWhitePixels(host.Canvas(), {0, 0, 810, 683}), first);
    EXPECT_EQ(host.sleeps.front(), 1);
    EXPECT_EQ(host.sleeps.back(), 100);
}

TEST_F(DlaRunTest, ShowsLocksAndDrawsTheFrameOverTheCentreLines) {
    host.fields[Field::ParticleCount] = "0";
    Grow();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"caption dla", "show", "lock", "unlock"}));
    EXPECT_EQ(host.pumps, 0);
    const Raster& r = host.Canvas();
    for (auto [x, y] : {std::pair{10, 10}, {790, 10}, {790, 663}, {10, 663}, {10, 331}, {395, 10}})
        EXPECT_EQ(r.Pixel(x, y), clBlack) << x << ", " << y;
    EXPECT_EQ(r.Pixel(200, 331), clGreen);
    EXPECT_EQ(r.Pixel(395, 100), clGreen);
    EXPECT_EQ(r.Pixel(395, 331), clGreen);  // the seed is never drawn

    host.noCentreLines = true;
    Grow();
    EXPECT_EQ(host.Canvas().Pixel(200, 331), clWhite);
}

TEST_F(DlaRunTest, ColoursTheFirst99ParticlesRedThenOlive) {
    host.fields[Field::ParticleCount] = "100";
    const Points drawn = Grow();
    const Raster& r = host.Canvas();
    // Each particle's pixel holds the colour of the last particle drawn there.
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const auto [x, y] = drawn[i];
        bool drawnAgain = false;
        for (std::size_t j = i + 1; j < drawn.size(); ++j) drawnAgain |= drawn[j] == drawn[i];
        if (!drawnAgain) {
            EXPECT_EQ(r.Pixel(395 + x, 331 + y), i < 99 ? clRed : clOlive) << i;
        }
    }
    EXPECT_EQ(vars.PointColour, clOlive);
}

TEST_F(DlaRunTest, AFullSmallLatticeStillEndsAfterTheCount) {
    host.fields[Field::EdgeCells] = "2";
    host.fields[Field::ParticleCount] = "30";
    const Points drawn = Grow();
    EXPECT_EQ(stats.Attached, 30);
    for (auto [x, y] : drawn) EXPECT_TRUE(std::abs(x) <= 1 && std::abs(y) <= 1);
}

TEST_F(DlaRunTest, StopsAtTheNextStuckParticleWithoutDrawingIt) {
    host.fields[Field::ParticleCount] = "50";
    host.onPump = [&](int pump) {
        if (pump == 10) host.stopRequested = 1;
    };
    const Points drawn = Grow();
    EXPECT_TRUE(stats.Stopped);
    EXPECT_EQ(stats.Attached, 10);
    EXPECT_EQ(drawn.size(), 9u);
    EXPECT_FALSE(host.locked);
}

TEST_F(DlaRunTest, AppliesAGainChangeFromTheNextParticle) {
    host.fields[Field::ParticleCount] = "20";
    Points withGainOne;
    {
        ScriptedHost plain;
        plain.fields = host.fields;
        PlotVariables v;
        DlaRun run(plain, v);
        run.OnParticleDrawn(
            [&](std::int32_t x, std::int32_t y) { withGainOne.emplace_back(x, y); });
        run.Run();
    }
    host.onPump = [&](int pump) {
        if (pump == 11) host.fields[Field::XGain] = "10";
    };
    Grow();
    const Raster& r = host.Canvas();
    EXPECT_NE(r.Pixel(395 + withGainOne[9].first, 331 + withGainOne[9].second), clWhite);
    EXPECT_NE(r.Pixel(395 + 10 * withGainOne[10].first, 331 + withGainOne[10].second), clWhite);
}

TEST_F(DlaRunTest, RefusesBadParametersBeforeShowingAnything) {
    const std::pair<std::pair<Field, const char*>, const char*> cases[] = {
        {{Field::EdgeCells, "1"}, "边分割必须至少为 2, '1' 太小."},
        {{Field::EdgeCells, "0"}, "边分割必须至少为 2, '0' 太小."},
        {{Field::EdgeCells, "-7"}, "边分割必须至少为 2, '-7' 太小."},
        {{Field::EdgeCells, "2147483647"}, "Out of memory"},
        {{Field::EdgeCells, "200000"}, "Out of memory"},  // 640 GB
        {{Field::EdgeCells, ""}, "'' is not a valid integer value"},
        {{Field::MaxSteps, "1e5"}, "'1e5' is not a valid integer value"},
        {{Field::ParticleCount, "2000 "}, "'2000 ' is not a valid integer value"},
    };
    for (const auto& [field, message] : cases) {
        SCOPED_TRACE(message);
        ScriptedHost fresh;
        host.fields = fresh.fields;
        host.fields[field.first] = field.second;
        host.calls.clear();
        host.stopRequested = 1;
        GrowExpectingError(message);
        EXPECT_EQ(host.calls, std::vector<std::string>{"caption dla"});
        EXPECT_EQ(host.stopRequested, 0);
        EXPECT_FALSE(host.HasCanvas());
    }
}

TEST_F(DlaRunTest, TheEdgeMessageCarriesItsIdAndTheFieldsTextForTheWindows) {
    host.fields[Field::EdgeCells] = "-7";
    try {
        DlaRun(host, vars).Run();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Id(), MessageId::EdgeTooSmall);
        EXPECT_EQ(e.Arguments(), std::vector<std::string>{"-7"});
    }
    // The class library's messages read the same in every language: no id.
    host.fields[Field::EdgeCells] = "1e3";
    try {
        DlaRun(host, vars).Run();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_FALSE(e.Id().has_value()) << e.what();
    }
}

TEST_F(DlaRunTest, FailsAtABadSpeedOrGainAndUnlocks) {
    host.fields[Field::Speed] = "0";
    GrowExpectingError("Division by zero");
    host.fields[Field::Speed] = "100";
    host.onPump = [&](int pump) {
        if (pump == 5) host.fields[Field::YGain] = "-";
    };
    const Points drawn = GrowExpectingError("'-' is not a valid integer value");
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_NE(host.Canvas().Pixel(395 + drawn[3].first, 331 + drawn[3].second), clWhite);
}

TEST_F(DlaRunTest, KeepsPumpingWhileNoWalkerCanStick) {
    // With 0 or 1 steps no walker reaches the seed; the run must still answer Stop.
    for (const char* steps : {"0", "1", "-3"}) {
        SCOPED_TRACE(steps);
        host.fields[Field::MaxSteps] = steps;
        host.pumps = 0;
        host.onPump = [&](int pump) {
            if (pump == 3) host.stopRequested = 1;
        };
        Grow();
        EXPECT_TRUE(stats.Stopped);
        EXPECT_EQ(stats.Attached, 0);
        EXPECT_EQ(host.pumps, 3);
        EXPECT_FALSE(host.locked);
    }
}

// A clock that moves on by a fixed step at every reading, however fast the machine is, and
// counts its readings.
struct SteppingClock {
    DlaRun::Clock::duration step;
    int readings = 0;
    DlaRun::Clock::time_point operator()() { return DlaRun::Clock::time_point(step * ++readings); }
};

// While no particle sticks, the run lets events through at the first check of its clock (every
// so many steps) that finds the last pump 10 ms or more ago, and a particle that stuck counts
// as a pump. With a clock that moves 5 ms a reading, an idle pump comes at exactly the third
// reading after the last pump of either kind: a check to start from after a particle's pump
// or the reading right after an idle one, a check at 5 ms, the pump at 10 ms. Eight steps a
// walker: most time out, so that long stretches go by with no particle stuck.
TEST_F(DlaRunTest, LetsEventsThroughAtTheFirstCheckTenMillisecondsAfterTheLastPump) {
    host.seed = 42;
    host.fields[Field::MaxSteps] = "8";
    host.fields[Field::ParticleCount] = "300";
    DlaRun run(host, vars);
    SteppingClock clock{std::chrono::milliseconds(5)};
    run.UseClock([&] { return clock(); });
    int readingsAtLastPump = 0;
    std::int64_t attachedAtLastPump = 0;
    int idlePumpsAfterAParticle = 0;
    host.onPump = [&](int pump) {
        const std::int64_t attached = run.Stats().Attached;
        if (attached == attachedAtLastPump) {
            if (attached > 0) ++idlePumpsAfterAParticle;
            EXPECT_EQ(clock.readings - readingsAtLastPump, 3)
                << "pump " << pump << ", " << attached << " particles stuck";
        }
        attachedAtLastPump = attached;
        readingsAtLastPump = clock.readings;
    };
    stats = run.Run();
    EXPECT_EQ(stats.Attached, 300);
    EXPECT_GT(idlePumpsAfterAParticle, 100);
}

// Stop during long walks after particles have stuck: a stop requested at an idle pump ends the
// run at that pump, without another particle. The step limit is the largest there is; the
// clock moves 100 ms a reading, so that every check past a particle's pump lets events through.
TEST_F(DlaRunTest, StopsAtAnIdlePumpDuringLongWalksAfterParticlesStuck) {
    struct Case {
        const char* what;
        const char *edge, *maxSteps;
        std::int64_t stuckFirst;  // particles stuck before the stop
        int idlePump;             // the stop comes at this idle pump after them
    };
    const Case cases[] = {
        {"walkers that walk to the kill square", "200", "2147483647", 5, 1},
        {"the same, a few idle pumps on", "200", "2147483647", 40, 3},
        {"a large lattice", "1000", "2147483647", 100, 2},
        {"walkers that mostly time out", "200", "8", 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.seed = 42;
        host.fields[Field::EdgeCells] = c.edge;
        host.fields[Field::MaxSteps] = c.maxSteps;
        host.fields[Field::ParticleCount] = "100000";
        host.pumps = 0;
        DlaRun run(host, vars);
        SteppingClock clock{std::chrono::milliseconds(100)};
        run.UseClock([&] { return clock(); });
        std::int64_t attachedAtLastPump = 0;
        int idlePumps = 0, stopPump = 0;
        host.onPump = [&](int pump) {
            const std::int64_t attached = run.Stats().Attached;
            const bool idle = attached == attachedAtLastPump;
            attachedAtLastPump = attached;
            if (stopPump == 0 && idle && attached >= c.stuckFirst && ++idlePumps == c.idlePump) {
                stopPump = pump;
                host.stopRequested = 1;
            }
        };
        const Points drawn = [&] {
            Points points;
            run.OnParticleDrawn([&](std::int32_t x, std::int32_t y) { points.emplace_back(x, y); });
            stats = run.Run();
            return points;
        }();
        ASSERT_GT(stopPump, 0) << "no idle pump came";
        EXPECT_TRUE(stats.Stopped);
        EXPECT_EQ(host.pumps, stopPump);
        EXPECT_EQ(stats.Attached, attachedAtLastPump);
        EXPECT_GE(stats.Attached, c.stuckFirst);
        EXPECT_EQ(static_cast<std::int64_t>(drawn.size()), stats.Attached);
        EXPECT_FALSE(host.locked);
    }
}

// Both gains bad at once: the Y gain is the one named, as in the XY run.
TEST_F(DlaRunTest, NamesTheYGainWhenBothGainsAreBad) {
    struct Case {
        const char *xGain, *yGain, *message;
    };
    const Case cases[] = {
        {"x", "", "'' is not a valid integer value"},
        {"1.5", "y", "'y' is not a valid integer value"},
        {"x", "2", "'x' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        host.fields[Field::XGain] = host.fields[Field::YGain] = "1";
        host.pumps = 0;
        host.onPump = [&](int pump) {
            if (pump != 3) return;
            host.fields[Field::XGain] = c.xGain;
            host.fields[Field::YGain] = c.yGain;
        };
        EXPECT_EQ(GrowExpectingError(c.message).size(), 2u);
    }
}

}  // namespace
}  // namespace kelvane
