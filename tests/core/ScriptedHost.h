#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runs/RunHost.h"

namespace kelvane::testing {

// A host whose fields are plain texts and whose message pump runs a script, so a test can
// change a gain or request a stop at a chosen point of a run. It records what the run asked of
// the windows, in order.
class ScriptedHost : public RunHost {
  public:
    ScriptedHost(int width = 810, int height = 683);

    std::map<Field, std::string> fields;
    OriginKind origin = OriginKind::Centre;
    bool noCentreLines = false;
    std::uint32_t seed = 1;
    // The open dialog's answer; nullopt fails the test if the dialog is run.
    std::optional<std::string> openDialogAnswer;
    // Runs at every pump with the pump's number, counted from 1.
    std::function<void(int pump)> onPump;
    // Where the run records its drawing; none unless a test sets one.
    DrawingRecorder* recorder = nullptr;

    int stopRequested = 0;
    int pumps = 0;
    std::vector<std::string> calls;  // "show", "caption <text>", "lock", "unlock", "dialog"
    std::vector<std::int32_t> sleeps;
    bool locked = false;

    bool HasCanvas() const { return canvas_.has_value(); }

    void SetPlotCaption(PlotKind kind) override;
    void ShowPlotWindow() override;
    int ImageWidth() const override { return width_; }
    int ImageHeight() const override { return height_; }
    Raster& Canvas() override;
    void SetRunControlsEnabled(bool enabled) override;
    void ProcessMessages() override;
    bool StopRequested() const override { return stopRequested != 0; }
    void ClearStopRequested() override { stopRequested = 0; }
    void Sleep(std::int32_t ms) override { sleeps.push_back(ms); }
    const std::string& FieldText(Field field) const override;
    void SetFieldText(Field field, const std::string& text) override { fields[field] = text; }
    OriginKind Origin() const override { return origin; }
    bool NoCentreLines() const override { return noCentreLines; }
    std::string RunOpenDialog() override;
    std::uint32_t RandomSeed() override { return seed; }
    DrawingRecorder* Recorder() override { return recorder; }

  private:
    int width_;
    int height_;
    std::optional<Raster> canvas_;
};

// The pixels that differ from white, as (x, y, colour), row by row.
struct ColouredPixel {
    int x, y;
    TColor colour;
    bool operator==(const ColouredPixel&) const = default;
};
std::vector<ColouredPixel> NonWhitePixels(const Raster& raster, const PixelRect& inside);

// A UTF-8 path as the standard library takes it, whatever the system's code page.
std::filesystem::path FromUtf8(const std::string& path);

// A file in a fresh temporary folder, removed with the folder. Paths are UTF-8.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    std::string Write(const std::string& name, const std::string& content) const;

  private:
    std::string dir_;
};

std::string ReadWholeFile(const std::string& path);

#ifdef __linux__
// The process's open descriptors, as Linux lists them (/proc/self/fd).
int OpenDescriptors();
#endif

#ifndef _WIN32
// A FIFO in a temporary folder, and its writer end, which the test opens, feeds and closes
// between a reader's waits.
class Fifo {
  public:
    explicit Fifo(const TempDir& dir, const std::string& name = "fifo");
    ~Fifo() { CloseWriter(); }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    const std::string& Path() const { return path_; }
    // Opens the writer end; a reader must have opened the FIFO already.
    void OpenWriter();
    // Writes the bytes whole, opening the writer end first if it is not open.
    void Write(std::string_view bytes);
    // Writes once, as a program would; false when the write fails (errno says why).
    bool TryWrite(std::string_view bytes);
    void CloseWriter();
    bool WriterOpen() const { return writer_ >= 0; }

  private:
    std::string path_;
    int writer_ = -1;
};
#endif

}  // namespace kelvane::testing
