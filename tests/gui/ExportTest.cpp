// Saving the picture: the save dialog's file types and what it remembers, its two questions,
// the cases where nothing is saved, and saves that fail without harming what they would replace.
#include <sys/resource.h>
#include <sys/stat.h>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <csignal>
#include <optional>

#include "GifFrames.h"
#include "MainWindow.h"
#include "ModalAnswerer.h"
#include "PlotImage.h"
#include "PlotWindow.h"
#include "SavePictureDialog.h"
#include "TestWindows.h"

using namespace kelvane::gui;
using namespace kelvane::gui::testing;

namespace {

const QByteArray JpegStart("\xFF\xD8\xFF", 3);
const QByteArray BmpStart("BM");
const QByteArray PngStart("\x89PNG\r\n\x1A\n", 8);
const QByteArray GifStart("GIF89a");

// A file size limit stands in for a full disk: a write beyond it fails, for root as well. The
// signal that would end the program is ignored while the limit holds.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit before_{};
    void (*handler_)(int) = SIG_DFL;
};

QByteArray head(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(8);
}

}  // namespace

class ExportTest : public QObject {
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

    void nothingWhilePlotHidden_data();
    void nothingWhilePlotHidden();
    void plotClosedWhileDialogOpen();
    void formatFollowsTheType_data();
    void formatFollowsTheType();
    void dialogRemembersTypeNameAndExtension();
    void eachUseHasADialogOfItsOwn_data();
    void eachUseHasADialogOfItsOwn();
    void questions_data();
    void questions();
    void fileThatCannotBeCreated();
    void failedSaveLeavesTheTarget_data();
    void failedSaveLeavesTheTarget();
    void animationOfTheRunOnScreen_data();
    void animationOfTheRunOnScreen();
    void animationSaveCanBeCancelled_data();
    void animationSaveCanBeCancelled();

  private:
    MainWindow& mainWindow() { return windows_->mainWindow(); }
    QString pathOf(const QString& name) const { return dir_->filePath(name); }
    bool dirEmpty() const { return QDir(dir_->path()).isEmpty(); }

    std::optional<TestWindows> windows_;
    std::optional<QTemporaryDir> dir_;
};

void ExportTest::nothingWhilePlotHidden_data() {
    QTest::addColumn<bool>("drawnBefore");
    QTest::addColumn<QString>("command");
    // The button is enabled from start-up on, before anything was drawn.
    QTest::newRow("start-up, export button") << false << "SpeedButton2";
    // Closing the plot window leaves the menu items enabled.
    QTest::newRow("plot closed, XY menu") << true << "N3";
    QTest::newRow("plot closed, DLA menu") << true << "S1";
}

void ExportTest::nothingWhilePlotHidden() {
    QFETCH(bool, drawnBefore);
    QFETCH(QString, command);
    if (drawnBefore) {
        windows_->runSmallDla();
        mainWindow().dlaCloseButton->click();
    }
    ModalAnswerer answer;
    if (auto* button = mainWindow().findChild<QToolButton*>(command))
        button->click();
    else
        mainWindow().findChild<QAction*>(command)->trigger();
    QCOMPARE(answer.unexpected(), 0);
}

void ExportTest::plotClosedWhileDialogOpen() {
    windows_->runSmallDla();
    ModalAnswerer answer;
    answer.then([this](QWidget* dialog) {
        windows_->plotWindow().close();
        ModalAnswerer::acceptFileName(pathOf(QStringLiteral("late.jpg")))(dialog);
    });
    answer.then(ModalAnswerer::press(QMessageBox::Yes));
    mainWindow().saveButton->click();
    QVERIFY(answer.allAnswered());
    QVERIFY(dirEmpty());
}

