/*
 * Gives a GUI test its windows and the steps tests share: filling the form, starting a run,
 * reading plotted pixels and checking window placement. A TestWindows object selects the language,
 * builds a WindowSet and owns it, and the member functions act on the forms in that set. The free
 * functions below need no TestWindows.
 */
#include "TestWindows.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "LabeledEdit.h"
#include "MainWindow.h"
#include "PlotImage.h"
#include "PlotWindow.h"

namespace kelvane::gui::testing {

namespace {

std::unique_ptr<WindowSet> windowsIn(Language language) {
    // The language is selected before the windows are constructed, and qFatal ends the whole test
    // program if that fails.
    if (!useLanguage(language)) qFatal("the built-in Chinese translation does not load");
    return std::make_unique<WindowSet>();
}

}  // namespace

TestWindows::TestWindows(Language language) : windows_(windowsIn(language)) {}

void TestWindows::setDlaFields(const QString& particles, const QString& speed,
                               const QString& edgeCells) {
    MainWindow& form = mainWindow();
    form.particleCountEdit->setText(particles);
    form.edgeCellsEdit->setText(edgeCells);
    form.maxStepsEdit->setText(QStringLiteral("10000"));
    form.speedEdit->setText(speed);
    form.xGainEdit->setText(QStringLiteral("1"));
    form.yGainEdit->setText(QStringLiteral("1"));
}

void TestWindows::runSmallDla(const QString& particles) {
    setDlaFields(particles);
    // click() does nothing on a disabled button, so growButton must be enabled here.
    mainWindow().growButton->click();
}

bool TestWindows::runCommandsEnabled() const {
    const MainWindow& f = mainWindow();
    // One disabled command is enough for false, so false does not show that all nine are locked.
    return f.openButton->isEnabled() && f.saveButton->isEnabled() && f.plotButton->isEnabled() &&
           f.growButton->isEnabled() && f.openAction->isEnabled() && f.plotAction->isEnabled() &&
           f.xySaveAction->isEnabled() && f.growAction->isEnabled() && f.dlaSaveAction->isEnabled();
}

QList<QPoint> TestWindows::pointPixels() const {
    // Pixels are listed row by row from the top. With a raster 100 wide, x runs from 11 to 79; at
    // 31 or less in either direction the list is empty.
    const Raster& raster = plotWindow().image->canvas();
    QList<QPoint> pixels;
    // The frame runs along x = 10 and W - 20, y = 10 and H - 20.
    for (int y = 11; y < raster.Height() - 20; ++y)
        for (int x = 11; x < raster.Width() - 20; ++x)
            if (raster.Pixel(x, y) != clWhite) pixels.append(QPoint(x, y));
    return pixels;
}

bool centredOnScreen(const QWidget& window) {
    const QRect screen = window.screen()->geometry();
    const QRect frame = window.frameGeometry();
    // The slack is what the frame adds to the window. On a screen 1920 wide, an 800 window with an
    // 816 frame has x = 552 and slack 16, so a window placed at 560 by its inner size still
    // passes.
    const QSize slack = frame.size() - window.size();
    const int x = std::max(0, (screen.width() - frame.width()) / 2);
    const int y = std::max(0, (screen.height() - frame.height()) / 2);
    return std::abs(frame.x() - screen.x() - x) <= slack.width() &&
           std::abs(frame.y() - screen.y() - y) <= slack.height();
}

std::unique_ptr<QTimer> actOnePassAfter(std::function<bool()> sign, std::function<void()> act,
                                        int intervalMs) {
    auto watch = std::make_unique<QTimer>();
    // The lambda needs a plain pointer because ownership of the timer goes to the caller, who must
    // keep it: destroying it ends the watch.
    QTimer* timer = watch.get();
    QObject::connect(timer, &QTimer::timeout,
                     [timer, seen = false, sign = std::move(sign), act = std::move(act)]() mutable {
                         if (seen) {
                             // Stopping first keeps `act` from being called again if it runs an
                             // event loop itself. `sign` is not asked a second time, so `act` runs
                             // even if the sign has gone by then.
                             timer->stop();
                             act();
                         } else {
                             seen = sign();
                         }
                     });
    watch->start(intervalMs);
    return watch;
}

QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // An existing file is overwritten, and a failed open or short write gives an empty string
    // instead of the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
}

}  // namespace kelvane::gui::testing
