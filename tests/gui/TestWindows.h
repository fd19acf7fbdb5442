#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class QWidget;

#include "Language.h"
#include "WindowSet.h"

namespace kelvane::gui::testing {

// A fresh set of the three windows for one test, in Chinese unless asked otherwise; destroyed
// with it, so no window outlives the test.
class TestWindows {
  public:
    explicit TestWindows(Language language = Language::Chinese);

    MainWindow& mainWindow() const { return windows_->mainWindow(); }
    PlotWindow& plotWindow() const { return windows_->plotWindow(); }
    AboutBox& aboutBox() const { return windows_->aboutBox(); }

    // DLA fields for a small, fast run: no delay at speed "1000", gains 1 so every particle
    // lands on the plot.
    void setDlaFields(const QString& particles, const QString& speed = QStringLiteral("1000"),
                      const QString& edgeCells = QStringLiteral("40"));
    // Starts a small DLA run and returns when it has ended, with the plot window shown.
    void runSmallDla(const QString& particles = QStringLiteral("20"));

    // Whether the nine commands of the run lock are enabled.
    bool runCommandsEnabled() const;
    // The pixels that points have set: those not white strictly inside the plot frame. Centre
    // lines count too, so a test that counts points ticks "no centre lines".
    QList<QPoint> pointPixels() const;

  private:
    std::unique_ptr<WindowSet> windows_;
};

// Whether the window is centred on its screen as the old library placed windows there:
// ((screen - window) div 2, clamped to 0) for the outer size. Windows are placed before their
// first show, when the frame's size is not known yet, so they may be off by the frame.
bool centredOnScreen(const QWidget& window);

// Watches for `sign` at every firing of a short timer and calls `act` once, at the firing after
// the one that first saw it: a timer fires at most once in each pass of the event loop, so
// `act` comes in a later pass than the one in which the sign appeared (inside a run, in its
// next wait rather than at the check that follows its drawing). Ends with the returned timer.
std::unique_ptr<QTimer> actOnePassAfter(std::function<bool()> sign, std::function<void()> act,
                                        int intervalMs = 2);

// Writes the bytes to the file; returns its path.
QString writeFile(const QString& path, const QByteArray& bytes);

}  // namespace kelvane::gui::testing
