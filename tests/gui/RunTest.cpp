// The runs inside the windows: the run lock, the stop flag and the commands that reach a run
// while it pumps events, the end of the program during a run, and errors that end a run.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <optional>

#include "LabeledEdit.h"
#include "ModalAnswerer.h"
#include "PlotImage.h"
#include "TAboutBox.h"
#include "TForm1.h"
#include "TForm2.h"
#include "TestWindows.h"

using namespace kelvane::gui;
using namespace kelvane::gui::testing;

namespace {

// Runs `during` once the run has pumped for a while, then starts the DLA run and returns when
// it has ended. A run that ignores the command is stopped after a few seconds, which the
// result reports.
struct RunResult {
    bool duringRan = false;
    bool neededRescue = false;
};

RunResult RunDlaWhile(TForm1& form, const std::function<void()>& during) {
    RunResult result;
    QTimer::singleShot(60, &form, [&] {
        result.duringRan = true;
        during();
    });
    QTimer::singleShot(5000, &form, [&] {
        if (form.StopRequested) return;
        result.neededRescue = true;
        form.StopRequested = 1;
    });
    form.SpeedButton4->click();
    return result;
}

void Trigger(TForm1& form, const QString& command) {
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
        windows_->SetDlaFields(QStringLiteral("1000000"), QStringLiteral("100"));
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

  private:
    TForm1& Form() { return windows_->Form1(); }
    bool RunCommandsEnabled() {
        TForm1& f = Form();
        return f.SpeedButton1->isEnabled() && f.SpeedButton2->isEnabled() &&
               f.SpeedButton3->isEnabled() && f.SpeedButton4->isEnabled() && f.N1->isEnabled() &&
               f.N2->isEnabled() && f.N3->isEnabled() && f.D1->isEnabled() && f.S1->isEnabled();
    }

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
    TForm1& form = Form();
    TForm2& plot = windows_->Form2();
    QTemporaryDir dir;
    form.LabeledEdit1->setText(WriteFile(dir.filePath(QStringLiteral("p.txt")), "0 0\n1 1"));
    form.LabeledEdit2->setText(QStringLiteral("100"));
    form.LabeledEdit3->setText(QStringLiteral("100"));
    form.Edit1->setText(QStringLiteral("30"));
    form.LabeledEdit4->setText(QStringLiteral("1000"));

    (xy ? form.SpeedButton3 : form.SpeedButton4)->click();

    QVERIFY(plot.isVisible());
    QCOMPARE(plot.windowTitle(), caption);
    QVERIFY(RunCommandsEnabled());
    // The fields reach the run: the frame's corner, and for the plot its two points through
    // the centre origin and the gains of 100.
    kelvane::Raster& raster = plot.Image1->Canvas();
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
    TForm1& form = Form();
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    std::optional<bool> enabledDuringRun;
    const RunResult run = RunDlaWhile(form, [&] {
        if (auto* w = form.findChild<QWidget*>(name)) enabledDuringRun = w->isEnabled();
        if (auto* a = form.findChild<QAction*>(name)) enabledDuringRun = a->isEnabled();
        form.SpeedButton8->click();
    });
    QVERIFY(run.duringRan);
    QVERIFY(enabledDuringRun.has_value());
    QCOMPARE(*enabledDuringRun, enabled);
    QVERIFY(RunCommandsEnabled());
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
    TForm1& form = Form();
    const QString command = QString::fromLatin1(QTest::currentDataTag());
    const RunResult run = RunDlaWhile(form, [&] { Trigger(form, command); });
    QVERIFY(run.duringRan);
    QVERIFY2(!run.neededRescue, "the command did not stop the run");
    QCOMPARE(form.StopRequested, 1);
    QCOMPARE(windows_->Form2().isVisible(), plotStaysVisible);
    // Closing the plot window disabled the export button only until the run ended.
    QVERIFY(RunCommandsEnabled());
}

void RunTest::stopWhileIdleDoesNotReachTheNextRun() {
    TForm1& form = Form();
    form.SpeedButton8->click();
    QCOMPARE(form.StopRequested, 1);
    windows_->SetDlaFields(QStringLiteral("50"));
    form.SpeedButton4->click();
    QCOMPARE(form.StopRequested, 0);
    // A stop left over would end the run before its first particle. Drawn, the particles lie
    // round the centre origin (395, 331) at gains 1, all in the first colour.
    const kelvane::Raster& raster = windows_->Form2().Image1->Canvas();
    int red = 0;
    for (int y = 331 - 40; y <= 331 + 40; ++y)
        for (int x = 395 - 40; x <= 395 + 40; ++x) red += raster.Pixel(x, y) == kelvane::clRed;
    QVERIFY(red > 0);
}

void RunTest::plotWithoutFileAsksOnce() {
    TForm1& form = Form();
    QTemporaryDir dir;
    form.LabeledEdit1->setText(dir.path());  // a folder is no data file
    ModalAnswerer answer;
    answer.Then(ModalAnswerer::Reject());
    form.SpeedButton3->click();
    QVERIFY(answer.AllAnswered());
    QCOMPARE(answer.Unexpected(), 0);
    QCOMPARE(form.LabeledEdit1->text(), QString());
    QVERIFY(!windows_->Form2().isVisible());
    QVERIFY(RunCommandsEnabled());
}

void RunTest::endDuringRun_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("Exit button") << "SpeedButton6";
    QTest::newRow("Close menu item") << "N5";
    QTest::newRow("close box") << QString();
}

