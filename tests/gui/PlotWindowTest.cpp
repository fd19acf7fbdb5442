// The plot window: its close handling, where it shows, its fixed size, and how the picture
// reaches the screen while a run draws it.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <optional>
#include <vector>

#include "LabeledEdit.h"
#include "MainWindow.h"
#include "PlotImage.h"
#include "PlotWindow.h"
#include "TestWindows.h"

using namespace kelvane::gui;
using namespace kelvane::gui::testing;

namespace {

// Records the image's repaints with the time they came, measured from its start.
class PaintRecorder : public QObject {
  public:
    explicit PaintRecorder(QWidget* image) {
        image->installEventFilter(this);
        clock_.start();
    }

    struct Paint {
        qint64 ms;
        QRect rect;
    };
    std::vector<Paint> paints;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            paints.push_back({clock_.elapsed(), static_cast<QPaintEvent*>(event)->rect()});
        return false;
    }

  private:
    QElapsedTimer clock_;
};

}  // namespace

class PlotWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { windows_.emplace(); }
    void cleanup() { windows_.reset(); }

    void closeHandling_data();
    void closeHandling();
    void centredFirstThenWhereLeft();
    void sizeIsFixed();
    void fastPointsAreGatheredPerFrame();
    void lastPointReachesTheScreen_data();
    void lastPointReachesTheScreen();
    void seedHintFollowsTheCluster();

  private:
    // Plots count points at the speed, the last of them at LastPoint.
    void plotPoints(int count, const QString& speed);
    static constexpr QPoint LastPoint{745, 565};
    QTemporaryDir dir_;

    MainWindow& mainWindow() { return windows_->mainWindow(); }
    PlotWindow& plot() { return windows_->plotWindow(); }

    std::optional<TestWindows> windows_;
};

void PlotWindowTest::closeHandling_data() {
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<bool>("hiddenBefore");
    QTest::addColumn<bool>("byCommand");
    QTest::newRow("close box of the shown window") << true << false << false;
    QTest::newRow("Close command, window shown") << true << false << true;
    QTest::newRow("Close command, never shown") << false << false << true;
    // Qt sends no close event to a window that was shown and hidden; the handling runs anyway.
    QTest::newRow("Close command, window closed already") << true << true << true;
}

void PlotWindowTest::closeHandling() {
    QFETCH(bool, shownBefore);
    QFETCH(bool, hiddenBefore);
    QFETCH(bool, byCommand);
    MainWindow& form = mainWindow();
    if (shownBefore) windows_->runSmallDla();
    if (hiddenBefore) form.xyCloseButton->click();
    form.saveButton->setEnabled(true);
    form.stopRequested = false;

    if (byCommand)
        form.dlaCloseButton->click();
    else
        plot().close();

    QVERIFY(!plot().isVisible());
    QVERIFY(!form.saveButton->isEnabled());
    QCOMPARE(form.stopRequested, true);
    // The menu's export items keep their state: they differ from the button from now on.
    QVERIFY(form.xySaveAction->isEnabled());
    QVERIFY(form.dlaSaveAction->isEnabled());
}

void PlotWindowTest::centredFirstThenWhereLeft() {
    windows_->runSmallDla();
    QVERIFY(centredOnScreen(plot()));

    plot().move(40, 50);
    mainWindow().dlaCloseButton->click();
    windows_->runSmallDla();
    QVERIFY(plot().isVisible());
    QCOMPARE(plot().pos(), QPoint(40, 50));
}

void PlotWindowTest::sizeIsFixed() {
    windows_->runSmallDla();
    QCOMPARE(plot().image->size(), QSize(810, 683));
    QCOMPARE(plot().size(), QSize(810, 683));
    plot().resize(1000, 400);
    QCOMPARE(plot().size(), QSize(810, 683));
    QVERIFY(!(plot().windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(plot().windowFlags() & Qt::WindowMinimizeButtonHint);
}

void PlotWindowTest::fastPointsAreGatheredPerFrame() {
    // Thousands of points at no delay: far more than one per frame.
    plotPoints(4000, QStringLiteral("1001"));  // shows the window
    PaintRecorder recorder(plot().image);
    QElapsedTimer clock;
    clock.start();
    plotPoints(4000, QStringLiteral("1001"));
    const qint64 runMs = clock.elapsed();
    // At most one repaint a frame, with room for what the window system adds.
    QVERIFY2(
        recorder.paints.size() <= std::size_t(runMs / 16 + 4),
        qPrintable(QStringLiteral("%1 paints in %2 ms").arg(recorder.paints.size()).arg(runMs)));
}

void PlotWindowTest::lastPointReachesTheScreen_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("speed");
    QTest::newRow("no delay") << 4000 << "1001";
    QTest::newRow("a frame and more per point") << 3 << "50";
}

void PlotWindowTest::lastPointReachesTheScreen() {
    // No pump follows the last point: the file ends right after its last number.
    QFETCH(int, points);
    QFETCH(QString, speed);
    plotPoints(1, QStringLiteral("1001"));  // shows the window
    PaintRecorder recorder(plot().image);
    plotPoints(points, speed);
    const std::size_t paintsDuringRun = recorder.paints.size();
    QVERIFY(plot().image->canvas().Pixel(LastPoint.x(), LastPoint.y()) != kelvane::clWhite);
    auto lastPointPainted = [&] {
        for (std::size_t i = paintsDuringRun; i < recorder.paints.size(); ++i)
            if (recorder.paints[i].rect.contains(LastPoint)) return true;
        return false;
    };
    // Within a frame when the machine is idle; the bound only fails a repaint that never comes.
    QTRY_VERIFY_WITH_TIMEOUT(lastPointPainted(), 10000);
}

void PlotWindowTest::seedHintFollowsTheCluster() {
    // A seed given on the command line grows the same cluster every time, and the plot window
    // names it while the cluster is on it.
    mainWindow().fixedDlaSeed = 4242;
    windows_->runSmallDla(QStringLiteral("60"));
    QCOMPARE(plot().toolTip(), QStringLiteral("种子 4242"));
    const QList<QPoint> first = windows_->pointPixels();
    QVERIFY(!first.isEmpty());
    windows_->runSmallDla(QStringLiteral("60"));
    QCOMPARE(windows_->pointPixels(), first);

    plotPoints(3, QStringLiteral("1001"));
    QCOMPARE(plot().toolTip(), QString());
}

void PlotWindowTest::plotPoints(int count, const QString& speed) {
    QByteArray data;
    for (int i = 1; i < count; ++i) data += QByteArray::number(i % 700) + " 1\n";
    data += "735 100";  // through the lower-left origin (10, 665) at gains 1: LastPoint
    MainWindow& form = mainWindow();
    form.dataPathEdit->setText(writeFile(dir_.filePath(QStringLiteral("points.txt")), data));
    form.originChoice->findChild<QAbstractButton*>(QStringLiteral("RadioGroup1Item1"))->click();
    form.xGainEdit->setText(QStringLiteral("1"));
    form.yGainEdit->setText(QStringLiteral("1"));
    form.speedEdit->setText(speed);
    form.plotButton->click();
}

QTEST_MAIN(PlotWindowTest)
#include "PlotWindowTest.moc"
