// The runs inside the windows: the run lock, the stop flag and the commands that reach a run
// while it pumps events (also while it waits for a FIFO's data), the end of the program during
// a run, and errors that end a run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <optional>

#include "AboutBox.h"
#include "LabeledEdit.h"
#include "MainWindow.h"
#include "ModalAnswerer.h"
#include "PlotImage.h"
#include "PlotWindow.h"
#include "TestWindows.h"
#include "WindowRunHost.h"

using namespace kelvane::gui;
using namespace kelvane::gui::testing;

namespace {

// Runs `during` once the run has pumped for a while, then starts the DLA run and returns when
// it has ended. A run that ignores the command is stopped after half a minute, far beyond any
// machine's delay, which the result reports.
struct RunResult {
    bool duringRan = false;
    bool neededRescue = false;
};

RunResult runDlaWhile(MainWindow& form, const std::function<void()>& during) {
    RunResult result;
    QTimer::singleShot(60, &form, [&] {
        result.duringRan = true;
        during();
    });
    QTimer::singleShot(30000, &form, [&] {
        if (form.stopRequested) return;
        result.neededRescue = true;
        form.stopRequested = true;
    });
    form.growButton->click();
    return result;
}

void trigger(MainWindow& form, const QString& command) {
    if (auto* button = form.findChild<QToolButton*>(command)) return button->click();
    if (auto* item = form.findChild<QAction*>(command)) return item->trigger();
    QFAIL(qPrintable(command));
}

}  // namespace

class RunTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        windows_.emplace();
        // A run that goes on until it is stopped: far more particles than it can place soon.
        windows_->setDlaFields(QStringLiteral("1000000"), QStringLiteral("100"));
    }
    void cleanup() { windows_.reset(); }

    void runShowsThePlot_data();
    void runShowsThePlot();
    void lockDuringRun_data();
    void lockDuringRun();
    void stopCommands_data();
    void stopCommands();
    void stopWhileIdleDoesNotReachTheNextRun();
    void plotWithoutFileAsksOnce();
    void endDuringRun_data();
    void endDuringRun();
    void errorEndsRunAndUnlocks_data();
    void errorEndsRunAndUnlocks();
    void longDelayKeepsWindowsResponsive();
    void commandsInEveryPhase_data();
    void commandsInEveryPhase();
    void stopDuringLongWalks_data();
    void stopDuringLongWalks();

  private:
    MainWindow& mainWindow() { return windows_->mainWindow(); }
    bool runCommandsEnabled() { return windows_->runCommandsEnabled(); }

    std::optional<TestWindows> windows_;
};

void RunTest::runShowsThePlot_data() {
    QTest::addColumn<bool>("xy");
    QTest::addColumn<QString>("caption");
    QTest::newRow("plot") << true << "XY数据描点";
    QTest::newRow("demonstrate") << false << "DLA演示";
}

void RunTest::runShowsThePlot() {
    QFETCH(bool, xy);
    QFETCH(QString, caption);
    MainWindow& form = mainWindow();
    PlotWindow& plot = windows_->plotWindow();
    QTemporaryDir dir;
    form.dataPathEdit->setText(writeFile(dir.filePath(QStringLiteral("p.txt")), "0 0\n1 1"));
    form.xGainEdit->setText(QStringLiteral("100"));
    form.yGainEdit->setText(QStringLiteral("100"));
    form.particleCountEdit->setText(QStringLiteral("30"));
    form.speedEdit->setText(QStringLiteral("1000"));

    (xy ? form.plotButton : form.growButton)->click();

    QVERIFY(plot.isVisible());
    QCOMPARE(plot.windowTitle(), caption);
    QVERIFY(runCommandsEnabled());
    // The fields reach the run: the frame's corner, and for the plot its two points through
    // the centre origin and the gains of 100.
    kelvane::Raster& raster = plot.image->canvas();
    QCOMPARE(raster.Pixel(10, 10), kelvane::clBlack);
    if (xy) {
        QCOMPARE(raster.Pixel(395, 331), kelvane::clRed);
        QCOMPARE(raster.Pixel(495, 231), kelvane::clRed);
    }
}

