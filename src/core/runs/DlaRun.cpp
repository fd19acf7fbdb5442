#include "runs/DlaRun.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "Exception.h"
#include "FieldRules.h"
#include "draw/DrawingRecorder.h"

namespace kelvane {

namespace {

// While no particle sticks the run still lets events through this often, so that Stop, Close
// and Exit work during long walks. The clock is read only every CheckEverySteps steps.
constexpr auto IdlePumpInterval = std::chrono::milliseconds(10);
constexpr std::int64_t CheckEverySteps = 1 << 14;

void DrawDlaFrame(Raster& canvas, const PlotOrigin& origin, bool noCentreLines) {
    canvas.SetPenColor(clGreen);
    if (!noCentreLines) {
        DrawHorizontalCentreLine(canvas, origin);
        DrawVerticalCentreLine(canvas, origin);
    }
    // The frame goes over the centre lines' end points.
    DrawFrame(canvas, clBlack, clBlack);
}

}  // namespace

DlaStats DlaRun::Run() {
    stats_ = {};
    host_.SetPlotCaption(PlotKind::Dla);
    host_.ClearStopRequested();

    const std::int32_t edgeCells = StrToInt(host_.FieldText(Field::EdgeCells));
    const std::int32_t maxSteps = StrToInt(host_.FieldText(Field::MaxSteps));
    const std::int32_t particleCount = StrToInt(host_.FieldText(Field::ParticleCount));
    // Below 2 no walker could ever stick (1) or the neighbour test would leave the lattice (0).
    if (edgeCells < 2)
        throw Exception(MessageId::EdgeTooSmall, {host_.FieldText(Field::EdgeCells)});
    const std::unique_ptr<GrowthModel> model =
        MakeGrowthModel(rules_, edgeCells, maxSteps, random_, stats_);

    host_.ShowPlotWindow();
    RunLock lock(host_);
    const PlotOrigin origin =
        OriginRule(host_.ImageWidth(), host_.ImageHeight(), OriginKind::Centre);
    Raster& canvas = host_.Canvas();
    ClearSurface(canvas);
    DrawDlaFrame(canvas, origin, host_.NoCentreLines());
    DrawingRecorder* recorder = host_.Recorder();
    if (recorder) recorder->Start(canvas);

    stats_.Seed = host_.RandomSeed();
    random_.SeedRandom(stats_.Seed);

    if (auto speed = ApplyDelayRule(host_.FieldText(Field::Speed), 100, vars_))
        host_.SetFieldText(Field::Speed, *speed);

    GainField xGainField(Field::XGain), yGainField(Field::YGain);
    Grow(*model, canvas, origin, recorder, xGainField, yGainField, particleCount);
    stats_.LatticeBytes = model->HeldBytes();
    return stats_;
}

void DlaRun::Grow(GrowthModel& model, Raster& canvas, const PlotOrigin& origin,
                  DrawingRecorder* recorder, GainField& xGainField, GainField& yGainField,
                  std::int32_t particleCount) {
    model.Start();
    auto lastPump = now_();
    // Set when a particle stuck, and so events went through, since the last idle check: that
    // check then counts as the last pump. Reading the clock at every particle instead costs a
    // call out to JavaScript each in the browser's build.
    bool pumpedSinceCheck = false;
    std::int64_t budget = CheckEverySteps;
    // Lets events through if the last pump is long enough ago; true when a stop was requested.
    auto idlePump = [&] {
        budget = CheckEverySteps;
        const auto now = now_();
        if (pumpedSinceCheck) {
            pumpedSinceCheck = false;
            lastPump = now;
            return false;
        }
        if (now - lastPump < IdlePumpInterval) return false;
        host_.ProcessMessages();
        lastPump = now_();
        return host_.StopRequested();
    };

    while (stats_.Attached < particleCount) {
        LatticePoint where;
        const GrowthModel::Progress progress = model.FindNext(budget, where);
        if (progress == GrowthModel::Progress::Finished) {
            stats_.Full = true;
            return;
        }
        if ((progress == GrowthModel::Progress::Working || budget <= 0) && idlePump()) {
            stats_.Stopped = true;
            return;
        }
        if (progress == GrowthModel::Progress::Working) continue;

        ++stats_.Attached;
        vars_.PointColour = ColourForPoint(stats_.Attached);
        host_.ProcessMessages();
        pumpedSinceCheck = true;
        if (host_.StopRequested()) {
            stats_.Stopped = true;
            return;
        }
        host_.Sleep(vars_.PointDelayMs);

        const std::int32_t yGain = yGainField.Read(host_);
        const std::int32_t xGain = xGainField.Read(host_);
        Draw(where, model, canvas, origin, recorder, xGain, yGain);
    }
}

void DlaRun::Draw(LatticePoint where, GrowthModel& model, Raster& canvas, const PlotOrigin& origin,
                  DrawingRecorder* recorder, std::int32_t xGain, std::int32_t yGain) {
    int px, py;
    if (LatticeRasterIndex(MapLattice(origin.OriginY, yGain, where.y), canvas.Height(), py) &&
        LatticeRasterIndex(MapLattice(origin.OriginX, xGain, where.x), canvas.Width(), px)) {
        canvas.SetPixel(px, py, vars_.PointColour);
        if (recorder) recorder->Add(px, py, vars_.PointColour);
    }
    model.Place(where);
    if (onDrawn_) onDrawn_(where.x, where.y);
}

}  // namespace kelvane
