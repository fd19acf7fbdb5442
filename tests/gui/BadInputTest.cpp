// Bad input through the real windows: the texts a student may leave in the six numeric fields,
// at the start of a run and while it draws, and data paths that name no data file. Each one is
// answered by a box that names the text exactly, or by a run with the value the conversion
// gives it; a run that fails keeps what it drew and unlocks the commands.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <functional>
#include <optional>

#include "LabeledEdit.h"
#include "MainWindow.h"
#include "ModalAnswerer.h"
#include "PlotImage.h"
#include "PlotWindow.h"
#include "TestWindows.h"

using namespace kelvane::gui;
using namespace kelvane::gui::testing;

namespace {

// Where the point (0, 0) lands on the 810 x 683 image with the centre origin.
constexpr int OriginX = 395;
constexpr int OriginY = 331;

struct FieldUse {
    const char* run;  // "plot" or "demonstrate"
    const char* field;
    const char* label;
};

const FieldUse FieldUses[] = {
    {"plot", "LabeledEdit4", "speed"},         {"plot", "LabeledEdit2", "x gain"},
    {"plot", "LabeledEdit3", "y gain"},        {"demonstrate", "LabeledEdit4", "speed"},
    {"demonstrate", "LabeledEdit2", "x gain"}, {"demonstrate", "LabeledEdit3", "y gain"},
    {"demonstrate", "Edit1", "particles"},     {"demonstrate", "LabeledEdit5", "edge cells"},
    {"demonstrate", "LabeledEdit6", "steps"},
};

// The value column of an empty speed field.
constexpr int KeepsDelay = -1;

struct FieldText {
    const char* text;
    int value;  // what the conversion makes of it; 0 where it refuses the text
};

// Texts that the key filters let through or a paste brings in. Leading spaces, "$" and "0x"
// belong to the conversion: " 5" is 5, "$1F" 31 and "0x10" 16, but a trailing space is an error.
const FieldText Texts[] = {{"", 0},   {"-", 0},  {"+", 0},    {".", 0},     {"1.5", 0},
                           {"5 ", 0}, {" 5", 5}, {"$1F", 31}, {"0x10", 16}, {"2147483648", 0}};

bool isGain(const QString& field) {
    return field == QLatin1String("LabeledEdit2") || field == QLatin1String("LabeledEdit3");
}

void addFieldRows(bool gainsOnly) {
    QTest::addColumn<bool>("xy");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    for (const FieldUse& use : FieldUses) {
        const QString field = QString::fromLatin1(use.field);
        if (gainsOnly && !isGain(field)) continue;
        for (const FieldText& t : Texts) {
            // Only the speed may be empty: the run keeps the delay of the run before.
            const bool keepsDelay = field == QLatin1String("LabeledEdit4") && *t.text == '\0';
            QTest::addRow("%s, %s '%s'", use.run, use.label, t.text)
                << (qstrcmp(use.run, "plot") == 0) << field << QString::fromLatin1(t.text)
                << (keepsDelay ? KeepsDelay : t.value);
        }
    }
}

QString conversionError(const QString& text) {
    return QStringLiteral("Kelvane|'%1' is not a valid integer value.").arg(text);
}

bool isCount(const QString& field) {
    return field == QLatin1String("Edit1") || field == QLatin1String("LabeledEdit5") ||
           field == QLatin1String("LabeledEdit6");
}

// The answer to the box of the error display: what it showed, as "caption|text".
ModalAnswerer::Answer recordBox(QString& shown) {
    return [&shown](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w))
            shown = box->windowTitle() + QLatin1Char('|') + box->text();
        ModalAnswerer::reject()(w);
    };
}

}  // namespace

class BadInputTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup() {
        windows_.reset();
        dir_.reset();
    }

    void fieldTextAtStart_data() { addFieldRows(false); }
    void fieldTextAtStart();
    void gainTextDuringRun_data() { addFieldRows(true); }
    void gainTextDuringRun();
    void plotAtSpeedZero();
    void edgeCellsRefusedBeforeShowing_data();
    void edgeCellsRefusedBeforeShowing();
    void dataPathThatIsNoDataFile_data();
    void dataPathThatIsNoDataFile();

  private:
    MainWindow& mainWindow() { return windows_->mainWindow(); }
    QLineEdit* findField(const QString& name) { return mainWindow().findChild<QLineEdit*>(name); }
    // Starts the run and returns when it has ended, with what its error box showed (empty if
    // none came up). A run that would not end is stopped after a minute, and rescued_ set.
    QString run(bool xy);

    std::optional<TestWindows> windows_;
    std::optional<QTemporaryDir> dir_;
    bool rescued_ = false;
};

