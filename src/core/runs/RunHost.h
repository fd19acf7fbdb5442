#pragma once

#include <cstdint>
#include <string>

#include "draw/PlotRules.h"
#include "draw/Raster.h"

namespace kelvane {

class DrawingRecorder;

// The main window's fields that the runs read (and two they may write).
enum class Field {
    DataPath,       // path of the XY data file
    Speed,          // from which the point delay follows
    XGain,          // read anew for every point
    YGain,          // read anew for every point, before the X gain
    ParticleCount,  // DLA: particles to attach
    EdgeCells,      // DLA: lattice half-size
    MaxSteps,       // DLA: most steps of one walker
};

// What a plot window shows; the host gives it a caption in its language.
enum class PlotKind { XYData, Dla };

// What a run needs of the program around it: the plot window, the run lock, the message pump
// with its stop flag, the sleep and the fields. The windows implement it with Qt; the
// command-line renderer and the tests implement it plainly.
class RunHost {
  public:
    virtual ~RunHost() = default;

    virtual void SetPlotCaption(PlotKind kind) = 0;
    // Shows the plot window (or brings it to the front).
    virtual void ShowPlotWindow() = 0;
    // The plot image's size, read at the moment of use.
    virtual int ImageWidth() const = 0;
    virtual int ImageHeight() const = 0;
    // The raster, made at the image's size on first use and kept afterwards.
    virtual Raster& Canvas() = 0;

    // The run lock over the commands that must not start during a run.
    virtual void SetRunControlsEnabled(bool enabled) = 0;
    // Lets pending events run (repaints, Stop, Close, Exit); nested handlers may set the stop flag.
    virtual void ProcessMessages() = 0;
    virtual bool StopRequested() const = 0;
    virtual void ClearStopRequested() = 0;
    // Sleeps about ms milliseconds; 0 gives up the time slice.
    virtual void Sleep(std::int32_t ms) = 0;

    // The field's text, valid until the next call for the same field.
    virtual const std::string& FieldText(Field field) const = 0;
    virtual void SetFieldText(Field field, const std::string& text) = 0;
    virtual OriginKind Origin() const = 0;
    virtual bool NoCentreLines() const = 0;

    // The XY run's open dialog: runs it and returns its file name, which after Cancel is the
    // name of its last confirmed use (or empty).
    virtual std::string RunOpenDialog() = 0;
    // The DLA run's seed; the windows give the clock.
    virtual std::uint32_t RandomSeed() = 0;
    // Where the run records what it draws, for an animation of it; none by default.
    virtual DrawingRecorder* Recorder() { return nullptr; }
};

// Locks the run controls for its lifetime, so that every way out of a run unlocks them.
class RunLock {
  public:
    explicit RunLock(RunHost& host) : host_(host) { host_.SetRunControlsEnabled(false); }
    ~RunLock() { host_.SetRunControlsEnabled(true); }
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

  private:
    RunHost& host_;
};

// Reads a gain field at every point, as the runs must, but converts its text only when it
// changed: the conversion would otherwise cost as much as reading the point.
class GainField {
  public:
    explicit GainField(Field field) : field_(field) {}
    // Throws the conversion error for a text that is not an integer.
    std::int32_t Read(const RunHost& host) {
        const std::string& text = host.FieldText(field_);
        if (!valid_ || !SameText(text, text_)) Convert(text);
        return value_;
    }

  private:
    // Equal texts. A field holds a few characters: compared one by one they cost less than the
    // call of memcmp that comparing two strings makes, and this runs for every point.
    static bool SameText(const std::string& a, const std::string& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    void Convert(const std::string& text);

    Field field_;
    std::string text_;
    std::int32_t value_ = 0;
    bool valid_ = false;
};

}  // namespace kelvane