void ExportTest::formatFollowsTheType_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QByteArray>("start");
    const QString jpeg = SavePictureDialog::jpegFilter();
    const QString bmp = SavePictureDialog::bmpFilter();
    const QString png = SavePictureDialog::pngFilter();
    QTest::newRow("bitmaps named .jpg") << bmp << "a.jpg"
                                        << "a.jpg" << BmpStart;
    QTest::newRow("jpeg named .bmp") << jpeg << "a.bmp"
                                     << "a.bmp" << JpegStart;
    QTest::newRow("jpeg, no extension") << jpeg << "a"
                                        << "a.jpg" << JpegStart;
    // The first save's default extension is .jpg whatever type is chosen.
    QTest::newRow("bitmaps, no extension") << bmp << "a"
                                           << "a.jpg" << BmpStart;
    QTest::newRow("png named .jpg") << png << "a.jpg"
                                    << "a.jpg" << PngStart;
    QTest::newRow("png, no extension") << png << "a"
                                       << "a.jpg" << PngStart;
    QTest::newRow("gif animation named .png") << SavePictureDialog::gifFilter() << "a.png"
                                              << "a.png" << GifStart;
    // A name that looks like an animation is still the picture of the type chosen.
    QTest::newRow("jpeg named .gif") << jpeg << "a.gif"
                                     << "a.gif" << JpegStart;
    QTest::newRow("png named .gif") << png << "a.gif"
                                    << "a.gif" << PngStart;
}

void ExportTest::formatFollowsTheType() {
    QFETCH(QString, type);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(QByteArray, start);
    windows_->runSmallDla();
    ModalAnswerer answer;
    answer.then(ModalAnswerer::acceptFileName(pathOf(typed), type));
    answer.then(ModalAnswerer::press(QMessageBox::Yes));  // create it
    mainWindow().saveButton->click();
    QVERIFY(answer.allAnswered());
    QVERIFY(head(pathOf(saved)).startsWith(start));
}

void ExportTest::dialogRemembersTypeNameAndExtension() {
    windows_->runSmallDla();
    ModalAnswerer answer;
    QString openedType, openedName, openedSuffix;
    QStringList openedTypes;
    auto record = [&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        openedTypes = dialog->nameFilters();
        openedType = dialog->selectedNameFilter();
        openedName = dialog->selectedFiles().value(0);
        openedSuffix = dialog->defaultSuffix();
    };
    auto save = [&](const QString& typed, const QString& type) {
        answer.then([&, typed, type](QWidget* w) {
            record(w);
            ModalAnswerer::acceptFileName(pathOf(typed), type)(w);
        });
        answer.then(ModalAnswerer::press(QMessageBox::Yes));
        mainWindow().xySaveAction->trigger();
    };

    save(QStringLiteral("first.bmp"), SavePictureDialog::bmpFilter());
    QCOMPARE(openedTypes,
             (QStringList{SavePictureDialog::jpegFilter(), SavePictureDialog::bmpFilter(),
                          SavePictureDialog::pngFilter(), SavePictureDialog::gifFilter()}));
    QCOMPARE(openedType, SavePictureDialog::jpegFilter());
    QCOMPARE(openedSuffix, QStringLiteral("jpg"));

    // The second save opens with the first one's type and name, and a name without an
    // extension takes the extension of that type.
    save(QStringLiteral("second"), QString());
    QCOMPARE(openedType, SavePictureDialog::bmpFilter());
    QCOMPARE(openedName, pathOf(QStringLiteral("first.bmp")));
    QCOMPARE(openedSuffix, QStringLiteral("bmp"));
    QVERIFY(head(pathOf(QStringLiteral("second.bmp"))).startsWith(BmpStart));

    // The default extension is the previous save's: a JPEG chosen now still gets ".bmp".
    save(QStringLiteral("third"), SavePictureDialog::jpegFilter());
    QVERIFY(head(pathOf(QStringLiteral("third.bmp"))).startsWith(JpegStart));

    answer.then([&](QWidget* w) {
        record(w);
        ModalAnswerer::reject()(w);
    });
    mainWindow().dlaSaveAction->trigger();
    QCOMPARE(openedType, SavePictureDialog::jpegFilter());
    QCOMPARE(openedSuffix, QStringLiteral("jpg"));

    // PNG the same way: the type decides, and its extension is the next save's default.
    save(QStringLiteral("fourth"), SavePictureDialog::pngFilter());
    QVERIFY(head(pathOf(QStringLiteral("fourth.jpg"))).startsWith(PngStart));
    save(QStringLiteral("fifth"), QString());
    QCOMPARE(openedType, SavePictureDialog::pngFilter());
    QCOMPARE(openedSuffix, QStringLiteral("png"));
    QVERIFY(head(pathOf(QStringLiteral("fifth.png"))).startsWith(PngStart));
    save(QStringLiteral("sixth"), SavePictureDialog::gifFilter());
    QVERIFY(head(pathOf(QStringLiteral("sixth.png"))).startsWith(GifStart));
    save(QStringLiteral("seventh"), QString());
    QCOMPARE(openedType, SavePictureDialog::gifFilter());
    QCOMPARE(openedSuffix, QStringLiteral("gif"));
    QVERIFY(head(pathOf(QStringLiteral("seventh.gif"))).startsWith(GifStart));
    QVERIFY(answer.allAnswered());
    QCOMPARE(answer.unexpected(), 0);
}

