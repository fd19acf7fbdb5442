#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "runs/RunHost.h"

namespace kelvane::render {

// Runs without windows: no delay and no events; the fields are fixed texts.
class RenderHost : public RunHost {
  public:
    RenderHost(int width, int height) : width_(width), height_(height) {}

    void SetField(Field field, std::string text) { fields_[Index(field)] = std::move(text); }
    void SetOrigin(OriginKind kind) { origin_ = kind; }
    void SetNoCentreLines(bool no) { noCentreLines_ = no; }
    void SetSeed(std::uint32_t seed) { seed_ = seed; }
    // Records the run's drawing there, for an animation.
    void SetRecorder(DrawingRecorder* recorder) { recorder_ = recorder; }
    // Called from ProcessMessages, at most every tenth of a second. The calls come for every
    // point and for every wait on a stream.
    void OnProgress(std::function<void()> progress) { progress_ = std::move(progress); }

    void SetPlotCaption(PlotKind) override {}
    void ShowPlotWindow() override {}
    int ImageWidth() const override { return width_; }
    int ImageHeight() const override { return height_; }
    Raster& Canvas() override;
    void SetRunControlsEnabled(bool) override {}
    void ProcessMessages() override;
    // A run stops once the flag is set (by Ctrl-C in an ensemble); it is never cleared here, so
    // that a run started after it stops too.
    void SetStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }
    bool StopRequested() const override { return stop_ && stop_->load(std::memory_order_relaxed); }
    void ClearStopRequested() override {}
    void Sleep(std::int32_t) override {}
    const std::string& FieldText(Field field) const override { return fields_[Index(field)]; }
    void SetFieldText(Field field, const std::string& text) override {
        fields_[Index(field)] = text;
    }
    OriginKind Origin() const override { return origin_; }
    bool NoCentreLines() const override { return noCentreLines_; }
    std::string RunOpenDialog() override { return {}; }
    std::uint32_t RandomSeed() override { return seed_; }
    DrawingRecorder* Recorder() override { return recorder_; }

  private:
    int width_;
    int height_;
    std::optional<Raster> canvas_;
    static std::size_t Index(Field field) { return static_cast<std::size_t>(field); }
    std::array<std::string, static_cast<std::size_t>(Field::MaxSteps) + 1> fields_;
    OriginKind origin_ = OriginKind::Centre;
    bool noCentreLines_ = false;
    std::uint32_t seed_ = 0;
    DrawingRecorder* recorder_ = nullptr;
    std::function<void()> progress_;
    const std::atomic<bool>* stop_ = nullptr;
    std::int64_t lastProgressMs_ = 0;
};

}  // namespace kelvane::render