void RunTest::lockDuringRun_data() {
    QTest::addColumn<bool>("enabled");
    for (const char* locked : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4", "N1",
                               "N2", "N3", "D1", "S1"})
        QTest::newRow(locked) << false;
    // Every way to stop, close, read the notes or leave stays usable; N6 too, like the other
    // Stop commands.
    for (const char* open : {"SpeedButton8", "SpeedButton10",
                             "N6",           "N8",
                             "SpeedButton7", "SpeedButton9",
                             "N7",           "N9",
                             "SpeedButton5", "N4",
                             "SpeedButton6", "N5",
                             "LabeledEdit4", "LabeledEdit2",
                             "LabeledEdit3", "Edit1",
                             "LabeledEdit5", "LabeledEdit6",
                             "CheckBox1",    "RadioGroup1"})
        QTest::newRow(open) << true;
}

void RunTest::lockDuringRun() {
    QFETCH(bool, enabled);
    MainWindow& form = mainWindow();
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    std::optional<bool> enabledDuringRun;
    const RunResult run = runDlaWhile(form, [&] {
        if (auto* w = form.findChild<QWidget*>(name)) enabledDuringRun = w->isEnabled();
        if (auto* a = form.findChild<QAction*>(name)) enabledDuringRun = a->isEnabled();
        form.dlaStopButton->click();
    });
    QVERIFY(run.duringRan);
    QVERIFY(enabledDuringRun.has_value());
    QCOMPARE(*enabledDuringRun, enabled);
    QVERIFY(runCommandsEnabled());
}

void RunTest::stopCommands_data() {
    QTest::addColumn<bool>("plotStaysVisible");
    for (const char* stop : {"SpeedButton8", "SpeedButton10", "N6", "N8"})
        QTest::newRow(stop) << true;
    for (const char* close : {"SpeedButton7", "SpeedButton9", "N7", "N9"})
        QTest::newRow(close) << false;
}

void RunTest::stopCommands() {
    QFETCH(bool, plotStaysVisible);
    MainWindow& form = mainWindow();
    const QString command = QString::fromLatin1(QTest::currentDataTag());
    const RunResult run = runDlaWhile(form, [&] { trigger(form, command); });
    QVERIFY(run.duringRan);
    QVERIFY2(!run.neededRescue, "the command did not stop the run");
    QCOMPARE(form.stopRequested, true);
    QCOMPARE(windows_->plotWindow().isVisible(), plotStaysVisible);
    // Closing the plot window disabled the export button only until the run ended.
    QVERIFY(runCommandsEnabled());
}

void RunTest::stopWhileIdleDoesNotReachTheNextRun() {
    MainWindow& form = mainWindow();
    form.dlaStopButton->click();
    QCOMPARE(form.stopRequested, true);
    windows_->setDlaFields(QStringLiteral("50"));
    form.growButton->click();
    QCOMPARE(form.stopRequested, false);
    // A stop left over would end the run before its first particle. Drawn, the particles lie
    // round the centre origin (395, 331) at gains 1, all in the first colour.
    const kelvane::Raster& raster = windows_->plotWindow().image->canvas();
    int red = 0;
    for (int y = 331 - 40; y <= 331 + 40; ++y)
        for (int x = 395 - 40; x <= 395 + 40; ++x) red += raster.Pixel(x, y) == kelvane::clRed;
    QVERIFY(red > 0);
}

void RunTest::plotWithoutFileAsksOnce() {
    MainWindow& form = mainWindow();
    QTemporaryDir dir;
    form.dataPathEdit->setText(dir.path());  // a folder is no data file
    ModalAnswerer answer;
    answer.then(ModalAnswerer::reject());
    form.plotButton->click();
    QVERIFY(answer.allAnswered());
    QCOMPARE(answer.unexpected(), 0);
    QCOMPARE(form.dataPathEdit->text(), QString());
    QVERIFY(!windows_->plotWindow().isVisible());
    QVERIFY(runCommandsEnabled());
}

void RunTest::endDuringRun_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("Exit button") << "SpeedButton6";
    QTest::newRow("Close menu item") << "N5";
    QTest::newRow("close box") << QString();
}

