/*
 * Lets the benchmarks time a DLA run without a real plot window. The constructor turns the numbers
 * into text once, and the run reads them back through FieldText.
 */
#pragma once

#include <cstdint>
#include <string>

#include "draw/Raster.h"
#include "runs/RunHost.h"

namespace kelvane::bench {

// A host that does nothing but give a DLA run its fields: no window, no delay, no events.
class NullHost : public RunHost {
  public:
    NullHost(std::uint32_t seed, int edge, int maxSteps, int particles)
        : seed_(seed),
          edge_(std::to_string(edge)),
          maxSteps_(std::to_string(maxSteps)),
          particles_(std::to_string(particles)) {}

    void SetPlotCaption(PlotKind) override {}
    void ShowPlotWindow() override {}
    int ImageWidth() const override { return 810; }
    int ImageHeight() const override { return 683; }
    Raster& Canvas() override { return raster_; }
    void SetRunControlsEnabled(bool) override {}
    void ProcessMessages() override {}
    bool StopRequested() const override { return false; }
    void ClearStopRequested() override {}
    void Sleep(std::int32_t) override {}
    // Hands out references to members, so the host must outlive their use. A field without a case
    // of its own reads as gain_, "1".
    const std::string& FieldText(Field field) const override {
        switch (field) {
            case Field::EdgeCells:
                return edge_;
            case Field::MaxSteps:
                return maxSteps_;
            case Field::ParticleCount:
                return particles_;
            case Field::Speed:
                return speed_;
            default:
                return gain_;
        }
    }
    // Drops the text, so a later FieldText still gives the constructor's value.
    void SetFieldText(Field, const std::string&) override {}
    OriginKind Origin() const override { return OriginKind::Centre; }
    bool NoCentreLines() const override { return false; }
    std::string RunOpenDialog() override { return {}; }
    // The same seed at every call, so that DlaWalkBench can compare the run with its reference
    // step for step.
    std::uint32_t RandomSeed() override { return seed_; }

  private:
    // Must keep the size that ImageWidth and ImageHeight report.
    Raster raster_{810, 683};
    std::uint32_t seed_;
    const std::string edge_, maxSteps_, particles_, speed_ = "1000", gain_ = "1";
};

}  // namespace kelvane::bench