// A file dialog keeps a listing of every folder it has shown for as long as it lives, so none
// outlives its question; the folder the user went to still carries over, also after Cancel.
void ExportTest::eachUseHasADialogOfItsOwn_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("open") << "SpeedButton1";
    QTest::newRow("save") << "SpeedButton2";
}

void ExportTest::eachUseHasADialogOfItsOwn() {
    QFETCH(QString, button);
    windows_->runSmallDla();
    const QString folder = pathOf(QStringLiteral("lesson 2"));
    QVERIFY(QDir().mkpath(folder));
    auto* command = mainWindow().findChild<QToolButton*>(button);
    QVERIFY(command != nullptr);
    ModalAnswerer answer;
    QString openedIn;
    answer.then([&folder](QWidget* w) {
        qobject_cast<QFileDialog*>(w)->setDirectory(folder);
        ModalAnswerer::reject()(w);
    });
    command->click();
    QVERIFY(answer.allAnswered());
    QCOMPARE(mainWindow().findChildren<QFileDialog*>().size(), 0);

    answer.then([&openedIn](QWidget* w) {
        openedIn = qobject_cast<QFileDialog*>(w)->directory().absolutePath();
        ModalAnswerer::reject()(w);
    });
    command->click();
    QVERIFY(answer.allAnswered());
    QCOMPARE(openedIn, QDir(folder).absolutePath());
    QCOMPARE(mainWindow().findChildren<QFileDialog*>().size(), 0);
    QCOMPARE(answer.unexpected(), 0);
}

void ExportTest::questions_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("reply");
    QTest::addColumn<bool>("saved");
    QTest::newRow("new file, create") << false << int(QMessageBox::Yes) << true;
    QTest::newRow("new file, do not create") << false << int(QMessageBox::No) << false;
    QTest::newRow("existing file, replace") << true << int(QMessageBox::Yes) << true;
    QTest::newRow("existing file, do not replace") << true << int(QMessageBox::No) << false;
}

void ExportTest::questions() {
    QFETCH(bool, exists);
    QFETCH(int, reply);
    QFETCH(bool, saved);
    const QString path = pathOf(QStringLiteral("picture.jpg"));
    if (exists) writeFile(path, "old");
    windows_->runSmallDla();
    ModalAnswerer answer;
    QString question;
    answer.then(ModalAnswerer::acceptFileName(path));
    answer.then([&question, reply](QWidget* w) {
        question = qobject_cast<QMessageBox*>(w)->text();
        ModalAnswerer::press(reply)(w);
    });
    // A refusal keeps the dialog open; it is then cancelled.
    bool stillOpen = false;
    if (!saved) {
        answer.then([&stillOpen](QWidget* w) {
            stillOpen = qobject_cast<QFileDialog*>(w) != nullptr;
            ModalAnswerer::reject()(w);
        });
    }
    mainWindow().saveButton->click();
    QVERIFY(answer.allAnswered());
    QCOMPARE(answer.unexpected(), 0);
    QVERIFY(question.contains(QStringLiteral("picture.jpg")));
    QCOMPARE(stillOpen, !saved);
    if (saved)
        QVERIFY(head(path).startsWith(JpegStart));
    else if (exists)
        QCOMPARE(head(path), QByteArray("old"));
    else
        QVERIFY(!QFile::exists(path));
}

