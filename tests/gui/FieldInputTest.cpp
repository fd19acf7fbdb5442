// Typing into the main window's fields and picking the data file: the key filters, the tab
// order, the path hint and the Open command's rule for Cancel.
#include <QFileDialog>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <optional>

#include "LabeledEdit.h"
#include "MainWindow.h"
#include "ModalAnswerer.h"
#include "TestWindows.h"

using namespace kelvane::gui;
using namespace kelvane::gui::testing;

// Drives the main window's controls with synthetic keys, clicks and queued dialog answers, then
// compares the resulting text, focus or tooltip. The window under test lives in windows_, which
// init fills and cleanup empties around each test and each data row, so no typed text or
// remembered file name carries over. The keyFilters and enterIsSwallowed tests take their rows
// from the slots with the _data suffix and look fields up by object name. The focus and hint tests
// show the window first, because they depend on activation and mouse movement; the others work on
// it without showing it themselves.
class FieldInputTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { windows_.emplace(); }
    void cleanup() { windows_.reset(); }

    void keyFilters_data();
    void keyFilters();
    void enterIsSwallowed_data();
    void enterIsSwallowed();
    void tabOrder();
    void pathHintFollowsTheText();
    void openKeepsTheLastConfirmedName();

  private:
    // Valid only between init and cleanup, since it dereferences the optional without a check.
    MainWindow& mainWindow() { return windows_->mainWindow(); }
    // The search covers nested children too, and a name that matches nothing gives null, so
    // callers check the result before using it.
    QWidget* findControl(const QString& name) { return mainWindow().findChild<QWidget*>(name); }

    std::optional<TestWindows> windows_;
};

void FieldInputTest::keyFilters_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    // Qt Test matches column types exactly, which is why the rows cast the key enumerators to int.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");

    const int bs = Qt::Key_Backspace;
    // The speed and the gains take a sign and a full stop; the counts neither.
    QTest::newRow("speed letter") << "LabeledEdit4"
                                  << "1" << int(Qt::Key_A) << "a"
                                  << "1";
    // The sign is accepted after a digit, giving "1-": what is tested is which characters get in,
    // not whether the text reads as a number.
    QTest::newRow("speed minus") << "LabeledEdit4"
                                 << "1" << int(Qt::Key_Minus) << "-"
                                 << "1-";
    QTest::newRow("speed stop") << "LabeledEdit4"
                                << "1" << int(Qt::Key_Period) << "."
                                << "1.";
    QTest::newRow("x gain plus") << "LabeledEdit2"
                                 << "" << int(Qt::Key_Plus) << "+"
                                 << "+";
    QTest::newRow("y gain letter") << "LabeledEdit3"
                                   << "5" << int(Qt::Key_E) << "e"
                                   << "5";
    QTest::newRow("y gain digit") << "LabeledEdit3"
                                  << "5" << int(Qt::Key_0) << "0"
                                  << "50";
    QTest::newRow("count minus") << "Edit1"
                                 << "2" << int(Qt::Key_Minus) << "-"
                                 << "2";
    QTest::newRow("edges stop") << "LabeledEdit5"
                                << "2" << int(Qt::Key_Period) << "."
                                << "2";
    // This row expects the plus sign to be let in, so an empty LabeledEdit6 becomes "+".
    QTest::newRow("steps plus") << "LabeledEdit6"
                                << "" << int(Qt::Key_Plus) << "+"
                                << "+";
    QTest::newRow("count digit") << "Edit1"
                                 << "2" << int(Qt::Key_9) << "9"
                                 << "29";
    // Backspace carries a control character as its text, yet it must still edit: with the cursor
    // at the end, "12" becomes "1".
    QTest::newRow("speed backspace") << "LabeledEdit4"
                                     << "12" << bs << "\b"
                                     << "1";
    QTest::newRow("steps backspace") << "LabeledEdit6"
                                     << "12" << bs << "\b"
                                     << "1";
    QTest::newRow("speed space") << "LabeledEdit4"
                                 << "1" << int(Qt::Key_Space) << " "
                                 << "1";
    // A character outside ASCII was two bytes of 128 and above on the old platform: refused.
    QTest::newRow("speed chinese") << "LabeledEdit4"
                                   << "1" << int(Qt::Key_unknown) << "五"
                                   << "1";
    // Unicode classes this character as a digit, so a filter built on QChar::isDigit would let it
    // through; the row expects only the "1" to stay.
    QTest::newRow("count fullwidth digit") << "Edit1"
                                           << "1" << int(Qt::Key_unknown) << "１"
                                           << "1";
    // Ctrl+letters type control characters; paste by keyboard is one of them.
    QTest::newRow("speed ctrl-v") << "LabeledEdit4"
                                  << "1" << int(Qt::Key_V) << "\x16"
                                  << "1";
    // Keys that type nothing still edit.
    QTest::newRow("count delete") << "Edit1"
                                  << "12" << int(Qt::Key_Delete) << "\x7f"
                                  << "2";
}