void RunTest::endDuringRun() {
    QFETCH(QString, command);
    MainWindow& form = mainWindow();
    form.show();
    // The About box open as well: a visible window must not keep the program going.
    form.aboutButton->click();
    QVERIFY(windows_->aboutBox().isVisible());

    RunResult run;
    bool runReturned = false;
    QTimer::singleShot(0, &form, [&] {
        run = runDlaWhile(form, [&] {
            if (command.isEmpty())
                form.close();
            else
                trigger(form, command);
        });
        runReturned = true;
    });
    // The program's own event loop ends, after the run has returned; 1 if it does not end.
    QTimer::singleShot(60000, &form, [] { QCoreApplication::exit(1); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(runReturned);
    QVERIFY(run.duringRan);
    QVERIFY(!run.neededRescue);
    QVERIFY(!form.isVisible());
    QVERIFY(!windows_->plotWindow().isVisible());
    QVERIFY(runCommandsEnabled());
}

void RunTest::errorEndsRunAndUnlocks_data() {
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("yGainDuringRun");
    QTest::addColumn<QString>("message");
    QTest::newRow("speed 0") << "0" << QString() << "Division by zero.";
    QTest::newRow("gain cleared while running") << "100"
                                                << ""
                                                << "'' is not a valid integer value.";
    QTest::newRow("gain mistyped while running") << "100"
                                                 << "1-"
                                                 << "'1-' is not a valid integer value.";
}

void RunTest::errorEndsRunAndUnlocks() {
    QFETCH(QString, speed);
    QFETCH(QString, yGainDuringRun);
    QFETCH(QString, message);
    MainWindow& form = mainWindow();
    form.speedEdit->setText(speed);
    ModalAnswerer answer;
    QString shown;
    answer.then([&shown](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        shown = box ? box->windowTitle() + QLatin1Char('|') + box->text() : QString();
        w->close();
    });
    const RunResult run = runDlaWhile(form, [&] {
        if (!yGainDuringRun.isNull()) form.yGainEdit->setText(yGainDuringRun);
    });
    QVERIFY(!run.neededRescue);
    QCOMPARE(shown, QStringLiteral("Kelvane|") + message);
    QVERIFY(runCommandsEnabled());
}

void RunTest::longDelayKeepsWindowsResponsive() {
    // Speed 1 is 100 ms per particle: three particles take their three sleeps.
    MainWindow& form = mainWindow();
    windows_->setDlaFields(QStringLiteral("3"), QStringLiteral("1"));
    QElapsedTimer clock;
    clock.start();
    form.growButton->click();
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed >= 300, qPrintable(QString::number(elapsed)));

    // The windows take events all through a pacing sleep, and a Stop among them ends it: the
    // tenth tick of a 10 ms timer stops a sleep of a minute. A sleep that blocked would let
    // the timer fire only once it was over; the bound fails only such a sleep.
    WindowRunHost host(form, windows_->plotWindow());
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] {
        if (++ticks == 10) form.stopRun();
    });
    ticker.start(10);
    clock.restart();
    host.Sleep(60000);
    QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(ticks, 10);
}

void RunTest::commandsInEveryPhase_data() {
    QTest::addColumn<bool>("xy");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("particles");
    QTest::addColumn<bool>("atLastPoint");
    QTest::addColumn<QString>("source");   // of the plot's data: "file", "fifo", "fifo+writer"
    QTest::addColumn<QString>("command");  // empty: the main window's close box

    struct Phase {
        const char* name;
        bool xy;
        const char* speed;
        const char* steps;
        const char* particles;
        bool atLastPoint;
        const char* source = "file";
    };
    const Phase phases[] = {
        // Speed 1: a second before each point of the plot, 100 ms before each particle.
        {"plot, sleeping", true, "1", "", "", false},
        {"plot, at the last point", true, "1", "", "", true},
        {"demonstrate, sleeping", false, "1", "10000", "1000000", false},
        // No walker ever reaches the cluster, so the run never comes to a pacing step.
        {"demonstrate, walking with steps 0", false, "100", "0", "1000000", false},
        {"demonstrate, walking with steps 1", false, "100", "1", "1000000", false},
        {"demonstrate, at the last particle", false, "1", "10000", "2", true},
        // A FIFO is plotted as its writer sends: the run waits inside a read, with no delay to
        // sleep, and a command ends that wait within one of its 20 ms slices.
        {"plot, waiting for a writer", true, "1000", "", "", false, "fifo"},
        {"plot, waiting for a silent writer", true, "1000", "", "", false, "fifo+writer"},
    };
    for (const Phase& p : phases) {
        const char* stop = p.xy ? "SpeedButton10" : "SpeedButton8";
        const char* close = p.xy ? "SpeedButton9" : "SpeedButton7";
        const std::pair<const char*, const char*> commands[] = {
            {"Stop", stop}, {"Close", close}, {"Exit", "SpeedButton6"}, {"close box", ""}};
        for (const auto& [label, command] : commands)
            QTest::addRow("%s: %s", p.name, label)
                << p.xy << p.speed << p.steps << p.particles << p.atLastPoint
                << QString::fromLatin1(p.source) << command;
    }
}

