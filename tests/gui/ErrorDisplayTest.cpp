// The application's error display: the box every error ends in, and the boundary that catches
// what escapes a handler.
#include <QMessageBox>
#include <QTest>
#include <functional>
#include <new>
#include <stdexcept>

#include "ErrorDisplay.h"
#include "Exception.h"
#include "Language.h"
#include "ModalAnswerer.h"

using namespace kelvane::gui;
using namespace kelvane::gui::testing;

namespace {

// What a box showed, as "caption|text"; empty when none came up.
struct Shown {
    QString box;
    // The defaults from here on differ from what box() expects, so a box that never came up cannot
    // pass for a right one.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*>::size_type buttons = 0;
    Qt::TextFormat format = Qt::AutoText;
    bool applicationModal = false;
};

// The answer is queued before show() runs, because a modal box holds its caller until it is
// closed: its properties must be read while it is up.
Shown showAndRead(const std::function<void()>& show) {
    Shown shown;
    ModalAnswerer answer;
    answer.then([&shown](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            shown.box = box->windowTitle() + QLatin1Char('|') + box->text();
            shown.icon = box->icon();
            shown.buttons = box->buttons().size();
            shown.format = box->textFormat();
            shown.applicationModal = box->windowModality() == Qt::ApplicationModal;
        }
        // Runs for other kinds of widget too; their text stays unread, so a test that expects a
        // box text fails in its comparison.
        ModalAnswerer::reject()(w);
    });
    show();
    return shown;
}

}  // namespace

// box() calls the display directly, escapingErrors() reaches it through guarded(), and
// runMessagesInBothLanguages() compares the text alone, without opening a box.
class ErrorDisplayTest : public QObject {
    Q_OBJECT

  private slots:
    void box_data();
    void box();
    void escapingErrors_data();
    void escapingErrors();
    void runMessagesInBothLanguages_data();
    void runMessagesInBothLanguages();
};

// The rows expect a full stop after a final letter or digit and no change otherwise. The caption
// is left out here, as box() puts it in front: "JPEG error #32" must read "Kelvane|JPEG error
// #32." in the end.
void ErrorDisplayTest::box_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ends in a letter") << "Stream write error"
                                      << "Stream write error.";
    QTest::newRow("ends in a digit") << "JPEG error #32"
                                     << "JPEG error #32.";
    QTest::newRow("ends in a full stop") << "Done."
                                         << "Done.";
    QTest::newRow("ends in a bracket") << "bad (x)"
                                       << "bad (x)";
    // A Chinese character counts as a letter, and the stop added is the ASCII one.
    QTest::newRow("ends in a Chinese character") << "太小"
                                                 << "太小.";
    // The box must still come up, with its caption alone: "Kelvane|". Without a box the result
    // would be an empty string and the row would fail.
    QTest::newRow("empty") << ""
                           << "";
    // A file name is shown as typed, never as markup.
    QTest::newRow("markup") << "Cannot create file <b>x</b>"
                            << "Cannot create file <b>x</b>.";
}

void ErrorDisplayTest::box() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    const Shown result = showAndRead([&] { showErrorMessage(message); });
    QCOMPARE(result.box, QStringLiteral("Kelvane|") + shown);
    QCOMPARE(result.icon, QMessageBox::Critical);
    QCOMPARE(result.buttons, 1);
    // text() returns the same string however it is drawn, so only the format proves that "<b>"
    // reaches the user as typed.
    QCOMPARE(result.format, Qt::PlainText);
    QVERIFY(result.applicationModal);
}