void BadInputTest::init() {
    windows_.emplace();
    dir_.emplace();
    rescued_ = false;
    // Small and fast: 20 particles, no delay, gains 1. No centre lines, so that every
    // coloured pixel inside the frame is a point.
    windows_->setDlaFields(QStringLiteral("20"), QStringLiteral("1000"));
    mainWindow().noCentreLinesBox->setChecked(true);
    // One point, (1, 1), and the end of the text right after it: one pass.
    mainWindow().dataPathEdit->setText(writeFile(dir_->filePath(QStringLiteral("one.txt")), "1 1"));
}

QString BadInputTest::run(bool xy) {
    QString shown;
    ModalAnswerer answer;
    answer.then(recordBox(shown));
    QTimer rescue;
    rescue.setSingleShot(true);
    connect(&rescue, &QTimer::timeout, this, [this] {
        rescued_ = true;
        mainWindow().stopRequested = true;
    });
    rescue.start(60000);
    (xy ? mainWindow().plotButton : mainWindow().growButton)->click();
    return shown;
}

void BadInputTest::fieldTextAtStart() {
    QFETCH(bool, xy);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, value);
    findField(field)->setText(text);
    QElapsedTimer clock;
    clock.start();
    const QString shown = run(xy);
    const qint64 elapsed = clock.elapsed();
    QVERIFY(!rescued_);
    QVERIFY(windows_->runCommandsEnabled());
    const QList<QPoint> points = windows_->pointPixels();

    if (value == 0) {
        QCOMPARE(shown, conversionError(text));
        // The counts are read before anything is shown; the speed after the frame is drawn, a
        // gain at the first point.
        QCOMPARE(windows_->plotWindow().isVisible(), !isCount(field));
        if (!isCount(field)) {
            QCOMPARE(windows_->plotWindow().image->canvas().Pixel(10, 10), kelvane::clBlack);
            QVERIFY(points.isEmpty());
        }
        return;
    }

    QCOMPARE(shown, QString());
    QVERIFY(!points.isEmpty());
    if (value == KeepsDelay) {
        // No run came before: the delay is 0, and the field says so.
        QCOMPARE(findField(field)->text(), QStringLiteral("1000"));
        return;
    }
    // Rewritten only when the delay comes out below 1 ms, which none of these values gives.
    QCOMPARE(findField(field)->text(), text);
    if (field == QLatin1String("LabeledEdit4")) {
        // 1000 div speed ms before the one point of the plot; 100 div speed before each of the
        // 20 particles.
        const qint64 least = xy ? 1000 / value : 20 * (100 / value);
        QVERIFY2(elapsed >= least, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    } else if (isGain(field)) {
        const bool xGain = field == QLatin1String("LabeledEdit2");
        if (xy) {
            // The point (1, 1), the other gain 1; data y grows upwards.
            const QPoint at =
                xGain ? QPoint(OriginX + value, OriginY - 1) : QPoint(OriginX + 1, OriginY - value);
            QCOMPARE(points, QList<QPoint>{at});
        } else {
            // Lattice neighbours lie `value` pixels apart along that axis.
            for (const QPoint& p : points) {
                const int offset = xGain ? p.x() - OriginX : p.y() - OriginY;
                QVERIFY2(offset % value == 0, qPrintable(QStringLiteral("offset %1").arg(offset)));
            }
        }
    } else if (field == QLatin1String("Edit1")) {
        // A particle may stick on a cell that is taken already, so a few may coincide.
        QVERIFY2(points.size() <= value && points.size() >= value / 2,
                 qPrintable(QStringLiteral("%1 pixels").arg(points.size())));
    } else if (field == QLatin1String("LabeledEdit5")) {
        // Walkers never enter the lattice's outer ring: at most value - 1 cells from the seed.
        for (const QPoint& p : points)
            QVERIFY(std::abs(p.x() - OriginX) < value && std::abs(p.y() - OriginY) < value);
    }
}