void RunTest::commandsInEveryPhase() {
    QFETCH(bool, xy);
    QFETCH(QString, speed);
    QFETCH(QString, steps);
    QFETCH(QString, particles);
    QFETCH(bool, atLastPoint);
    QFETCH(QString, source);
    QFETCH(QString, command);
    MainWindow& form = mainWindow();
    if (!xy) windows_->setDlaFields(particles, speed);
    if (!steps.isEmpty()) form.maxStepsEdit->setText(steps);
    form.speedEdit->setText(speed);
    form.xGainEdit->setText(QStringLiteral("1"));
    form.yGainEdit->setText(QStringLiteral("1"));
    // Centre lines would cover the pixels next to the origin that tell the first point.
    form.noCentreLinesBox->setChecked(true);
    QTemporaryDir dir;
    int writer = -1;
    const auto closeWriter = qScopeGuard([&writer] {
        if (writer >= 0) ::close(writer);
    });
    if (source == QLatin1String("file")) {
        // Two points, (1, 1) and (2, 2); the text ends right after the second, the last.
        form.dataPathEdit->setText(writeFile(dir.filePath(QStringLiteral("p.txt")), "1 1\n2 2"));
    } else {
        const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("fifo")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        if (source == QLatin1String("fifo+writer")) {
            // A writer that sends the first point and then holds the FIFO open in silence.
            writer = ::open(fifo.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            QVERIFY(writer >= 0);
            QCOMPARE(::write(writer, "1 1\n", 4), ssize_t{4});
        }
        form.dataPathEdit->setText(QFile::decodeName(fifo));
    }
    const bool stops =
        command == QLatin1String("SpeedButton8") || command == QLatin1String("SpeedButton10");
    const bool ends = command.isEmpty() || command == QLatin1String("SpeedButton6");
    if (ends) form.show();

    // How soon a run ends is counted in the times it lets events through, not in milliseconds,
    // so that a loaded machine cannot change the verdict.
    int pumps = 0;
    int pumpsAtCommand = -1;
    int pumpsAtReturn = -1;
    const QMetaObject::Connection countPumps =
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &form,
                [&pumps] { ++pumps; });
    const auto stopCounting = qScopeGuard([&countPumps] { disconnect(countPumps); });
    bool rescued = false;
    auto press = [&] {
        pumpsAtCommand = pumps;
        if (command.isEmpty())
            form.close();
        else
            trigger(form, command);
    };
    // The command comes once the run is where the row puts it, told by the picture, not by the
    // clock: at the last point, once the first is drawn; from the silent writer, once its point
    // is drawn; otherwise once the frame is, when the run has begun its passes. The first point
    // lands next to the origin (395, 331): the plot's (1, 1) on (396, 330), the first particle
    // beside the seed. The press comes one event-loop pass after the sign: not at the check at
    // the top of the run's loop, but inside the pacing sleep.
    const bool afterFirstPoint = atLastPoint || source == QLatin1String("fifo+writer");
    const auto watch = actOnePassAfter(
        [&] {
            if (!windows_->plotWindow().image->hasCanvas()) return false;
            const kelvane::Raster& raster = windows_->plotWindow().image->canvas();
            if (!afterFirstPoint) return raster.Pixel(11, 10) == kelvane::clBlack;
            for (const QPoint& p : {QPoint(396, 330), QPoint(394, 331), QPoint(396, 331),
                                    QPoint(395, 330), QPoint(395, 332)})
                if (raster.Pixel(p.x(), p.y()) != kelvane::clWhite) return true;
            return false;
        },
        press);
    QTimer::singleShot(30000, &form, [&] {
        if (pumpsAtReturn >= 0) return;
        rescued = true;
        form.stopRequested = true;
    });

    auto run = [&] {
        (xy ? form.plotButton : form.growButton)->click();
        pumpsAtReturn = pumps;
    };
    if (ends) {
        QTimer::singleShot(0, &form, run);
        // The program's own event loop ends with 0 once the run has returned; 1 if it does not.
        QTimer::singleShot(60000, &form, [] { QCoreApplication::exit(1); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!form.isVisible());
    } else {
        run();
    }

    QVERIFY(!rescued);
    QVERIFY(pumpsAtCommand >= 0);
    QVERIFY(pumpsAtReturn >= pumpsAtCommand);
    // The run ends at its next check of the stop flag, a pump or two on. A run that slept on
    // would pump every 5 ms slice of the second it has left, a wait for data every 20 ms.
    QVERIFY2(pumpsAtReturn - pumpsAtCommand <= 10,
             qPrintable(QString::number(pumpsAtReturn - pumpsAtCommand)));
    QCOMPARE(form.stopRequested, true);
    QVERIFY(runCommandsEnabled());
    QCOMPARE(windows_->plotWindow().isVisible(), stops);
    if (xy && source == QLatin1String("fifo")) {
        // No writer ever came: nothing to draw.
        QVERIFY(windows_->pointPixels().isEmpty());
    } else if (xy) {
        // The point in hand when the command came is drawn, as after its full sleep; the next
        // pass stops. At the last point that is the whole file. From the silent writer, the
        // point it sent is drawn and the wait for the next ends.
        const QList<QPoint> drawn = windows_->pointPixels();
        QCOMPARE(drawn.contains(QPoint(396, 330)), true);
        QCOMPARE(drawn.contains(QPoint(397, 329)), atLastPoint);
        QCOMPARE(drawn.size(), atLastPoint ? 2 : 1);
    }
}

void RunTest::stopDuringLongWalks_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("idle");
    for (const char* stop : {"SpeedButton8", "N8"}) {
        QTest::addRow("%s, walks of 100000 steps, after five particles", stop)
            << stop << "100000" << false;
        // Walkers of six steps soon rarely reach the cluster: the run then lets events through
        // while it walks, every 10 ms without a particle.
        QTest::addRow("%s, walks of 6 steps, while none sticks", stop) << stop << "6" << true;
    }
}

