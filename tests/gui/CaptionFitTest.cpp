// Every caption fits its control at the form's fonts, in both languages. The windows keep the
// fixed geometry of their forms, so an English caption must be as short as its control needs.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <optional>

#include "AboutBox.h"
#include "LabeledEdit.h"
#include "MainWindow.h"
#include "TestWindows.h"

using namespace kelvane::gui;
using namespace kelvane::gui::testing;

namespace {

int advance(const QWidget* w, const QString& text) {
    return QFontMetrics(w->font()).horizontalAdvance(text);
}

// The room the style leaves for the caption inside the control, and the caption's width; a
// caption fits when it is no wider than its room.
struct Fit {
    int room = 0;
    int width = 0;
};

Fit toolButtonFit(const QToolButton* button) {
    // The label is drawn inside the frame; a pixel on each side keeps it off the frame.
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    return {button->width() - 2 * frame - 2, advance(button, button->text())};
}

Fit indicatorButtonFit(const QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const auto contents = qobject_cast<const QRadioButton*>(button) ? QStyle::SE_RadioButtonContents
                                                                    : QStyle::SE_CheckBoxContents;
    const QRect room = button->style()->subElementRect(contents, &option, button);
    return {room.width(), advance(button, button->text())};
}

Fit groupBoxFit(const QGroupBox* box) {
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // The title's place, cut to the box: the part of the box right of where the title starts.
    return {box->width() - std::max(label.left(), 0), label.width()};
}

Fit fitOf(const QWidget* control) {
    if (auto* button = qobject_cast<const QToolButton*>(control)) return toolButtonFit(button);
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return indicatorButtonFit(button);
    if (auto* box = qobject_cast<const QGroupBox*>(control)) return groupBoxFit(box);
    if (auto* label = qobject_cast<const QLabel*>(control))
        return {label->contentsRect().width(), advance(label, label->text())};
    return {};
}

void addLanguageRows(const char* what, const QStringList& names) {
    for (const auto& [language, tag] :
         {std::pair{Language::Chinese, "zh"}, std::pair{Language::English, "en"}})
        for (const QString& name : names)
            QTest::addRow("%s %s %s", tag, what, qPrintable(name)) << language << name;
}

}  // namespace

class CaptionFitTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { windows_.reset(); }

    void captionFitsItsControl_data();
    void captionFitsItsControl();
    void editLabelClearsOtherControls_data();
    void editLabelClearsOtherControls();
    void tabsFit_data();
    void tabsFit();
    void notesNeedNoScrolling_data();
    void notesNeedNoScrolling();

  private:
    MainWindow& shownMainWindow(Language language) {
        windows_.emplace(language);
        MainWindow& form = windows_->mainWindow();
        // Shown, so that layouts have placed their buttons and labels their captions.
        form.show();
        for (int page = 0; page < form.tabs->count(); ++page) {
            form.tabs->setCurrentIndex(page);
            QCoreApplication::processEvents();
        }
        return form;
    }

    std::optional<TestWindows> windows_;
};

void CaptionFitTest::captionFitsItsControl_data() {
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("name");
    addLanguageRows(
        "button", {"SpeedButton1", "SpeedButton3", "SpeedButton10", "SpeedButton9", "SpeedButton4",
                   "SpeedButton8", "SpeedButton7", "SpeedButton2", "SpeedButton5", "SpeedButton6"});
    addLanguageRows("choice", {"RadioGroup1Item0", "RadioGroup1Item1", "CheckBox1"});
    addLanguageRows("label", {"Label1"});
    addLanguageRows("group", {"RadioGroup1", "GroupBox2"});
}

void CaptionFitTest::captionFitsItsControl() {
    QFETCH(Language, language);
    QFETCH(QString, name);
    const QWidget* control = shownMainWindow(language).findChild<QWidget*>(name);
    QVERIFY(control);
    const Fit fit = fitOf(control);
    QVERIFY(fit.width > 0);
    QVERIFY2(fit.width <= fit.room,
             qPrintable(QStringLiteral("%1 pixels of caption in %2").arg(fit.width).arg(fit.room)));
}

void CaptionFitTest::editLabelClearsOtherControls_data() {
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("name");
    addLanguageRows("edit", {"LabeledEdit1", "LabeledEdit5", "LabeledEdit6", "LabeledEdit4",
                             "LabeledEdit2", "LabeledEdit3"});
}

// A labelled edit's label takes its caption's width, so a long caption does not clip: it runs
// into the controls beside it, or out of its page.
void CaptionFitTest::editLabelClearsOtherControls() {
    QFETCH(Language, language);
    QFETCH(QString, name);
    const auto* edit = shownMainWindow(language).findChild<LabeledEdit*>(name);
    QVERIFY(edit);
    const QLabel* label = edit->editLabel();
    QCOMPARE(label->width(), label->sizeHint().width());
    QVERIFY(label->parentWidget()->rect().contains(label->geometry()));
    for (const QWidget* other :
         label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other == label || other->isHidden()) continue;
        QVERIFY2(!label->geometry().intersects(other->geometry()),
                 qPrintable(QStringLiteral("runs into %1").arg(other->objectName())));
    }
}

void CaptionFitTest::tabsFit_data() {
    QTest::addColumn<Language>("language");
    QTest::addRow("zh") << Language::Chinese;
    QTest::addRow("en") << Language::English;
}

// Too long tab captions would be cut short or scrolled.
void CaptionFitTest::tabsFit() {
    QFETCH(Language, language);
    const QTabWidget* tabs = shownMainWindow(language).tabs;
    const QTabBar* bar = tabs->tabBar();
    const int padding = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int tab = 0; tab < bar->count(); ++tab) {
        const QRect place = bar->tabRect(tab).translated(bar->pos());
        QVERIFY(place.right() < tabs->width());
        QVERIFY(place.width() >= advance(bar, bar->tabText(tab)) + padding);
    }
    for (const QToolButton* scroll : bar->findChildren<QToolButton*>())
        QVERIFY(!scroll->isVisible());
}

void CaptionFitTest::notesNeedNoScrolling_data() { tabsFit_data(); }

// The notes fill their box: one wrapped line too many would need a scroll bar.
void CaptionFitTest::notesNeedNoScrolling() {
    QFETCH(Language, language);
    windows_.emplace(language);
    AboutBox& box = windows_->aboutBox();
    box.showBox();
    QVERIFY(QTest::qWaitForWindowExposed(&box, 60000));
    QCOMPARE(box.notesText()->verticalScrollBar()->maximum(), 0);
    for (const QLabel* link : {box.mailLink(), box.webLink()})
        QVERIFY(box.rect().contains(link->geometry()));
}

QTEST_MAIN(CaptionFitTest)
#include "CaptionFitTest.moc"
