#include "runs/XYPlotRun.h"

#include "draw/DrawingRecorder.h"
#include "Exception.h"
#include "FieldRules.h"
#include "xydata/XYDataReader.h"
#include "platform/Platform.h"

namespace kelvane {

namespace {

void DrawXYFrame(Raster& canvas, OriginKind kind, const PlotOrigin& origin, bool noCentreLines) {
    // Top and right edges black, bottom and left green: with the lower-left origin the green
    // edges stand for the axes.
    DrawFrame(canvas, clBlack, clGreen);
    if (kind != OriginKind::Centre) return;

    if (!noCentreLines) {
        canvas.SetPenColor(clGreen);
        DrawHorizontalCentreLine(canvas, origin);
        DrawVerticalCentreLine(canvas, origin);
    }
    // The left and bottom edges again in black; the corner (right, bottom) keeps its green
    // because a line leaves out its end point.
    canvas.SetPenColor(clBlack);
    canvas.MoveTo(FrameLeft(), FrameTop());
    canvas.LineTo(FrameLeft(), FrameBottom(canvas.Height()));
    canvas.LineTo(FrameRight(canvas.Width()), FrameBottom(canvas.Height()));
}

[[noreturn]] void ThrowBadNumber(const std::string& path, const XYDataReader& reader) {
    throw Exception(MessageId::BadNumber,
                    {path, std::to_string(reader.BadLine()), reader.BadText()});
}

}  // namespace

// The run's loop, a function of its own for the browser's build, as the DLA run's loop is
// (DlaRun.h says why, and why the gain fields live in the caller).
[[gnu::noinline]] static void PlotPoints(RunHost& host, PlotVariables& vars, XYPlotStats& stats,
                                         XYDataReader& reader, const std::string& path,
                                         Raster& canvas, const PlotOrigin& origin,
                                         DrawingRecorder* recorder, GainField& xGainField,
                                         GainField& yGainField) {
    float x = 0, y = 0;
    while (!reader.AtEndOfData()) {
        ++stats.Passes;
        host.ProcessMessages();
        if (host.StopRequested()) {
            stats.Stopped = true;
            return;
        }
        vars.PointColour = ColourForPoint(stats.Passes);
        host.Sleep(vars.PointDelayMs);

        // A point is drawn only when both reads stored a number in this pass: a final line
        // break or a lone last number adds nothing.
        const bool readX = reader.ReadNumber(x);
        const bool readY = readX && reader.ReadNumber(y);
        if (!readY) {
            // A stop given while the reader waited: this pass draws nothing, as at the pacing
            // step.
            if (reader.WaitGivenUp()) {
                stats.Stopped = true;
                return;
            }
            if (reader.MetBadNumber()) ThrowBadNumber(path, reader);
            continue;
        }

        const std::int32_t yGain = yGainField.Read(host);
        const std::int32_t xGain = xGainField.Read(host);
        int px, py;
        // Data y grows upwards.
        if (XYRasterIndex(origin.OriginY, yGain, -y, canvas.Height(), py) &&
            XYRasterIndex(origin.OriginX, xGain, x, canvas.Width(), px)) {
            canvas.SetPixel(px, py, vars.PointColour);
            if (recorder) recorder->Add(px, py, vars.PointColour);
        }
        ++stats.PointsDrawn;
    }
}

bool FileExists(const std::string& path) { return platform::InputExists(path); }

XYPlotStats RunXYPlot(RunHost& host, PlotVariables& vars) {
    XYPlotStats stats;
    RunXYPlot(host, vars, stats);
    return stats;
}

void RunXYPlot(RunHost& host, PlotVariables& vars, XYPlotStats& stats) {
    stats = XYPlotStats{};
    const OriginKind kind = host.Origin();
    const PlotOrigin origin = OriginRule(host.ImageWidth(), host.ImageHeight(), kind);

    std::string path = host.FieldText(Field::DataPath);
    if (!FileExists(path)) {
        path = host.RunOpenDialog();
        host.SetFieldText(Field::DataPath, path);
        if (!FileExists(path)) return;
    }

    host.ClearStopRequested();
    host.ShowPlotWindow();
    host.SetPlotCaption(PlotKind::XYData);
    stats.Started = true;
    RunLock lock(host);

    Raster& canvas = host.Canvas();
    ClearSurface(canvas);
    DrawXYFrame(canvas, kind, origin, host.NoCentreLines());
    DrawingRecorder* recorder = host.Recorder();
    if (recorder) recorder->Start(canvas);

    if (auto speed = ApplyDelayRule(host.FieldText(Field::Speed), 1000, vars))
        host.SetFieldText(Field::Speed, *speed);

    // A stream waits for its writer: the windows stay live meanwhile and Stop ends the wait.
    XYDataReader reader(path, [&host] {
        host.ProcessMessages();
        return host.StopRequested();
    });
    if (reader.ReadFailed()) throw Exception("Cannot open file " + path);

    GainField xGainField(Field::XGain), yGainField(Field::YGain);
    PlotPoints(host, vars, stats, reader, path, canvas, origin, recorder, xGainField, yGainField);
}

}  // namespace kelvane
