#pragma once

#include <array>
#include <string>

#include "runs/RunHost.h"

namespace kelvane::gui {

class MainWindow;
class PlotWindow;

// The windows as the host of one run: the main window's fields, run lock and stop flag, the
// plot window and its raster, and a message pump that keeps every window responsive.
class WindowRunHost : public RunHost {
  public:
    WindowRunHost(MainWindow& mainWindow, PlotWindow& plotWindow)
        : mainWindow_(mainWindow), plotWindow_(plotWindow) {}
    // The last points of the run reach the screen within a frame, however the run ended.
    ~WindowRunHost() override;
    WindowRunHost(const WindowRunHost&) = delete;
    WindowRunHost& operator=(const WindowRunHost&) = delete;

    void SetPlotCaption(PlotKind kind) override;
    void ShowPlotWindow() override;
    int ImageWidth() const override;
    int ImageHeight() const override;
    Raster& Canvas() override;
    void SetRunControlsEnabled(bool enabled) override;
    void ProcessMessages() override;
    bool StopRequested() const override;
    void ClearStopRequested() override;
    void Sleep(std::int32_t ms) override;
    const std::string& FieldText(Field field) const override;
    void SetFieldText(Field field, const std::string& text) override;
    OriginKind Origin() const override;
    bool NoCentreLines() const override;
    std::string RunOpenDialog() override;
    std::uint32_t RandomSeed() override;
    DrawingRecorder* Recorder() override;

  private:
    MainWindow& mainWindow_;
    PlotWindow& plotWindow_;
    // The fields' texts as last read, which FieldText hands out by reference.
    mutable std::array<std::string, static_cast<std::size_t>(Field::MaxSteps) + 1> fieldTexts_;
};

}  // namespace kelvane::gui