void BadInputTest::gainTextDuringRun() {
    QFETCH(bool, xy);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, value);
    MainWindow& form = mainWindow();
    const bool xGain = field == QLatin1String("LabeledEdit2");
    // The plot: (1, 1) and (-1, -1) in turn, a millisecond each, for a second. The
    // demonstration: particles without end, a millisecond each.
    QByteArray data;
    for (int i = 0; i < 500; ++i) data += "1 1\n-1 -1\n";
    form.dataPathEdit->setText(writeFile(dir_->filePath(QStringLiteral("many.txt")), data));
    form.particleCountEdit->setText(QStringLiteral("1000000"));
    form.speedEdit->setText(QString::fromLatin1(xy ? "1000" : "100"));

    // At gains 1 every point lies within 40 pixels of the origin: cheap to watch for.
    auto pointsNearOrigin = [this] {
        const kelvane::Raster& raster = windows_->plotWindow().image->canvas();
        int count = 0;
        for (int y = OriginY - 40; y <= OriginY + 40; ++y)
            for (int x = OriginX - 40; x <= OriginX + 40; ++x)
                count += raster.Pixel(x, y) != kelvane::clWhite;
        return count;
    };
    QList<QPoint> atChange;
    bool changed = false;
    const kelvane::DrawingRecorder& drawing = windows_->plotWindow().image->runRecording();
    std::size_t drawnAtChange = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (changed) {
            // A text that converts: the run draws a few points with it, then is stopped.
            if (drawing.PointCount() >= drawnAtChange + 5) {
                watch.stop();
                form.dlaStopButton->click();
            }
            return;
        }
        if (!windows_->plotWindow().image->hasCanvas() || pointsNearOrigin() < 2) return;
        atChange = windows_->pointPixels();
        drawnAtChange = drawing.PointCount();
        findField(field)->setText(text);
        changed = true;
        if (value == 0) watch.stop();
    });
    watch.start(2);
    const QString shown = run(xy);
    QVERIFY(changed);
    QVERIFY(!rescued_);
    QVERIFY(windows_->runCommandsEnabled());
    const QList<QPoint> points = windows_->pointPixels();

    if (value == 0) {
        QCOMPARE(shown, conversionError(text));
        // The run ends at the next point: everything drawn before stays, nothing is added.
        QCOMPARE(points, atChange);
        return;
    }

    QCOMPARE(shown, QString());
    QCOMPARE(form.stopRequested, true);
    QList<QPoint> added;
    for (const QPoint& p : points)
        if (!atChange.contains(p)) added.append(p);
    QVERIFY(!added.isEmpty());
    for (const QPoint& p : atChange) QVERIFY(points.contains(p));
    if (xy) {
        // From the change on, (1, 1) and (-1, -1) spread out by the new gain on its axis.
        const QList<QPoint> expected =
            xGain ? QList<QPoint>{{OriginX + value, OriginY - 1}, {OriginX - value, OriginY + 1}}
                  : QList<QPoint>{{OriginX + 1, OriginY - value}, {OriginX - 1, OriginY + value}};
        for (const QPoint& p : added) QVERIFY(expected.contains(p));
    } else {
        for (const QPoint& p : added) {
            const int offset = xGain ? p.x() - OriginX : p.y() - OriginY;
            QVERIFY2(offset % value == 0, qPrintable(QStringLiteral("offset %1").arg(offset)));
        }
    }
}

void BadInputTest::plotAtSpeedZero() {
    // The demonstration at speed 0 is among the run tests' errors.
    mainWindow().speedEdit->setText(QStringLiteral("0"));
    QCOMPARE(run(true), QStringLiteral("Kelvane|Division by zero."));
    QVERIFY(!rescued_);
    // The delay is derived after the frame is drawn and before the file is read.
    QVERIFY(windows_->plotWindow().isVisible());
    QCOMPARE(windows_->plotWindow().image->canvas().Pixel(10, 10), kelvane::clBlack);
    QVERIFY(windows_->pointPixels().isEmpty());
    QCOMPARE(mainWindow().speedEdit->text(), QStringLiteral("0"));
    QVERIFY(windows_->runCommandsEnabled());
}

void BadInputTest::edgeCellsRefusedBeforeShowing_data() {
    QTest::addColumn<QString>("edgeCells");
    QTest::addColumn<QString>("shown");
    // With 1 no walker could ever stick, with 0 the neighbour test would leave the lattice; a
    // minus sign cannot be typed, but it can be pasted.
    for (const char* tooSmall : {"1", "0", "-1"})
        QTest::newRow(tooSmall) << tooSmall
                                << QStringLiteral("Kelvane|边分割必须至少为 2, '%1' 太小.")
                                       .arg(QLatin1String(tooSmall));
    // 640 GB of lattice; the largest value would need more than 64 bits to count its bytes.
    QTest::newRow("200000") << "200000"
                            << "Kelvane|Out of memory.";
    QTest::newRow("2147483647") << "2147483647"
                                << "Kelvane|Out of memory.";
}

void BadInputTest::edgeCellsRefusedBeforeShowing() {
    QFETCH(QString, edgeCells);
    QFETCH(QString, shown);
    mainWindow().edgeCellsEdit->setText(edgeCells);
    QCOMPARE(run(false), shown);
    QVERIFY(!rescued_);
    QVERIFY(!windows_->plotWindow().isVisible());
    QVERIFY(!windows_->plotWindow().image->hasCanvas());
    QVERIFY(windows_->runCommandsEnabled());
}