void ErrorDisplayTest::escapingErrors_data() {
    QTest::addColumn<std::function<void()>>("handler");
    QTest::addColumn<QString>("shown");
    using Handler = std::function<void()>;
    // Handler() gives each lambda the column's type; a lambda's own type would not match it.
    QTest::newRow("program error")
        << Handler([] { throw kelvane::Exception("'x' is not a valid integer value"); })
        << "Kelvane|'x' is not a valid integer value.";
    // Empty without even the caption: an abort must bring up no box at all.
    QTest::newRow("abort") << Handler([] { throw kelvane::EAbort(); }) << "";
    // The wording of bad_alloc's what() is up to the standard library, so a fixed message is
    // expected here, unlike for other library errors.
    QTest::newRow("out of memory")
        << Handler([] { throw std::bad_alloc(); }) << "Kelvane|Out of memory.";
    QTest::newRow("library error")
        << Handler([] { throw std::runtime_error("bad thing"); }) << "Kelvane|bad thing.";
    // An int has no what() to show, so the box comes up with its caption and no text.
    QTest::newRow("not an exception") << Handler([] { throw 42; }) << "Kelvane|";
}

void ErrorDisplayTest::escapingErrors() {
    QFETCH(std::function<void()>, handler);
    QFETCH(QString, shown);
    // An exception that got past guarded() would leave through showAndRead() too and never reach
    // the comparison.
    const Shown result = showAndRead([&] { guarded(nullptr, handler); });
    QCOMPARE(result.box, shown);
}

void ErrorDisplayTest::runMessagesInBothLanguages_data() {
    using kelvane::Exception;
    using kelvane::MessageId;
    using Make = std::function<Exception()>;
    QTest::addColumn<Make>("error");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("english");
    // A path and a text that hold place markers of their own must come through as they are.
    QTest::newRow("bad number") << Make([] {
        // If path, line and text were put in for %1 to %3 by chained QString::arg() calls, the
        // path's own "%2" would take the line number and give "/tmp/a3b.txt".
        return Exception(MessageId::BadNumber, {"/tmp/a%2b.txt", "3", "x%1"});
    }) << QStringLiteral("数据文件 /tmp/a%2b.txt 第 3 行的 'x%1' 不是数字.")
                                << QStringLiteral(
                                       "Data file /tmp/a%2b.txt, line 3: 'x%1' is not a number.");
    QTest::newRow("bad number, Chinese path")
        << Make([] {
               return Exception(MessageId::BadNumber, {"/tmp/数据.txt", "12", "1e"});
           })
        << QStringLiteral("数据文件 /tmp/数据.txt 第 12 行的 '1e' 不是数字.")
        << QStringLiteral("Data file /tmp/数据.txt, line 12: '1e' is not a number.");
    QTest::newRow("edge too small")
        << Make([] { return Exception(MessageId::EdgeTooSmall, {"-1"}); })
        << QStringLiteral("边分割必须至少为 2, '-1' 太小.")
        << QStringLiteral("The edge must be at least 2; '-1' is too small.");
    // The class library's messages read the same in both.
    QTest::newRow("class library")
        << Make([] { return Exception("'1.5' is not a valid integer value"); })
        << QStringLiteral("'1.5' is not a valid integer value")
        << QStringLiteral("'1.5' is not a valid integer value");
}

// One exception object is read in both languages, so its text must be chosen when messageText() is
// called, not when it is thrown or built. The class library row has no final stop, since
// messageText() leaves that to the box.
void ErrorDisplayTest::runMessagesInBothLanguages() {
    QFETCH(std::function<kelvane::Exception()>, error);
    QFETCH(QString, chinese);
    QFETCH(QString, english);
    const kelvane::Exception e = error();
    // Set anew for each row, because the row before leaves English in effect.
    QVERIFY(useLanguage(Language::Chinese));
    QCOMPARE(messageText(e), chinese);
    // The Chinese is the core's own wording, which kelvane-render prints.
    QCOMPARE(messageText(e), QString::fromUtf8(e.what()));
    QVERIFY(useLanguage(Language::English));
    QCOMPARE(messageText(e), english);
}

QTEST_MAIN(ErrorDisplayTest)
#include "ErrorDisplayTest.moc"