void RunTest::endDuringRun() {
    QFETCH(QString, command);
    TForm1& form = Form();
    form.show();
    // The About box open as well: a visible window must not keep the program going.
    form.SpeedButton5->click();
    QVERIFY(windows_->AboutBox().isVisible());

    RunResult run;
    bool runReturned = false;
    QTimer::singleShot(0, &form, [&] {
        run = RunDlaWhile(form, [&] {
            if (command.isEmpty())
                form.close();
            else
                Trigger(form, command);
        });
        runReturned = true;
    });
    // The program's own event loop ends, after the run has returned; 1 if it does not end.
    QTimer::singleShot(10000, &form, [] { QCoreApplication::exit(1); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(runReturned);
    QVERIFY(run.duringRan);
    QVERIFY(!run.neededRescue);
    QVERIFY(!form.isVisible());
    QVERIFY(!windows_->Form2().isVisible());
    QVERIFY(RunCommandsEnabled());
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
    TForm1& form = Form();
    form.LabeledEdit4->setText(speed);
    ModalAnswerer answer;
    QString shown;
    answer.Then([&shown](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        shown = box ? box->windowTitle() + QLatin1Char('|') + box->text() : QString();
        w->close();
    });
    const RunResult run = RunDlaWhile(form, [&] {
        if (!yGainDuringRun.isNull()) form.LabeledEdit3->setText(yGainDuringRun);
    });
    QVERIFY(!run.neededRescue);
    QCOMPARE(shown, QStringLiteral("Kelvane|") + message);
    QVERIFY(RunCommandsEnabled());
}

void RunTest::longDelayKeepsWindowsResponsive() {
    // Speed 1 is 100 ms per particle: the windows must still take events meanwhile.
    TForm1& form = Form();
    windows_->SetDlaFields(QStringLiteral("3"), QStringLiteral("1"));
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(10);
    QElapsedTimer clock;
    clock.start();
    form.SpeedButton4->click();
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed >= 300, qPrintable(QString::number(elapsed)));
    // A timer of 10 ms kept firing all through the sleeps; one blocking sleep per particle
    // would have let it fire about once per particle.
    QVERIFY2(ticks >= elapsed / 10 / 2, qPrintable(QString::number(ticks)));
}

QTEST_MAIN(RunTest)
#include "RunTest.moc"
