// Saving the growth as a GIF animation in the windows: what every command does while the
// encoding thread reads the recording, before the progress dialog shows and holds the windows,
// and what that dialog shows for a long save and a short one.
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

#include "AboutBox.h"
#include "AnimationSave.h"
#include "encode/GifAnimation.h"
#include "MainWindow.h"
#include "ModalAnswerer.h"
#include "PlotImage.h"
#include "PlotWindow.h"
#include "SavePictureDialog.h"
#include "TestWindows.h"

using namespace kelvane::gui;
using namespace kelvane::gui::testing;

namespace {

const QByteArray OldFile("the old animation");

// Only a program that hangs waits this long for an event of the windows.
constexpr auto HungBound = std::chrono::seconds(60);

// Fills the recording with points in colour blocks of a hundred, as a run draws them: more than
// one of its chunks, so that a recording cleared under the encoder is read where it was freed.
void fillRecording(PlotImage& image, std::size_t points) {
    kelvane::DrawingRecorder& recording = image.runRecording();
    recording.Start(image.canvas());
    const kelvane::TColor colours[] = {kelvane::clRed, kelvane::clBlue, kelvane::clYellow};
    for (std::size_t i = 0; i < points; ++i)
        recording.Add(int(i * 7919 % 780) + 15, int(i % 640) + 15, colours[i / 100 % 3]);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QByteArray animationOf(PlotImage& image) {
    const kelvane::Bytes bytes = kelvane::EncodeGifAnimation(image.runRecording(), image.canvas(),
                                                             kelvane::AnimationOptions{});
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// Waits on the encoding thread until the main thread says so, or a hung program's bound.
void holdUntil(const std::atomic<bool>& go) {
    const auto deadline = std::chrono::steady_clock::now() + HungBound;
    while (!go && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

class AnimationSaveTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        windows_.emplace();
        dir_.emplace();
    }
    void cleanup() {
        windows_.reset();
        dir_.reset();
    }

    void commandsDuringTheSave_data();
    void commandsDuringTheSave();
    void progressAdvancesDuringALongSave();
    void noDialogForAShortSave();

  private:
    MainWindow& mainWindow() { return windows_->mainWindow(); }
    PlotImage& image() { return *windows_->plotWindow().image; }

    std::optional<TestWindows> windows_;
    std::optional<QTemporaryDir> dir_;
};

void AnimationSaveTest::commandsDuringTheSave_data() {
    QTest::addColumn<QString>("command");  // a control's name; "plot close box", "close box"
    QTest::addColumn<QString>("outcome");  // "locked", "plot closed", "about shown", "ends"
    // A run would clear the recording under the encoder; a second save would ask for a name
    // with the first one's thread still reading.
    for (const char* locked :
         {"SpeedButton4", "D1", "SpeedButton3", "N2", "SpeedButton2", "N3", "S1", "SpeedButton1"})
        QTest::newRow(locked) << locked << "locked";
    // Closing the plot window hides it and stops nothing that is not running: the save goes on.
    for (const char* close : {"SpeedButton7", "SpeedButton9", "N7", "N9", "plot close box"})
        QTest::newRow(close) << close << "plot closed";
    // The About box is no command of the run lock: its button shows that clicks land meanwhile.
    QTest::newRow("SpeedButton5") << "SpeedButton5"
                                  << "about shown";
    // Leaving gives the save up or lets it end, and the program ends either way.
    for (const char* leave : {"SpeedButton6", "N5", "close box"})
        QTest::newRow(leave) << leave << "ends";
}

// The progress dialog, modal, shows only after a moment; until then the main window takes
// clicks. The command comes at the first pass of the save's event loop, before any of its
// timers could show the dialog, while the encoding thread reads the recording.
void AnimationSaveTest::commandsDuringTheSave() {
    QFETCH(QString, command);
    QFETCH(QString, outcome);
    MainWindow& form = mainWindow();
    form.show();
    windows_->runSmallDla(QStringLiteral("300"));
    // Something for the plot to read, were it started.
    form.dataPathEdit->setText(writeFile(dir_->filePath(QStringLiteral("p.txt")), "1 1\n2 2"));
    fillRecording(image(), 200000);
    const kelvane::Raster before = image().canvas();
    const QByteArray expected = animationOf(image());
    const QString path = dir_->filePath(QStringLiteral("growth.gif"));
    writeFile(path, OldFile);

    auto press = [&] {
        if (command == QLatin1String("plot close box")) return void(windows_->plotWindow().close());
        if (command == QLatin1String("close box")) return void(form.close());
        if (auto* button = form.findChild<QToolButton*>(command))
            return QTest::mouseClick(button, Qt::LeftButton);
        if (auto* item = form.findChild<QAction*>(command)) return item->trigger();
        QFAIL(qPrintable(command));
    };
    bool pressed = false;
    bool dialogShownAtPress = true;
    QByteArray fileAtPress;
    QMetaObject::Connection passes[2];
    auto atFirstPass = [&] {
        auto* progress = form.findChild<QProgressDialog*>(QStringLiteral("animationProgress"));
        if (!progress || pressed) return;
        pressed = true;
        for (const auto& pass : passes) disconnect(pass);
        dialogShownAtPress = progress->isVisible();
        fileAtPress = fileBytes(path);
        press();
    };
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    passes[0] = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &form, atFirstPass);
    passes[1] = connect(dispatcher, &QAbstractEventDispatcher::awake, &form, atFirstPass);

    ModalAnswerer answer;
    answer.then(ModalAnswerer::acceptFileName(path, SavePictureDialog::gifFilter()));
    answer.then(ModalAnswerer::press(QMessageBox::Yes));  // replace it
    if (outcome == QLatin1String("ends")) {
        // The program's own event loop, which leaving ends: 1 if it does not.
        QTimer::singleShot(0, &form, [&form] { form.saveButton->click(); });
        QTimer::singleShot(60000, &form, [] { QCoreApplication::exit(1); });
        QCOMPARE(QApplication::exec(), 0);
    } else {
        form.saveButton->click();
    }
    for (const auto& pass : passes) disconnect(pass);

    QVERIFY(answer.allAnswered());
    QCOMPARE(answer.unexpected(), 0);
    QVERIFY(pressed);
    QVERIFY2(!dialogShownAtPress, "the command came after the dialog held the windows");
    QCOMPARE(fileAtPress, OldFile);
    // Whatever came, the recording and the picture are the ones the save was given.
    QCOMPARE(image().runRecording().PointCount(), std::size_t{200000});
    QVERIFY(std::equal(before.Bits(), before.Bits() + before.Width() * before.Height(),
                       image().canvas().Bits()));
    QVERIFY(form.findChild<QProgressDialog*>() == nullptr);
    if (outcome == QLatin1String("ends")) {
        QVERIFY(!form.isVisible());
        // Given up, the old file stays; else the whole animation. Never a mixture.
        const QByteArray saved = fileBytes(path);
        QVERIFY(saved == OldFile || saved == expected);
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("growth.gif"), QStringLiteral("p.txt")}));
        return;
    }
    QVERIFY(fileBytes(path) == expected);
    QCOMPARE(windows_->plotWindow().isVisible(), outcome != QLatin1String("plot closed"));
    QCOMPARE(windows_->aboutBox().isVisible(), outcome == QLatin1String("about shown"));
    // Unlocked again, as after a run.
    QVERIFY(windows_->runCommandsEnabled());
}