void ExportTest::fileThatCannotBeCreated() {
    windows_->runSmallDla();
    const QString path = pathOf(QStringLiteral("no such folder/x.jpg"));
    ModalAnswerer answer;
    QString shown;
    answer.then(ModalAnswerer::acceptFileName(path));
    answer.then(ModalAnswerer::press(QMessageBox::Yes));
    answer.then([&shown](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        shown = box->windowTitle() + QLatin1Char('|') + box->text();
        ModalAnswerer::press(QMessageBox::Ok)(w);
    });
    mainWindow().saveButton->click();
    QVERIFY(answer.allAnswered());
    QCOMPARE(shown, QStringLiteral("Kelvane|Cannot create file %1.").arg(path));
    QVERIFY(dirEmpty());
}

void ExportTest::failedSaveLeavesTheTarget_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<QString>("shown");
    const QString writeError = QStringLiteral("Kelvane|Stream write error.");
    QTest::newRow("disk full, over a JPEG")
        << "picture.jpg" << SavePictureDialog::jpegFilter() << true << writeError;
    QTest::newRow("disk full, over a bitmap")
        << "picture.bmp" << SavePictureDialog::bmpFilter() << true << writeError;
    // The animation is written on a thread of its own; its failure reaches the same error box.
    QTest::newRow("disk full, over a GIF animation")
        << "growth.gif" << SavePictureDialog::gifFilter() << true << writeError;
    // A FIFO is no picture file: it is neither written nor replaced by one.
    QTest::newRow("FIFO") << "pipe.jpg" << SavePictureDialog::jpegFilter() << false
                          << "Kelvane|Cannot create file %1.";
}

void ExportTest::failedSaveLeavesTheTarget() {
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(bool, diskFull);
    QFETCH(QString, shown);
    const QString path = pathOf(name);
    const QByteArray nativePath = QFile::encodeName(path);
    if (diskFull)
        writeFile(path, "the old picture");
    else
        QCOMPARE(::mkfifo(nativePath.constData(), 0600), 0);
    windows_->runSmallDla();

    ModalAnswerer answer;
    QString boxShown;
    answer.then(ModalAnswerer::acceptFileName(path, type));
    answer.then(ModalAnswerer::press(QMessageBox::Yes));  // replace it
    answer.then([&boxShown](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        boxShown = box ? box->windowTitle() + QLatin1Char('|') + box->text() : QString();
        ModalAnswerer::reject()(w);
    });
    {
        // Far less than any picture of the plot, headers included.
        std::optional<FileSizeLimit> limit;
        if (diskFull) limit.emplace(512);
        mainWindow().saveButton->click();
    }
    QVERIFY(answer.allAnswered());
    QCOMPARE(answer.unexpected(), 0);
    QCOMPARE(boxShown, shown.contains(QLatin1String("%1")) ? shown.arg(path) : shown);
    // The target as it was, and no half-written file beside it.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList{name});
    struct stat info {};
    QCOMPARE(::stat(nativePath.constData(), &info), 0);
    if (diskFull) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the old picture"));
    } else {
        QVERIFY(S_ISFIFO(info.st_mode));
    }
}

void ExportTest::animationOfTheRunOnScreen_data() {
    QTest::addColumn<bool>("stopped");
    QTest::newRow("finished run") << false;
    QTest::newRow("run stopped half-way") << true;
}

