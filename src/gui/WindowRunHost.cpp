#include "WindowRunHost.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "FieldRules.h"
#include "LabeledEdit.h"
#include "MainWindow.h"
#include "PlotImage.h"
#include "PlotWindow.h"

namespace kelvane::gui {

namespace {

using Clock = std::chrono::steady_clock;

// A long sleep (speed 1 is a second per point) is cut into slices with the events pumped in
// between, so windows move, repaint and take clicks meanwhile.
constexpr auto SleepSlice = std::chrono::milliseconds(5);

QLineEdit* fieldEdit(MainWindow& window, Field field) {
    switch (field) {
        case Field::DataPath:
            return window.dataPathEdit;
        case Field::Speed:
            return window.speedEdit;
        case Field::XGain:
            return window.xGainEdit;
        case Field::YGain:
            return window.yGainEdit;
        case Field::ParticleCount:
            return window.particleCountEdit;
        case Field::EdgeCells:
            return window.edgeCellsEdit;
        case Field::MaxSteps:
            return window.maxStepsEdit;
    }
    return nullptr;
}

}  // namespace

WindowRunHost::~WindowRunHost() { plotWindow_.image->collectChanges(); }

void WindowRunHost::SetPlotCaption(PlotKind kind) {
    // The XY run has found its file by now; the DLA run names its picture with its seed.
    if (kind == PlotKind::XYData)
        plotWindow_.image->setAccessibleName(
            QCoreApplication::translate("WindowRunHost", "XY plot of %1")
                .arg(mainWindow_.dataPathEdit->text()));
    plotWindow_.setWindowTitle(kind == PlotKind::XYData
                                   ? QCoreApplication::translate("WindowRunHost", "XY Plot")
                                   : QCoreApplication::translate("WindowRunHost", "DLA Demo"));
}

void WindowRunHost::ShowPlotWindow() {
    // A new picture starts: the hint of the cluster before, if any, no longer applies.
    plotWindow_.setToolTip(QString());
    plotWindow_.showPlot();
}

int WindowRunHost::ImageWidth() const { return plotWindow_.image->width(); }

int WindowRunHost::ImageHeight() const { return plotWindow_.image->height(); }

Raster& WindowRunHost::Canvas() { return plotWindow_.image->canvas(); }

DrawingRecorder* WindowRunHost::Recorder() { return &plotWindow_.image->runRecording(); }

void WindowRunHost::SetRunControlsEnabled(bool enabled) {
    mainWindow_.setRunControlsEnabled(enabled);
}

void WindowRunHost::ProcessMessages() {
    plotWindow_.image->collectChanges();
    QCoreApplication::processEvents();
}

bool WindowRunHost::StopRequested() const { return mainWindow_.stopRequested; }

void WindowRunHost::ClearStopRequested() { mainWindow_.stopRequested = false; }

void WindowRunHost::Sleep(std::int32_t ms) {
    if (ms <= 0) {
        std::this_thread::yield();
        return;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        std::this_thread::sleep_until(std::min(deadline, Clock::now() + SleepSlice));
        if (Clock::now() >= deadline) return;
        plotWindow_.image->collectChanges();
        QCoreApplication::processEvents();
        // A Stop, Close or Exit given meanwhile ends the wait: the point in hand is drawn as it
        // would be after the whole sleep, and the next pacing step ends the run, at once
        // rather than up to a second later.
        if (mainWindow_.stopRequested) return;
    }
}

const std::string& WindowRunHost::FieldText(Field field) const {
    std::string& text = fieldTexts_[static_cast<std::size_t>(field)];
    text = fieldEdit(mainWindow_, field)->text().toStdString();
    return text;
}

void WindowRunHost::SetFieldText(Field field, const std::string& text) {
    fieldEdit(mainWindow_, field)->setText(QString::fromStdString(text));
}

OriginKind WindowRunHost::Origin() const {
    return mainWindow_.centreOrigin() ? OriginKind::Centre : OriginKind::LowerLeft;
}

bool WindowRunHost::NoCentreLines() const { return mainWindow_.noCentreLinesBox->isChecked(); }

std::string WindowRunHost::RunOpenDialog() { return mainWindow_.runOpenDialog().toStdString(); }

std::uint32_t WindowRunHost::RandomSeed() {
    const std::uint32_t seed =
        mainWindow_.fixedDlaSeed.value_or(static_cast<std::uint32_t>(std::time(nullptr)));
    // Told, so that a cluster the class liked can be grown again with kelvane --seed.
    std::fprintf(stderr, "kelvane: DLA seed %u\n", seed);
    plotWindow_.setToolTip(QCoreApplication::translate("WindowRunHost", "Seed %1").arg(seed));
    // The run has read its particle count before it asks for a seed.
    plotWindow_.image->setAccessibleName(
        QCoreApplication::translate("WindowRunHost", "DLA cluster, %1 particles, seed %2")
            .arg(StrToInt(FieldText(Field::ParticleCount)))
            .arg(seed));
    return seed;
}

}  // namespace kelvane::gui