void BadInputTest::dataPathThatIsNoDataFile_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("dialogOffered");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("points");
    // The open dialog is offered, and cancelled; nothing is shown.
    QTest::newRow("missing") << "missing.txt" << true << QString() << 0;
    // A FIFO is a live source: the run waits for a writer, or for more from a silent one, until
    // Stop ends it with what it drew.
    QTest::newRow("FIFO without a writer") << "fifo" << false << QString() << 0;
    QTest::newRow("FIFO whose writer stays silent") << "fifo+writer" << false << QString() << 1;
    // NUL bytes are shown as escapes; the message brings its own full stop.
    QTest::newRow("/dev/zero") << "/dev/zero" << false
                               << QStringLiteral(
                                      "Kelvane|数据文件 /dev/zero 第 1 行的 '%1' 不是数字.")
                                      .arg(QStringLiteral("\\x00").repeated(40))
                               << 0;
    // Random bytes soon meet a character that starts no number; the numbers before it may draw
    // a few points. Once in a few hundred runs a Ctrl-Z comes first and ends the text quietly.
    QTest::newRow("/dev/urandom") << "/dev/urandom" << false
                                  << QStringLiteral("Kelvane|数据文件 /dev/urandom 第 ") << -1;
}

void BadInputTest::dataPathThatIsNoDataFile() {
    QFETCH(QString, path);
    QFETCH(bool, dialogOffered);
    QFETCH(QString, shown);
    QFETCH(int, points);
    int writer = -1;
    if (path.startsWith(QLatin1String("fifo"))) {
        const QString fifo = dir_->filePath(QStringLiteral("fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        if (path.endsWith(QLatin1String("+writer"))) {
            // Open for reading and writing, so that the FIFO has a writer that never closes.
            writer = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
            QVERIFY(writer >= 0);
            QCOMPARE(::write(writer, "1 1\n", 4), ssize_t{4});
        }
        path = fifo;
    } else if (!path.startsWith(QLatin1Char('/'))) {
        path = dir_->filePath(path);
    }
    mainWindow().dataPathEdit->setText(path);
    // A run that waits for a FIFO's writer is stopped once it waits: when the picture shows the
    // writer's point, or else the frame, and one pass of the event loop more (a timer fires once
    // a pass). How soon it ends is counted in the times it lets events through after the Stop,
    // which a loaded machine does not change.
    int pumps = 0;
    int pumpsAtStop = -1;
    const QMetaObject::Connection countPumps =
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this,
                [&pumps] { ++pumps; });
    const auto stopCounting = qScopeGuard([&countPumps] { disconnect(countPumps); });
    std::unique_ptr<QTimer> watch;
    if (path.endsWith(QLatin1String("fifo")))
        watch = actOnePassAfter(
            [&] {
                if (!windows_->plotWindow().image->hasCanvas()) return false;
                return points > 0 ? !windows_->pointPixels().isEmpty()
                                  : windows_->plotWindow().image->canvas().Pixel(11, 10) ==
                                        kelvane::clBlack;
            },
            [&] {
                pumpsAtStop = pumps;
                mainWindow().xyStopButton->click();
            },
            5);

    bool offered = false;
    QString boxShown;
    ModalAnswerer answer;
    answer.then([&](QWidget* w) {
        offered = qobject_cast<QFileDialog*>(w) != nullptr;
        recordBox(boxShown)(w);
    });
    mainWindow().plotButton->click();
    const int pumpsAtReturn = pumps;
    if (writer >= 0) ::close(writer);

    QCOMPARE(offered, dialogOffered);
    if (path.endsWith(QLatin1String("fifo"))) {
        QVERIFY2(pumpsAtStop >= 0, "the run ended before the Stop");
        // The wait looks at the stop flag after every pump: the Stop ends it before the next
        // one. A wait that looked only now and then would pump every 20 ms slice meanwhile.
        QCOMPARE(pumpsAtReturn - pumpsAtStop, 0);
    }
    QVERIFY(windows_->runCommandsEnabled());
    QCOMPARE(windows_->plotWindow().isVisible(), !dialogOffered);
    if (dialogOffered) {
        QCOMPARE(mainWindow().dataPathEdit->text(), QString());
        return;
    }
    if (points >= 0) {
        QCOMPARE(boxShown, shown);
        QCOMPARE(windows_->pointPixels().size(), points);
    } else {
        QVERIFY2(boxShown.isEmpty() || boxShown.startsWith(shown), qPrintable(boxShown));
    }
}

QTEST_MAIN(BadInputTest)
#include "BadInputTest.moc"