void FieldInputTest::keyFilters() {
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    auto* edit = qobject_cast<QLineEdit*>(findControl(field));
    QVERIFY(edit);
    // Text composed by an input method arrives in its own event rather than as a key press, so it
    // would bypass a filter on keys.
    QVERIFY(!edit->testAttribute(Qt::WA_InputMethodEnabled));
    edit->setText(before);
    // Delete removes the character after the cursor and so starts at 0, turning "12" into "2"; the
    // other rows type at the end of the text.
    edit->setCursorPosition(key == Qt::Key_Delete ? 0 : int(before.size()));
    // The table has no column for modifiers, so the control character itself marks the paste row.
    // A new row for another Ctrl combination needs its own case here.
    const auto modifiers = typed == QLatin1String("\x16") ? Qt::ControlModifier : Qt::NoModifier;
    // Key code and text are passed separately, which lets the rows with Key_unknown deliver
    // characters that have no key of their own.
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(key), typed, modifiers);
    QCOMPARE(edit->text(), after);
}

void FieldInputTest::enterIsSwallowed_data() {
    QTest::addColumn<QString>("field");
    for (const char* name :
         {"LabeledEdit4", "LabeledEdit2", "LabeledEdit3", "Edit1", "LabeledEdit5", "LabeledEdit6"})
        QTest::newRow(name) << name;
}

void FieldInputTest::enterIsSwallowed() {
    QFETCH(QString, field);
    auto* edit = qobject_cast<QLineEdit*>(findControl(field));
    QVERIFY(edit);
    // QLineEdit emits returnPressed when it handles Return itself, so a count of zero shows that
    // the key was stopped before that.
    QSignalSpy entered(edit, &QLineEdit::returnPressed);
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
    QCOMPARE(entered.count(), 0);
}

void FieldInputTest::tabOrder() {
    MainWindow& form = mainWindow();
    form.show();
    form.activateWindow();
    // Until the window is active, QApplication::focusWidget() can be null, and the loops below use
    // its result without a check.
    QVERIFY(QTest::qWaitForWindowActive(&form, 60000));

    // The XY page first, then the group; the DLA page's fields when that page is shown.
    form.dataPathEdit->setFocus();
    // Holds the object name of the widget focused after each Tab, so the starting field is not in
    // the list.
    QStringList visited;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    // The radio button's name is read from the widget, so renaming it does not break the expected
    // order.
    const QString radio = form.centreOriginButton->objectName();
    QCOMPARE(visited,
             (QStringList{radio, "LabeledEdit4", "LabeledEdit2", "LabeledEdit3", "CheckBox1"}));

    // A field on a hidden tab page cannot take the keyboard focus, so the page is switched before
    // setFocus.
    form.tabs->setCurrentWidget(form.dlaPage);
    form.particleCountEdit->setFocus();
    visited.clear();
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    // From LabeledEdit6 the focus goes straight to LabeledEdit4, without the radio button that
    // came before it in the first walk.
    QCOMPARE(visited, (QStringList{"LabeledEdit5", "LabeledEdit6", "LabeledEdit4"}));
}

void FieldInputTest::pathHintFollowsTheText() {
    MainWindow& form = mainWindow();
    // Before any path is entered, the hint is a fixed text.
    QCOMPARE(form.dataPathEdit->toolTip(), QStringLiteral("原始数据路径"));
    QCOMPARE(form.speedEdit->toolTip(), QStringLiteral("数字越大，产生的速度越快"));
    form.show();
    form.dataPathEdit->setText(QStringLiteral("/data/run 1/points.txt"));
    QTest::mouseMove(form.dataPathEdit, QPoint(5, 5));
    // The comparison is retried while events are processed, so the hint may change some time after
    // the mouse move; the limit is 60 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(form.dataPathEdit->toolTip(),
                              QStringLiteral("/data/run 1/points.txt"), 60000);
}

void FieldInputTest::openKeepsTheLastConfirmedName() {
    MainWindow& form = mainWindow();
    // The directory and the file in it are deleted when the test returns.
    QTemporaryDir dir;
    const QString fileA = writeFile(dir.filePath(QStringLiteral("a.txt")), "1 2\n");
    ModalAnswerer answer;
    QString openedOn;

    // Never confirmed: Cancel empties the path and its hint.
    form.dataPathEdit->setText(QStringLiteral("typed.txt"));
    // Answers are queued before the click, because the click returns only once the dialog has been
    // dealt with.
    answer.then(ModalAnswerer::reject());
    form.openButton->click();
    QCOMPARE(form.dataPathEdit->text(), QString());
    QCOMPARE(form.dataPathEdit->toolTip(), QString());

    // Confirming sets both the path and its hint, here through the menu action instead of the
    // button. This name is what the last part falls back to.
    answer.then(ModalAnswerer::acceptFileName(fileA));
    form.openAction->trigger();
    QCOMPARE(form.dataPathEdit->text(), fileA);
    QCOMPARE(form.dataPathEdit->toolTip(), fileA);

    // A typed path gives way to the last confirmed name when the dialog is cancelled, and the
    // dialog opens on that name.
    form.dataPathEdit->setText(dir.filePath(QStringLiteral("b.txt")));
    // The selection is read before the dialog is rejected. value(0) yields an empty string for an
    // empty list, so a dialog with nothing selected fails the comparison below instead of
    // crashing.
    answer.then([&openedOn](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        openedOn = dialog->selectedFiles().value(0);
        dialog->reject();
    });
    form.openButton->click();
    // The expected name is a.txt although the field held b.txt when the button was clicked.
    QCOMPARE(openedOn, fileA);
    QCOMPARE(form.dataPathEdit->text(), fileA);
    QVERIFY(answer.allAnswered());
    QCOMPARE(answer.unexpected(), 0);
}

// Creates the QApplication that widgets need and runs the private slots in the order they are
// declared.
QTEST_MAIN(FieldInputTest)
#include "FieldInputTest.moc"
