// The application's error display: the box every error ends in, and the boundary that catches
// what escapes a handler.
#include <QMessageBox>
#include <QTest>
#include <functional>
#include <new>
#include <stdexcept>

#include "ErrorDisplay.h"
#include "Exception.h"
#include "ModalAnswerer.h"

using namespace kelvane::gui;
using namespace kelvane::gui::testing;

namespace {

// What a box showed, as "caption|text"; empty when none came up.
struct Shown {
    QString box;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*>::size_type buttons = 0;
    Qt::TextFormat format = Qt::AutoText;
    bool applicationModal = false;
};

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
        ModalAnswerer::reject()(w);
    });
    show();
    return shown;
}

}  // namespace

class ErrorDisplayTest : public QObject {
    Q_OBJECT

  private slots:
    void box_data();
    void box();
    void escapingErrors_data();
    void escapingErrors();
};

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
    QTest::newRow("ends in a Chinese character") << "太小"
                                                 << "太小.";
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
    QCOMPARE(result.format, Qt::PlainText);
    QVERIFY(result.applicationModal);
}

void ErrorDisplayTest::escapingErrors_data() {
    QTest::addColumn<std::function<void()>>("handler");
    QTest::addColumn<QString>("shown");
    using Handler = std::function<void()>;
    QTest::newRow("program error")
        << Handler([] { throw kelvane::Exception("'x' is not a valid integer value"); })
        << "Kelvane|'x' is not a valid integer value.";
    QTest::newRow("abort") << Handler([] { throw kelvane::EAbort(); }) << "";
    QTest::newRow("out of memory")
        << Handler([] { throw std::bad_alloc(); }) << "Kelvane|Out of memory.";
    QTest::newRow("library error")
        << Handler([] { throw std::runtime_error("bad thing"); }) << "Kelvane|bad thing.";
    QTest::newRow("not an exception") << Handler([] { throw 42; }) << "Kelvane|";
}

void ErrorDisplayTest::escapingErrors() {
    QFETCH(std::function<void()>, handler);
    QFETCH(QString, shown);
    const Shown result = showAndRead([&] { guarded(nullptr, handler); });
    QCOMPARE(result.box, shown);
}

QTEST_MAIN(ErrorDisplayTest)
#include "ErrorDisplayTest.moc"