// A long save: the dialog comes up and its value follows the encoding. The encoding is held at
// its first frame until the dialog shows, and half-way until the dialog shows that.
void AnimationSaveTest::progressAdvancesDuringALongSave() {
    windows_->runSmallDla(QStringLiteral("50"));
    fillRecording(image(), 100000);  // a frame every hundred points: a thousand frames
    const QString path = dir_->filePath(QStringLiteral("growth.gif"));

    std::atomic<bool> dialogShown{false};
    std::atomic<bool> halfShown{false};
    std::atomic<int> heldAt{-1};  // the thousandths the encoding waits to see shown
    // Each hold once: a dialog that never shows or never advances costs one bound, not one a
    // frame.
    auto onFrame = [&, firstFrame = true, halfWay = true](std::size_t done,
                                                          std::size_t total) mutable {
        if (std::exchange(firstFrame, false)) holdUntil(dialogShown);
        if (halfWay && done * 2 >= total) {
            halfWay = false;
            heldAt = int(done * 1000 / total);
            holdUntil(halfShown);
        }
    };
    QList<int> values;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        auto* progress = mainWindow().findChild<QProgressDialog*>();
        if (!progress || !progress->isVisible()) return;
        dialogShown = true;
        if (values.isEmpty() || values.back() != progress->value())
            values.append(progress->value());
        if (heldAt >= 0 && progress->value() >= heldAt) halfShown = true;
    });
    watch.start(2);
    ModalAnswerer answer;  // nothing to answer: the dialog asks nothing
    saveAnimationShowingProgress(&mainWindow(), image().runRecording(), image().canvas(),
                                 QFile::encodeName(path).toStdString(), onFrame);
    watch.stop();

    QVERIFY2(dialogShown, "no dialog during a long save");
    QVERIFY2(halfShown, qPrintable(QStringLiteral("values shown: %1").arg(values.size())));
    QVERIFY(values.front() < 500);
    QVERIFY(values.back() >= 500);
    for (qsizetype i = 1; i < values.size(); ++i) QVERIFY(values[i] > values[i - 1]);
    QCOMPARE(answer.unexpected(), 0);
    QVERIFY(mainWindow().findChild<QProgressDialog*>() == nullptr);
    QVERIFY(fileBytes(path) == animationOf(image()));
}

