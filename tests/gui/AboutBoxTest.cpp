// The About box: its text, the notes command that shows and hides it, and what a click does.
#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <optional>

#include "AboutBox.h"
#include "MainWindow.h"
#include "ModalAnswerer.h"
#include "TestWindows.h"

using namespace kelvane::gui;
using namespace kelvane::gui::testing;

// Stands in for the desktop's mail program and browser.
class UrlRecorder : public QObject {
    Q_OBJECT

  public:
    // In order of arrival, and compared whole, so a URL opened twice would show as well as a wrong
    // one.
    QList<QUrl> opened;

  public slots:
    // Has to be a slot taking one QUrl: QDesktopServices finds it by the name "open" given to
    // setUrlHandler and calls it through the meta-object system.
    void open(const QUrl& url) { opened.append(url); }
};

// Qt Test runs init() before and cleanup() after each data row, so no row sees a box or a URL left
// by another.
class AboutBoxTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void text_data();
    void text();
    void notesCommandToggles_data();
    void notesCommandToggles();
    void clicks_data();
    void clicks();
    void textFitsWithoutScrolling();
    void linkNobodyOpensShowsItsAddress_data();
    void linkNobodyOpensShowsItsAddress();

  private:
    // Valid only between init() and cleanup(): outside them the optional is empty and must not be
    // dereferenced.
    AboutBox& aboutBox() { return windows_->aboutBox(); }

    std::optional<TestWindows> windows_;
    UrlRecorder urls_;
};

void AboutBoxTest::init() {
    windows_.emplace();
    // The recorder lives as long as the test object, unlike the windows, so its list has to be
    // emptied for each row.
    urls_.opened.clear();
    // URL handlers belong to the whole application, not to a window. With these in place a click
    // on a link ends in urls_ and starts no real program.
    for (const char* scheme : {"mailto", "https", "http"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &urls_, "open");
}

// Runs even when a check failed and left the test function early, so the handlers never outlast
// their row. Unsetting a scheme that linkNobodyOpensShowsItsAddress() has already unset does
// nothing.
void AboutBoxTest::cleanup() {
    for (const char* scheme : {"mailto", "https", "http"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    windows_.reset();
}

void AboutBoxTest::text_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    auto row = [](int line, const QString& text) {
        QTest::addRow("line %d", line) << line << text;
    };
    row(1, "说明：");
    row(2, "此程序为计算物理课设计。");
    row(3, "每一百个点用一种颜色显示，可以控制显示速度以及XY缩放。");
    row(4, "");
    row(5, "1、用于对严格按照下列格式的文件做图，也就是xy排为两列的");
    row(6, "x1   y1");
    row(7, "x2   y2");
    row(8, "………");
    row(9, "");
    row(10, "2、DLA演示：");
    row(12, "");
    row(13, "3、因为浮点数转整数，造成了表面上无法达到X=0或者Y=0的状态");
    row(14, "");
    row(15, "4、计算物理是这么好玩，希望大家多自己编程。");
    row(16, "");
    row(17, "5、程序还存在缺陷，一切后果，盖不负责。");
    row(18, "");
    // The acknowledgement and the two signature lines are the program's own wording.
    for (int own : {11, 19, 20}) row(own, QString());
}

void AboutBoxTest::text() {
    QFETCH(int, line);
    QFETCH(QString, text);
    // split() keeps empty parts, so blank lines count towards the 20 and a line break at the very
    // end would add a 21st.
    const QStringList lines = aboutBox().notesText()->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 20);
    // These three rows carry a null text that is never compared; the line only has to hold
    // something other than white space. The index is one less than the line number: row 11 reads
    // lines[10].
    if (line == 11 || line == 19 || line == 20)
        QVERIFY(!lines[line - 1].trimmed().isEmpty());
    else
        QCOMPARE(lines[line - 1], text);
}

void AboutBoxTest::notesCommandToggles_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("button") << "SpeedButton5";
    QTest::newRow("menu item") << "N4";
}

void AboutBoxTest::notesCommandToggles() {
    QFETCH(QString, command);
    MainWindow& form = windows_->mainWindow();
    // The same name is tried as a tool button first, then as an action: "N4" matches no button and
    // so triggers the menu item.
    auto notes = [&] {
        if (auto* button = form.findChild<QToolButton*>(command))
            button->click();
        else
            form.findChild<QAction*>(command)->trigger();
    };
    // Read before the box is first shown, to prove that hiding and showing again leaves the text
    // alone.
    const QString textBefore = aboutBox().notesText()->toPlainText();

    notes();
    QVERIFY(aboutBox().isVisible());
    QCOMPARE(aboutBox().windowTitle(), QStringLiteral("说明"));
    QCOMPARE(aboutBox().size(), QSize(401, 302));
    QVERIFY(centredOnScreen(aboutBox()));
    notes();
    QVERIFY(!aboutBox().isVisible());
    notes();
    QVERIFY(aboutBox().isVisible());
    QCOMPARE(aboutBox().notesText()->toPlainText(), textBefore);
    // The title bar's close box only hides it too.
    aboutBox().close();
    // After the title bar closed the box, the next command must show it. A toggle that kept its
    // own flag instead of following the box's visibility would hide it here and fail.
    QVERIFY(!aboutBox().isVisible());
    notes();
    QVERIFY(aboutBox().isVisible());
    aboutBox().close();
}