// A large lattice and particles without end. The Stop comes in the pump after the fifth
// particle stuck, or, once more have, in a pump of the walking: one that follows a pause in the
// sticking as long as the run's 10 ms between such pumps (told by the clock, which only picks the
// moment; on a loaded machine it may pick a particle's pump, which must stop the run as well).
// Either way the run ends before it pumps again, with no particle added.
void RunTest::stopDuringLongWalks() {
    QFETCH(QString, command);
    QFETCH(QString, steps);
    QFETCH(bool, idle);
    MainWindow& form = mainWindow();
    windows_->setDlaFields(QStringLiteral("2000000000"), QStringLiteral("1000"),
                           QStringLiteral("3000"));
    form.maxStepsEdit->setText(steps);
    const kelvane::DrawingRecorder& drawing = windows_->plotWindow().image->runRecording();

    int pumps = 0;
    int pumpsAtStop = -1;
    std::size_t pointsAtStop = 0;
    QElapsedTimer sinceLastPump;
    const QMetaObject::Connection atEachPump =
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &form, [&] {
            ++pumps;
            const qint64 pause = sinceLastPump.isValid() ? sinceLastPump.elapsed() : 0;
            sinceLastPump.start();
            if (!windows_->plotWindow().isVisible() || pumpsAtStop >= 0) return;
            const std::size_t points = drawing.PointCount();
            if (points < 5 || (idle && pause < 10)) return;
            pumpsAtStop = pumps;
            pointsAtStop = points;
            trigger(form, command);
        });
    const auto stopWatching = qScopeGuard([&atEachPump] { disconnect(atEachPump); });
    bool rescued = false;
    QTimer::singleShot(120000, &form, [&] {
        if (form.stopRequested) return;
        rescued = true;
        form.stopRequested = true;
    });
    form.growButton->click();
    const int pumpsAtReturn = pumps;

    QVERIFY(!rescued);
    QVERIFY(pumpsAtStop >= 0);
    // Seen right after the pump that brought it: a run that missed it there would walk on to
    // its next pump, idle or for the next particle.
    QCOMPARE(pumpsAtReturn - pumpsAtStop, 0);
    QCOMPARE(drawing.PointCount(), pointsAtStop);
    QVERIFY(windows_->plotWindow().isVisible());
    QVERIFY(runCommandsEnabled());
}

QTEST_MAIN(RunTest)
#include "RunTest.moc"