// A short save shows no dialog at all: one that came up sooner than its minimum duration would
// flash over the windows for every small cluster. The encoding is held at its first frame until
// the dialog has heard of it once, so that the save is not over before the dialog could show.
// Only a save that took the minimum duration (a loaded machine) may show it.
void AnimationSaveTest::noDialogForAShortSave() {
    windows_->runSmallDla(QStringLiteral("300"));
    const QString path = dir_->filePath(QStringLiteral("growth.gif"));
    std::atomic<bool> told{false};
    auto onFrame = [&told, firstFrame = true](std::size_t, std::size_t) mutable {
        if (std::exchange(firstFrame, false)) holdUntil(told);
    };
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        auto* progress = mainWindow().findChild<QProgressDialog*>();
        if (progress && progress->value() >= 0) told = true;
    });
    watch.start(2);
    QElapsedTimer clock;
    std::optional<qint64> shownAfter;
    struct ShowWatch : QObject {
        std::function<void()> shown;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show && qobject_cast<QProgressDialog*>(watched)) shown();
            return false;
        }
    } showWatch;
    showWatch.shown = [&] {
        if (!shownAfter) shownAfter = clock.elapsed();
    };
    qApp->installEventFilter(&showWatch);
    clock.start();
    saveAnimationShowingProgress(&mainWindow(), image().runRecording(), image().canvas(),
                                 QFile::encodeName(path).toStdString(), onFrame);
    const qint64 took = clock.elapsed();
    qApp->removeEventFilter(&showWatch);
    watch.stop();

    QVERIFY(told);
    QVERIFY(fileBytes(path) == animationOf(image()));
    // A coarse timer may fire up to a twentieth early.
    if (shownAfter)
        QVERIFY2(*shownAfter >= 285,
                 qPrintable(QStringLiteral("shown after %1 ms of %2").arg(*shownAfter).arg(took)));
}

QTEST_MAIN(AnimationSaveTest)
#include "AnimationSaveTest.moc"