// The point is in the target widget's own coordinates, and an empty "opened" means that no URL may
// be opened. In a box 302 pixels high, y = 292 and y = 299 lie in the strip along the bottom edge.
void AboutBoxTest::clicks_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<QString>("opened");
    QTest::newRow("text") << "Memo1" << QPoint(60, 40) << false << QString();
    QTest::newRow("background between the links")
        << "AboutBox" << QPoint(230, 292) << false << QString();
    QTest::newRow("background below the text")
        << "AboutBox" << QPoint(4, 299) << false << QString();
    QTest::newRow("mail link") << "Label1" << QPoint(5, 5) << true << "mailto:kelvane@example.com";
    QTest::newRow("web link") << "Label2" << QPoint(5, 5) << true << "https://example.org/kelvane/";
}

void AboutBoxTest::clicks() {
    QFETCH(QString, target);
    QFETCH(QPoint, at);
    QFETCH(bool, staysOpen);
    QFETCH(QString, opened);
    aboutBox().showBox();
    // findChild() searches descendants only, so the box itself has to be picked by a special case.
    QWidget* widget =
        target == QLatin1String("AboutBox") ? &aboutBox() : aboutBox().findChild<QWidget*>(target);
    // A text edit is a scroll area whose viewport covers the text and receives the user's mouse
    // events, so the click goes there.
    if (widget == aboutBox().notesText()) widget = aboutBox().notesText()->viewport();
    QVERIFY(widget);
    if (widget == &aboutBox())
        QCOMPARE(aboutBox().childAt(at), nullptr);  // really the bare background

    // Nothing waits between the click and the checks: the box has to hide, or the URL has to be
    // opened, before mouseClick() returns.
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QCOMPARE(aboutBox().isVisible(), staysOpen);
    QCOMPARE(urls_.opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
    aboutBox().close();
}

void AboutBoxTest::textFitsWithoutScrolling() {
    aboutBox().showBox();
    // The scroll bars settle once the box is laid out on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&aboutBox(), 60000));
    // Handles what is still queued after the window was exposed, so that the scroll range read
    // next is the settled one.
    QCoreApplication::processEvents();
    // The range starts at 0, so a maximum of 0 leaves nothing to scroll to; a single hidden line
    // would raise it.
    QCOMPARE(aboutBox().notesText()->verticalScrollBar()->maximum(), 0);
    aboutBox().close();
}

// The scheme is the handler to remove, the address what the user must get to read: the mail
// address comes without "mailto:", the web address in full.
void AboutBoxTest::linkNobodyOpensShowsItsAddress_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("address");
    QTest::newRow("mail link") << "Label1"
                               << "mailto"
                               << "kelvane@example.com";
    QTest::newRow("web link") << "Label2"
                              << "https"
                              << "https://example.org/kelvane/";
}

void AboutBoxTest::linkNobodyOpensShowsItsAddress() {
    // No handler for the scheme, and the test platform has no desktop to open it either.
    QFETCH(QString, link);
    QFETCH(QString, scheme);
    QFETCH(QString, address);
    // Only the scheme under test loses its handler; the other two still lead to the recorder.
    QDesktopServices::unsetUrlHandler(scheme);
    aboutBox().showBox();
    QString shown;
    Qt::TextInteractionFlags flags;
    // The answer is queued before the click, because a modal message box opened by the click holds
    // mouseClick() until someone presses its button.
    ModalAnswerer answer;
    answer.then([&](QWidget* w) {
        // Should some other dialog appear, "shown" stays empty and the comparison after the click
        // fails.
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            shown = box->windowTitle() + QLatin1Char('|') + box->text();
            flags = box->textInteractionFlags();
        }
        ModalAnswerer::press(QMessageBox::Ok)(w);
    });
    QTest::mouseClick(aboutBox().findChild<QWidget*>(link), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(answer.allAnswered());
    QCOMPARE(shown, QStringLiteral("Kelvane|") + address);
    // The user can mark the address with the mouse and copy it, which matters when nothing else
    // will open it.
    QVERIFY(flags & Qt::TextSelectableByMouse);
    QVERIFY(aboutBox().isVisible());
    aboutBox().close();
}

// The moc output is included after this because classes with Q_OBJECT are defined in this source
// file rather than in a header.
QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"
