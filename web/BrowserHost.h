#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "draw/DrawingRecorder.h"
#include "runs/RunHost.h"

namespace kelvane::web {

// The page as the runs' host: the fields are the page's, copied in as they are typed, so that a
// gain changed during a run is read at the next point; the plot is the page's canvas, to which
// the changed pixels go once per animation frame; the run yields to the browser there, so that
// every control answers and Stop stops at once.
class BrowserHost : public RunHost {
  public:
    static constexpr int Width = 810;  // the windows' plot image
    static constexpr int Height = 683;

    void SetField(Field field, std::string text) { fields_[Index(field)] = std::move(text); }
    void SetOrigin(OriginKind kind) { origin_ = kind; }
    void SetNoCentreLines(bool no) { noCentreLines_ = no; }
    void SetSeed(std::uint32_t seed) { seed_ = seed; }
    void RequestStop() { stopRequested_ = true; }
    // Makes this a host for an ensemble's clusters, which draws nothing on the page and tells it
    // nothing. `yields`: its runs give the browser its frames, as on the page's own thread; else
    // they go straight through, as in a worker, where nothing waits for them.
    void SetQuiet(bool yields) {
        quiet_ = true;
        yields_ = yields;
    }
    // Puts every pixel changed since the last call on the page's canvas.
    void ShowChanges() noexcept;
    const DrawingRecorder& Recording() const { return recorder_; }
    Raster& Picture() { return Canvas(); }

    // What a run calls for every point cannot throw, and says so: the module's runs call it
    // directly (see web/CMakeLists.txt), and a call that cannot throw needs no exception
    // wrapper. What allocates (the canvas, a field's text) may throw: a tab short of memory
    // fails the allocation, and the run then ends with the windows' "Out of memory" message.
    void SetPlotCaption(PlotKind kind) override;
    void ShowPlotWindow() override;
    int ImageWidth() const noexcept override { return Width; }
    int ImageHeight() const noexcept override { return Height; }
    Raster& Canvas() override;
    void SetRunControlsEnabled(bool enabled) override;
    void ProcessMessages() noexcept override;
    bool StopRequested() const noexcept override { return stopRequested_; }
    void ClearStopRequested() noexcept override { stopRequested_ = false; }
    void Sleep(std::int32_t ms) noexcept override;
    const std::string& FieldText(Field field) const noexcept override {
        return fields_[Index(field)];
    }
    void SetFieldText(Field field, const std::string& text) override;
    OriginKind Origin() const noexcept override { return origin_; }
    bool NoCentreLines() const noexcept override { return noCentreLines_; }
    // The page asks for a file before it starts the run; there is no dialog to run here.
    std::string RunOpenDialog() override { return {}; }
    std::uint32_t RandomSeed() override;
    DrawingRecorder* Recorder() noexcept override { return &recorder_; }

  private:
    static std::size_t Index(Field field) { return static_cast<std::size_t>(field); }
    // Gives the browser its turn (painting, clicks, Stop) once per animation frame.
    void YieldIfFrameIsDue() noexcept;
    void YieldToBrowser() noexcept;

    std::array<std::string, static_cast<std::size_t>(Field::MaxSteps) + 1> fields_;
    OriginKind origin_ = OriginKind::Centre;
    bool noCentreLines_ = false;
    std::uint32_t seed_ = 0;
    bool stopRequested_ = false;
    bool quiet_ = false;
    bool yields_ = true;
    std::optional<Raster> canvas_;
    // The changed pixels as the canvas takes them, RGBA, a band of rows at a time; made with the
    // canvas, so that showing them allocates nothing.
    std::vector<std::uint8_t> rgba_;
    DrawingRecorder recorder_;
    double lastYieldMs_ = 0;
    // The clock is a call out to JavaScript that costs as much as an XY point: while the pump's
    // calls come fast, it is read only every callsPerClock_ calls (see YieldIfFrameIsDue).
    double lastClockMs_ = 0;
    int callsPerClock_ = 1;
    int callsToClock_ = 1;
    // The pacing's schedule: when the next point is due. Points wait for it in frame-sized
    // sleeps, so that the page draws as many points a second as the windows at the same delay,
    // which a browser's timers (a few milliseconds at the least) could not give point by point.
    std::optional<double> dueMs_;
};

}  // namespace kelvane::web
