#include "WindowRunHost.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <chrono>
#include <ctime>
#include <thread>

#include "LabeledEdit.h"
#include "PlotImage.h"
#include "RadioGroup.h"
#include "TForm1.h"
#include "TForm2.h"

namespace kelvane::gui {

namespace {

using Clock = std::chrono::steady_clock;

// A long sleep (speed 1 is a second per point) is cut into slices with the events pumped in
// between, so windows move, repaint and take clicks meanwhile.
constexpr auto SleepSlice = std::chrono::milliseconds(5);

QLineEdit* FieldEdit(TForm1& form, Field field) {
    switch (field) {
        case Field::DataPath:
            return form.LabeledEdit1;
        case Field::Speed:
            return form.LabeledEdit4;
        case Field::XGain:
            return form.LabeledEdit2;
        case Field::YGain:
            return form.LabeledEdit3;
        case Field::ParticleCount:
            return form.Edit1;
        case Field::EdgeCells:
            return form.LabeledEdit5;
        case Field::MaxSteps:
            return form.LabeledEdit6;
    }
    return nullptr;
}

}  // namespace

WindowRunHost::~WindowRunHost() { form2_.Image1->CollectChanges(); }

void WindowRunHost::SetPlotCaption(std::string_view caption) {
    form2_.setWindowTitle(
        QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void WindowRunHost::ShowPlotWindow() { form2_.ShowPlot(); }

int WindowRunHost::ImageWidth() const { return form2_.Image1->width(); }

int WindowRunHost::ImageHeight() const { return form2_.Image1->height(); }

Raster& WindowRunHost::Canvas() { return form2_.Image1->Canvas(); }

void WindowRunHost::SetRunControlsEnabled(bool enabled) { form1_.SetRunControlsEnabled(enabled); }

void WindowRunHost::ProcessMessages() {
    form2_.Image1->CollectChanges();
    QCoreApplication::processEvents();
}

bool WindowRunHost::StopRequested() const { return form1_.StopRequested != 0; }

void WindowRunHost::ClearStopRequested() { form1_.StopRequested = 0; }

void WindowRunHost::Sleep(std::int32_t ms) {
    if (ms <= 0) {
        std::this_thread::yield();
        return;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        std::this_thread::sleep_until(std::min(deadline, Clock::now() + SleepSlice));
        if (Clock::now() >= deadline) return;
        form2_.Image1->CollectChanges();
        QCoreApplication::processEvents();
        // A Stop, Close or Exit given meanwhile ends the wait: the point in hand is drawn as it
        // would be after the whole sleep, and the next pacing step ends the run, at once
        // rather than up to a second later.
        if (form1_.StopRequested != 0) return;
    }
}

const std::string& WindowRunHost::FieldText(Field field) const {
    std::string& text = fieldTexts_[static_cast<std::size_t>(field)];
    text = FieldEdit(form1_, field)->text().toStdString();
    return text;
}

void WindowRunHost::SetFieldText(Field field, const std::string& text) {
    FieldEdit(form1_, field)->setText(QString::fromStdString(text));
}

OriginKind WindowRunHost::Origin() const {
    return form1_.RadioGroup1->ItemIndex() == 0 ? OriginKind::Centre : OriginKind::LowerLeft;
}

bool WindowRunHost::NoCentreLines() const { return form1_.CheckBox1->isChecked(); }

std::string WindowRunHost::RunOpenDialog() { return form1_.RunOpenDialog().toStdString(); }

std::uint32_t WindowRunHost::RandomSeed() { return static_cast<std::uint32_t>(std::time(nullptr)); }

}  // namespace kelvane::gui
