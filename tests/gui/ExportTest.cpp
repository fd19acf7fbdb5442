// Saving the picture: the save dialog's file types and what it remembers, its two questions,
// the cases where nothing is saved, and saves that fail without harming what they would replace.
#include <sys/resource.h>
#include <sys/stat.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <csignal>
#include <optional>

#include "ModalAnswerer.h"
#include "SavePictureDialog.h"
#include "TForm1.h"
#include "TForm2.h"
#include "TestWindows.h"

using namespace kelvane::gui;
using namespace kelvane::gui::testing;

namespace {

const QByteArray JpegStart("\xFF\xD8\xFF", 3);
const QByteArray BmpStart("BM");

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

QByteArray Head(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(3);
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
    void questions_data();
    void questions();
    void fileThatCannotBeCreated();
    void failedSaveLeavesTheTarget_data();
    void failedSaveLeavesTheTarget();

  private:
    TForm1& Form() { return windows_->Form1(); }
    QString Path(const QString& name) const { return dir_->filePath(name); }
    bool DirEmpty() const { return QDir(dir_->path()).isEmpty(); }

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
        windows_->RunSmallDla();
        Form().SpeedButton7->click();
    }
    ModalAnswerer answer;
    if (auto* button = Form().findChild<QToolButton*>(command))
        button->click();
    else
        Form().findChild<QAction*>(command)->trigger();
    QCOMPARE(answer.Unexpected(), 0);
}

void ExportTest::plotClosedWhileDialogOpen() {
    windows_->RunSmallDla();
    ModalAnswerer answer;
    answer.Then([this](QWidget* dialog) {
        windows_->Form2().close();
        ModalAnswerer::AcceptFileName(Path(QStringLiteral("late.jpg")))(dialog);
    });
    answer.Then(ModalAnswerer::Press(QMessageBox::Yes));
    Form().SpeedButton2->click();
    QVERIFY(answer.AllAnswered());
    QVERIFY(DirEmpty());
}

void ExportTest::formatFollowsTheType_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QByteArray>("start");
    const QString jpeg = SavePictureDialog::JpegFilter;
    const QString bmp = SavePictureDialog::BmpFilter;
    QTest::newRow("bitmaps named .jpg") << bmp << "a.jpg"
                                        << "a.jpg" << BmpStart;
    QTest::newRow("jpeg named .bmp") << jpeg << "a.bmp"
                                     << "a.bmp" << JpegStart;
    QTest::newRow("jpeg, no extension") << jpeg << "a"
                                        << "a.jpg" << JpegStart;
    // The first save's default extension is .jpg whatever type is chosen.
    QTest::newRow("bitmaps, no extension") << bmp << "a"
                                           << "a.jpg" << BmpStart;
}

void ExportTest::formatFollowsTheType() {
    QFETCH(QString, type);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(QByteArray, start);
    windows_->RunSmallDla();
    ModalAnswerer answer;
    answer.Then(ModalAnswerer::AcceptFileName(Path(typed), type));
    answer.Then(ModalAnswerer::Press(QMessageBox::Yes));  // create it
    Form().SpeedButton2->click();
    QVERIFY(answer.AllAnswered());
    QVERIFY(Head(Path(saved)).startsWith(start));
}

