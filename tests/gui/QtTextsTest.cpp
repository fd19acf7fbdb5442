// Qt's own texts in the program's language: the buttons of the error box and of the save
// dialog are Chinese when Qt's Chinese translation is installed, whatever the system language,
// and English again in the English windows.
#include <QDialogButtonBox>
#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "ErrorDisplay.h"
#include "Language.h"
#include "MainWindow.h"
#include "ModalAnswerer.h"
#include "SavePictureDialog.h"
#include "TestWindows.h"

using namespace kelvane::gui;
using namespace kelvane::gui::testing;

class QtTextsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void errorBoxButton();
    void saveDialogButtons();
    void englishAfterChinese();
};

void QtTextsTest::initTestCase() {
    // The test runs in an English environment, as a lab machine may be set up.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString file =
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm");
    if (!QFile::exists(file)) {
        // The program works on in English then; nothing to check in Chinese.
        QVERIFY(!useQtTexts(Language::Chinese));
        QSKIP("Qt's Chinese translation is not installed");
    }
    QVERIFY(useQtTexts(Language::Chinese));
}

void QtTextsTest::errorBoxButton() {
    QString button;
    ModalAnswerer answer;
    answer.then([&button](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) button = box->buttons().value(0)->text();
        ModalAnswerer::reject()(w);
    });
    showErrorMessage(QStringLiteral("Stream write error"));
    QCOMPARE(button, QStringLiteral("确定"));
}

void QtTextsTest::saveDialogButtons() {
    TestWindows windows;
    QStringList buttons;
    ModalAnswerer answer;
    answer.then([&buttons](QWidget* w) {
        if (auto* box = w->findChild<QDialogButtonBox*>())
            for (QAbstractButton* b : box->buttons()) buttons << b->text();
        ModalAnswerer::reject()(w);
    });
    windows.mainWindow().askSaveName();
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("保存(&S)"), QStringLiteral("取消")}));
}

// The English windows leave Qt's texts as Qt has them, whatever was asked for before.
void QtTextsTest::englishAfterChinese() {
    QVERIFY(useQtTexts(Language::English));
    QString button;
    ModalAnswerer answer;
    answer.then([&button](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) button = box->buttons().value(0)->text();
        ModalAnswerer::reject()(w);
    });
    showErrorMessage(QStringLiteral("Stream write error"));
    QCOMPARE(button, QStringLiteral("OK"));
    QVERIFY(useQtTexts(Language::Chinese));
}

QTEST_MAIN(QtTextsTest)
#include "QtTextsTest.moc"
