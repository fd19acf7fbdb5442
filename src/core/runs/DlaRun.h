#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "draw/PlotRules.h"
#include "growth/GrowthModel.h"
#include "growth/GrowthRules.h"
#include "growth/RandomSource.h"
#include "runs/RunHost.h"

namespace kelvane {

class DrawingRecorder;
class Raster;

struct DlaStats : GrowthCounts {
    std::uint32_t Seed = 0;
    std::int64_t Attached = 0;  // particles stuck, the n of the colour step
    bool Stopped = false;
    bool Full = false;               // ended early: the lattice had no room for another particle
    std::uint64_t LatticeBytes = 0;  // the lattice's cells held at the end
};

// The growth run: grows a cluster on a square lattice by the model its rules name (by default
// the DLA demonstration, PointSeedDla) and draws each particle that sticks as one pixel, paced
// like the XY plot. The pacing, drawing, recording and stopping are the same for every model.
class DlaRun {
  public:
    DlaRun(RunHost& host, PlotVariables& vars) : host_(host), vars_(vars) {}

    // The model and its variants; the demonstration's unless set. Checked by the caller
    // (CheckGrowthRules).
    void SetRules(const GrowthRules& rules) { rules_ = rules; }
    const GrowthRules& Rules() const { return rules_; }

    // Runs to ParticleCount stuck particles or a stop request. Throws on a bad field, on
    // EdgeCells below 2 or a lattice that does not fit (before anything is shown); the run
    // lock is lifted on every way out.
    DlaStats Run();

    // Live figures, for a progress display polled from ProcessMessages.
    const DlaStats& Stats() const { return stats_; }
    // Called with the lattice point of every particle drawn, in the order they stuck.
    void OnParticleDrawn(std::function<void(std::int32_t x, std::int32_t y)> observer) {
        onDrawn_ = std::move(observer);
    }

    using Clock = std::chrono::steady_clock;
    // The clock that paces the events let through while no particle sticks (Clock::now unless
    // set): a seam, so that a test can set the time every reading gives.
    void UseClock(std::function<Clock::time_point()> now) { now_ = std::move(now); }

  private:
    // The loop and the drawing of a particle that stuck are functions of their own, as the walk
    // is: the browser's build pauses the run for frames by unwinding and rewinding the functions
    // on the way to the pause, and its engine compiles each of them as one piece before their
    // fast code runs. Kept apart from the run's set-up, the loop is small and soon fast. The
    // loop's gain fields live in the caller: with nothing of its own to destroy, the loop's calls
    // that may throw need no exception wrapper there (a call out to JavaScript and back).
    [[gnu::noinline]] void Grow(GrowthModel& model, Raster& canvas, const PlotOrigin& origin,
                                DrawingRecorder* recorder, GainField& xGainField,
                                GainField& yGainField, std::int32_t particleCount);
    [[gnu::noinline]] void Draw(LatticePoint where, GrowthModel& model, Raster& canvas,
                                const PlotOrigin& origin, DrawingRecorder* recorder,
                                std::int32_t xGain, std::int32_t yGain);

    RunHost& host_;
    PlotVariables& vars_;
    RandomSource random_;
    GrowthRules rules_;
    DlaStats stats_;
    std::function<void(std::int32_t, std::int32_t)> onDrawn_;
    std::function<Clock::time_point()> now_ = &Clock::now;
};

}  // namespace kelvane