void ExportTest::dialogRemembersTypeNameAndExtension() {
    windows_->RunSmallDla();
    ModalAnswerer answer;
    QString openedType, openedName, openedSuffix;
    auto record = [&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        openedType = dialog->selectedNameFilter();
        openedName = dialog->selectedFiles().value(0);
        openedSuffix = dialog->defaultSuffix();
    };
    auto save = [&](const QString& typed, const QString& type) {
        answer.Then([&, typed, type](QWidget* w) {
            record(w);
            ModalAnswerer::AcceptFileName(Path(typed), type)(w);
        });
        answer.Then(ModalAnswerer::Press(QMessageBox::Yes));
        Form().N3->trigger();
    };

    save(QStringLiteral("first.bmp"), SavePictureDialog::BmpFilter);
    QCOMPARE(openedType, SavePictureDialog::JpegFilter);
    QCOMPARE(openedSuffix, QStringLiteral("jpg"));

    // The second save opens with the first one's type and name, and a name without an
    // extension takes the extension of that type.
    save(QStringLiteral("second"), QString());
    QCOMPARE(openedType, SavePictureDialog::BmpFilter);
    QCOMPARE(openedName, Path(QStringLiteral("first.bmp")));
    QCOMPARE(openedSuffix, QStringLiteral("bmp"));
    QVERIFY(Head(Path(QStringLiteral("second.bmp"))).startsWith(BmpStart));

    // The default extension is the previous save's: a JPEG chosen now still gets ".bmp".
    save(QStringLiteral("third"), SavePictureDialog::JpegFilter);
    QVERIFY(Head(Path(QStringLiteral("third.bmp"))).startsWith(JpegStart));

    answer.Then([&](QWidget* w) {
        record(w);
        ModalAnswerer::Reject()(w);
    });
    Form().S1->trigger();
    QCOMPARE(openedType, SavePictureDialog::JpegFilter);
    QCOMPARE(openedSuffix, QStringLiteral("jpg"));
    QVERIFY(answer.AllAnswered());
    QCOMPARE(answer.Unexpected(), 0);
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
    const QString path = Path(QStringLiteral("picture.jpg"));
    if (exists) WriteFile(path, "old");
    windows_->RunSmallDla();
    ModalAnswerer answer;
    QString question;
    answer.Then(ModalAnswerer::AcceptFileName(path));
    answer.Then([&question, reply](QWidget* w) {
        question = qobject_cast<QMessageBox*>(w)->text();
        ModalAnswerer::Press(reply)(w);
    });
    // A refusal keeps the dialog open; it is then cancelled.
    bool stillOpen = false;
    if (!saved) {
        answer.Then([&stillOpen](QWidget* w) {
            stillOpen = qobject_cast<QFileDialog*>(w) != nullptr;
            ModalAnswerer::Reject()(w);
        });
    }
    Form().SpeedButton2->click();
    QVERIFY(answer.AllAnswered());
    QCOMPARE(answer.Unexpected(), 0);
    QVERIFY(question.contains(QStringLiteral("picture.jpg")));
    QCOMPARE(stillOpen, !saved);
    if (saved)
        QVERIFY(Head(path).startsWith(JpegStart));
    else if (exists)
        QCOMPARE(Head(path), QByteArray("old"));
    else
        QVERIFY(!QFile::exists(path));
}

void ExportTest::fileThatCannotBeCreated() {
    windows_->RunSmallDla();
    const QString path = Path(QStringLiteral("no such folder/x.jpg"));
    ModalAnswerer answer;
    QString shown;
    answer.Then(ModalAnswerer::AcceptFileName(path));
    answer.Then(ModalAnswerer::Press(QMessageBox::Yes));
    answer.Then([&shown](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        shown = box->windowTitle() + QLatin1Char('|') + box->text();
        ModalAnswerer::Press(QMessageBox::Ok)(w);
    });
    Form().SpeedButton2->click();
    QVERIFY(answer.AllAnswered());
    QCOMPARE(shown, QStringLiteral("Kelvane|Cannot create file %1.").arg(path));
    QVERIFY(DirEmpty());
}

void ExportTest::failedSaveLeavesTheTarget_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<QString>("shown");
    const QString writeError = QStringLiteral("Kelvane|Stream write error.");
    QTest::newRow("disk full, over a JPEG")
        << "picture.jpg" << SavePictureDialog::JpegFilter << true << writeError;
    QTest::newRow("disk full, over a bitmap")
        << "picture.bmp" << SavePictureDialog::BmpFilter << true << writeError;
    // A FIFO is no picture file: it is neither written nor replaced by one.
    QTest::newRow("FIFO") << "pipe.jpg" << SavePictureDialog::JpegFilter << false
                          << "Kelvane|Cannot create file %1.";
}

void ExportTest::failedSaveLeavesTheTarget() {
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(bool, diskFull);
    QFETCH(QString, shown);
    const QString path = Path(name);
    const QByteArray nativePath = QFile::encodeName(path);
    if (diskFull)
        WriteFile(path, "the old picture");
    else
        QCOMPARE(::mkfifo(nativePath.constData(), 0600), 0);
    windows_->RunSmallDla();

    ModalAnswerer answer;
    QString boxShown;
    answer.Then(ModalAnswerer::AcceptFileName(path, type));
    answer.Then(ModalAnswerer::Press(QMessageBox::Yes));  // replace it
    answer.Then([&boxShown](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        boxShown = box ? box->windowTitle() + QLatin1Char('|') + box->text() : QString();
        ModalAnswerer::Reject()(w);
    });
    {
        // Far less than any picture of the plot, headers included.
        std::optional<FileSizeLimit> limit;
        if (diskFull) limit.emplace(512);
        Form().SpeedButton2->click();
    }
    QVERIFY(answer.AllAnswered());
    QCOMPARE(answer.Unexpected(), 0);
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

QTEST_MAIN(ExportTest)
#include "ExportTest.moc"