// The GIF type saves the run on screen as it grew: frames that follow its points, ending on the
// picture itself, for a stopped run what was drawn until the stop.
void ExportTest::animationOfTheRunOnScreen() {
    QFETCH(bool, stopped);
    MainWindow& form = mainWindow();
    PlotImage& image = *windows_->plotWindow().image;
    if (stopped) {
        // Stop at a known point rather than after some time: the run pumps events once per
        // particle before it checks the stop flag, so a Stop given at the pump that follows
        // the 1000th point ends the run with exactly 1000.
        windows_->setDlaFields(QStringLiteral("100000"), QStringLiteral("1000"));
        const QMetaObject::Connection stopAt1000 =
            connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &form,
                    [&form, &image] {
                        if (image.runRecording().PointCount() >= 1000 && !form.stopRequested)
                            form.dlaStopButton->click();
                    });
        form.growButton->click();
        disconnect(stopAt1000);
    } else {
        windows_->runSmallDla(QStringLiteral("450"));
    }
    const kelvane::Raster& raster = image.canvas();
    const std::size_t drawn = image.runRecording().PointCount();
    QCOMPARE(drawn, std::size_t(stopped ? 1000 : 450));

    const QString path = pathOf(QStringLiteral("growth.gif"));
    ModalAnswerer answer;
    answer.then(ModalAnswerer::acceptFileName(path, SavePictureDialog::gifFilter()));
    answer.then(ModalAnswerer::press(QMessageBox::Yes));
    form.saveButton->click();
    QVERIFY(answer.allAnswered());

    const auto gif =
        kelvane::testing::DecodeGifAnimationFile(QFile::encodeName(path).toStdString());
    QCOMPARE(gif.width, raster.Width());
    QCOMPARE(gif.height, raster.Height());
    // The framed plot, then one frame a colour block: the first block has 99 points, the others
    // 100, so there are 1 + ceil((drawn - 99) / 100) blocks.
    QCOMPARE(gif.frames.size(), std::size_t{2} + drawn / 100);
    std::vector<std::uint32_t> shown(gif.frames.back().screen.size());
    for (std::size_t p = 0; p < shown.size(); ++p) shown[p] = raster.Bits()[p] & 0xFFFFFF;
    QVERIFY(gif.frames.back().screen == shown);
    QVERIFY(gif.frames.front().screen != shown);
}

void ExportTest::animationSaveCanBeCancelled_data() {
    QTest::addColumn<bool>("byQuitting");
    QTest::newRow("Cancel") << false;
    // The program told to quit meanwhile (the session ends, say) must not wait out the encoding.
    QTest::newRow("the program quits") << true;
}

// A long run's animation takes a while to encode: a dialog shows how far it is, the windows keep
// answering meanwhile (the dialog comes up and is answered while the save goes on), and Cancel
// writes nothing, keeping the old file, and shows no error; so does the program's quitting.
void ExportTest::animationSaveCanBeCancelled() {
    QFETCH(bool, byQuitting);
    windows_->runSmallDla(QStringLiteral("50"));
    // The recorder's fill: eight million points, a colour a hundred, many seconds of encoding.
    PlotImage& image = *windows_->plotWindow().image;
    kelvane::DrawingRecorder& recording = image.runRecording();
    const kelvane::Raster& canvas = image.canvas();
    recording.Start(canvas);
    const kelvane::TColor colours[] = {kelvane::clRed, kelvane::clBlue, kelvane::clYellow};
    for (std::size_t i = 0; i < kelvane::DrawingRecorder::DefaultPointLimit; ++i)
        recording.Add(int(i * 7919 % 800) + 5, int(i % 673) + 5, colours[i / 100 % 3]);

    const QString path = pathOf(QStringLiteral("growth.gif"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old animation");
    }
    bool progressShown = false;
    ModalAnswerer answer;
    answer.then(ModalAnswerer::acceptFileName(path, SavePictureDialog::gifFilter()));
    answer.then(ModalAnswerer::press(QMessageBox::Yes));  // replace it?
    answer.then([&progressShown, byQuitting](QWidget* w) {
        auto* progress = qobject_cast<QProgressDialog*>(w);
        progressShown = progress != nullptr;
        if (!progress) return;
        if (byQuitting)
            QCoreApplication::exit(0);
        else
            progress->findChild<QPushButton*>()->click();
    });
    if (byQuitting) {
        // The program's own event loop, which quitting ends.
        QTimer::singleShot(0, &mainWindow(), [this] { mainWindow().saveButton->click(); });
        QCOMPARE(QApplication::exec(), 0);
    } else {
        mainWindow().saveButton->click();
    }
    QVERIFY(answer.allAnswered());
    QVERIFY(progressShown);
    QCOMPARE(answer.unexpected(), 0);  // no error box
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the old animation"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{QStringLiteral("growth.gif")});
}

QTEST_MAIN(ExportTest)
#include "ExportTest.moc"
