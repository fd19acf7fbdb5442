// The main window as it is made: its controls, labels, fonts and pop-up menu.
#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <optional>

#include "AboutBox.h"
#include "LabeledEdit.h"
#include "MainWindow.h"
#include "PlotImage.h"
#include "PlotWindow.h"
#include "TestWindows.h"

using namespace kelvane::gui;
using namespace kelvane::gui::testing;

namespace {

// The nearest ancestor with a name of the form's own (the tab control's inner stack has none).
QString parentName(const QWidget* w) {
    // The walk starts above the widget itself and skips unnamed widgets and Qt's internal ones, so
    // a page such as TabSheet1 reports PageControl1 and not the stack that really holds it.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            return p->objectName();
    }
    // Reached only when no ancestor has a usable name. Every row of controls_data() names a
    // parent, so an empty result fails the comparison there.
    return {};
}

// What the old form showed as the control's caption: a labelled edit's label, a page's tab.
QString captionOf(const MainWindow& form, const QWidget* w) {
    // A labelled edit keeps its caption in a separate label widget, so it is read through
    // editLabel(); the field's own content is left to textOf().
    if (auto* edit = qobject_cast<const LabeledEdit*>(w)) return edit->editLabel()->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(w)) return group->title();
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    // A page has no caption of its own, so its text comes from its tab. indexOf() gives -1 for a
    // widget that is no page, and controls like Edit1 or Panel1 then end with an empty caption, as
    // their rows expect.
    const int page = form.tabs->indexOf(const_cast<QWidget*>(w));
    if (page >= 0) return form.tabs->tabText(page);
    return {};
}

// Covers plain and labelled edits alike. The rest give a null string, which compares equal to the
// empty text that is the default in the rows.
QString textOf(const QWidget* w) {
    if (auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text();
    return {};
}

}  // namespace

// Checks the freshly made main window against tables of expected values. Qt Test runs each
// function once per row of its _data() partner, with init() and cleanup() around every row, so one
// row's resizing or showing never reaches the next. In most tables the row's tag is also the
// object name that the test looks up or compares, so renaming such a row changes what is tested.
class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { windows_.emplace(); }
    // Qt Test calls this after a failed check as well, so the windows go even when a test returned
    // early.
    void cleanup() { windows_.reset(); }

    void startUp();
    void controls_data();
    void controls();
    void labelsBesideTheirFields_data();
    void labelsBesideTheirFields();
    void fonts_data();
    void fonts();
    void popupMenuItems_data();
    void popupMenuItems();
    void popupMenuOpensOn_data();
    void popupMenuOpensOn();
    void accessKeysInBothLanguages_data();
    void accessKeysInBothLanguages();

  private:
    // Valid only between init() and cleanup(), while the optional holds a value.
    MainWindow& mainWindow() { return windows_->mainWindow(); }
    // Searches all levels below the main window and returns null for an unknown name, so callers
    // verify the result before using it.
    QWidget* findControl(const QString& name) { return mainWindow().findChild<QWidget*>(name); }

    std::optional<TestWindows> windows_;
};

void MainWindowTest::startUp() {
    MainWindow& form = mainWindow();
    QCOMPARE(form.windowTitle(), QStringLiteral("Kelvane"));
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(form.pos(), QPoint(299, 139));
    // The client area is the tab control and the panel side by side, and it stays so.
    QCOMPARE(form.size(), QSize(441, 105));
    // Asks for a larger size on purpose: the window has to hold to its fixed size against
    // resize().
    form.resize(600, 300);
    QCOMPARE(form.size(), QSize(441, 105));
    QCOMPARE(form.stopRequested, false);
    // Only the main window shows; the export button is usable although nothing was drawn.
    QVERIFY(!windows_->plotWindow().isVisible());
    QVERIFY(!windows_->aboutBox().isVisible());
    QVERIFY(form.saveButton->isEnabled());
    QCOMPARE(form.tabs->currentWidget(), form.xyPage);
    // The button's state and the form's own answer are checked separately, so a default that
    // reached only one of them would show.
    QVERIFY(form.centreOriginButton->isChecked());
    QVERIFY(form.centreOrigin());
    QVERIFY(!form.noCentreLinesBox->isChecked());
}

void MainWindowTest::controls_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");

    // Geometry is relative to the parent widget. A row that passes {} for it has a null rectangle,
    // which controls() takes as "do not compare".
    auto row = [](const char* name, const char* kind, const char* parent, QRect geometry,
                  const QString& caption, const QString& text = {}) {
        QTest::newRow(name) << kind << parent << geometry << caption << text;
    };
    row("PageControl1", "QTabWidget", "Form1", {0, 0, 241, 105}, {});
    row("TabSheet1", "QWidget", "PageControl1", {}, "XY数据描点");
    row("LabeledEdit1", "kelvane::gui::LabeledEdit", "TabSheet1", {6, 19, 107, 21}, "数据文件");
    row("SpeedButton1", "QToolButton", "TabSheet1", {126, 18, 34, 22}, "打开");
    row("RadioGroup1", "QGroupBox", "TabSheet1", {169, 8, 57, 66}, "原点位置");
    row("SpeedButton3", "QToolButton", "TabSheet1", {8, 48, 33, 22}, "绘图");
    row("SpeedButton10", "QToolButton", "TabSheet1", {71, 48, 33, 22}, "停止");
    row("SpeedButton9", "QToolButton", "TabSheet1", {128, 48, 33, 22}, "关闭");
    row("TabSheet2", "QWidget", "PageControl1", {}, "DLA演示");
    row("Label1", "QLabel", "TabSheet2", {24, 1, 26, 13}, "点数");
    row("Edit1", "QLineEdit", "TabSheet2", {20, 20, 53, 21}, {}, "2000");
    row("LabeledEdit5", "kelvane::gui::LabeledEdit", "TabSheet2", {96, 20, 49, 21}, "边分割",
        "200");
    row("LabeledEdit6", "kelvane::gui::LabeledEdit", "TabSheet2", {169, 20, 53, 21}, "步长",
        "10000");
    row("SpeedButton4", "QToolButton", "TabSheet2", {24, 47, 41, 22}, "演示");
    row("SpeedButton8", "QToolButton", "TabSheet2", {101, 47, 41, 22}, "停止");
    row("SpeedButton7", "QToolButton", "TabSheet2", {177, 48, 41, 20}, "关闭");
    // The panel starts at 240 while the tab control covers 0 to 240, so they share one column; 240
    // + 201 gives the window's width of 441.
    row("Panel1", "QFrame", "Form1", {240, 0, 201, 105}, {});
    row("GroupBox2", "QGroupBox", "Panel1", {1, 0, 200, 105}, "公共");
    row("CheckBox1", "QCheckBox", "GroupBox2", {2, 30, 57, 17}, "无中线");
    row("SpeedButton2", "QToolButton", "GroupBox2", {8, 62, 49, 25}, "图像输出");
    row("LabeledEdit4", "kelvane::gui::LabeledEdit", "GroupBox2", {99, 23, 41, 22}, "速度", "100");
    // The space before the caption is part of the expected text, since the comparison is exact.
    row("LabeledEdit2", "kelvane::gui::LabeledEdit", "GroupBox2", {99, 47, 41, 22}, " X增益",
        "100");
    row("LabeledEdit3", "kelvane::gui::LabeledEdit", "GroupBox2", {99, 71, 41, 22}, " Y增益",
        "100");
    row("SpeedButton5", "QToolButton", "GroupBox2", {151, 25, 41, 22}, "说明");
    row("SpeedButton6", "QToolButton", "GroupBox2", {151, 69, 41, 22}, "退出");
}

void MainWindowTest::controls() {
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(QString, text);

    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QWidget* control = findControl(name);
    QVERIFY2(control, qPrintable(name));
    // The class name must match exactly, namespace included; a cast would also accept a derived
    // class.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
    QCOMPARE(parentName(control), parent);
    // Skips the two tab pages, whose rows give no geometry.
    if (!geometry.isNull()) QCOMPARE(control->geometry(), geometry);
    QCOMPARE(captionOf(mainWindow(), control), caption);
    QCOMPARE(textOf(control), text);
    // Speed buttons are never focused; everything else the user can type into or pick is.
    if (qobject_cast<QToolButton*>(control)) QCOMPARE(control->focusPolicy(), Qt::NoFocus);
}

void MainWindowTest::labelsBesideTheirFields_data() {
    QTest::addColumn<bool>("above");
    for (const char* name : {"LabeledEdit1", "LabeledEdit5", "LabeledEdit6"})
        QTest::newRow(name) << true;
    for (const char* name : {"LabeledEdit4", "LabeledEdit2", "LabeledEdit3"})
        QTest::newRow(name) << false;
}

void MainWindowTest::labelsBesideTheirFields() {
    QFETCH(bool, above);
    // Qt may put off layout work for hidden widgets, so the window is shown before any position is
    // read.
    mainWindow().show();
    auto* edit =
        qobject_cast<LabeledEdit*>(findControl(QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(edit);
    const QRect label = edit->editLabel()->geometry();
    // Both rectangles are relative to their parents, so the comparisons below mean something only
    // if label and field share one.
    QCOMPARE(edit->editLabel()->parentWidget(), edit->parentWidget());
    if (above) {
        QCOMPARE(label.left(), edit->x());
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. For LabeledEdit1 at
        // y 19 the label's bottom must be 18 - LabelSpacing.
        QCOMPARE(label.bottom() + 1 + LabeledEdit::LabelSpacing, edit->y());
    } else {
        QCOMPARE(label.right() + 1 + LabeledEdit::LabelSpacing, edit->x());
        // Sideways the distance is exact, but vertically the label need only stay within the
        // field: for LabeledEdit4, at y 23 and 22 high, within rows 23 to 44.
        QVERIFY(label.top() >= edit->y() && label.bottom() <= edit->geometry().bottom());
    }
}

void MainWindowTest::fonts_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    const QString kai = QStringLiteral("AR PL UKai CN");
    const QString ming = QStringLiteral("AR PL UMing CN");
    QTest::newRow("SpeedButton1") << kai << 11;
    QTest::newRow("SpeedButton6") << kai << 11;
    QTest::newRow("LabeledEdit4") << kai << 11;
    QTest::newRow("LabeledEdit1Label") << kai << 11;
    QTest::newRow("Label1") << ming << 13;
    QTest::newRow("LabeledEdit5Label") << ming << 13;
}

void MainWindowTest::fonts() {
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QWidget* control = findControl(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    // QFontInfo tells the font really in use, not the one asked for, so these rows need both
    // families installed; a substitute fails the test.
    const QFontInfo font(control->font());
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pixelSize(), pixelSize);
}

void MainWindowTest::popupMenuItems_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("caption");
    // Each row gives the menu that holds the item and its place in it, so the rows together
    // describe the tree: XY1 and DLA1 are submenus of PopupMenu1 and hold the commands of their
    // pages.
    QTest::newRow("XY1") << "PopupMenu1" << 0 << "XY数据描点";
    QTest::newRow("N1") << "XY1" << 0 << "打开(&O)";
    QTest::newRow("N2") << "XY1" << 1 << "绘图(&P)";
    QTest::newRow("N6") << "XY1" << 2 << "停止";
    QTest::newRow("N7") << "XY1" << 3 << "关闭绘图窗口";
    QTest::newRow("N3") << "XY1" << 4 << "输出(&S)";
    QTest::newRow("DLA1") << "PopupMenu1" << 1 << "DLA演示";
    QTest::newRow("D1") << "DLA1" << 0 << "演示(&D)";
    QTest::newRow("N8") << "DLA1" << 1 << "停止";
    QTest::newRow("N9") << "DLA1" << 2 << "关闭绘图窗口";
    QTest::newRow("S1") << "DLA1" << 3 << "输出(&S)";
    QTest::newRow("N4") << "PopupMenu1" << 2 << "说明(&H)";
    QTest::newRow("N5") << "PopupMenu1" << 3 << "关闭(&C)";
}

void MainWindowTest::popupMenuItems() {
    QFETCH(QString, menu);
    QFETCH(int, position);
    QFETCH(QString, caption);
    auto* owner = mainWindow().findChild<QMenu*>(menu);
    QVERIFY(owner);
    // actions() lists separators too, so the unbroken positions in the rows also rule out a
    // separator between these items.
    const QList<QAction*> items = owner->actions();
    QVERIFY(position < items.size());
    QAction* item = items[position];
    // A submenu is named by its menu, a command by its item.
    const QString name = item->menu() ? item->menu()->objectName() : item->objectName();
    QCOMPARE(name, QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(item->text(), caption);
    QVERIFY(item->isEnabled());
}

void MainWindowTest::popupMenuOpensOn_data() {
    QTest::addColumn<bool>("opens");
    QTest::newRow("TabSheet1") << true;
    QTest::newRow("GroupBox2") << true;
    QTest::newRow("Image1") << true;
    QTest::newRow("TabSheet2") << false;
}

void MainWindowTest::popupMenuOpensOn() {
    QFETCH(bool, opens);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    // Image1 belongs to the plot window, so it is fetched from there and not by name from the main
    // window.
    QWidget* source =
        name == QLatin1String("Image1") ? windows_->plotWindow().image : findControl(name);
    QVERIFY(source);
    source->window()->show();
    // A page that is not current is hidden, so the page under test is brought to the front first.
    mainWindow().tabs->setCurrentWidget(name == QLatin1String("TabSheet2") ? mainWindow().dlaPage
                                                                           : mainWindow().xyPage);
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(3, 3),
                            source->mapToGlobal(QPoint(3, 3)));
    // sendEvent() delivers at once, so the menu's state can be read on the next line. An event the
    // widget ignores passes on to its parents, so the TabSheet2 row also shows that no ancestor
    // opens the menu.
    QApplication::sendEvent(source, &click);
    QCOMPARE(mainWindow().popupMenu->isVisible(), opens);
    mainWindow().popupMenu->hide();
}

void MainWindowTest::accessKeysInBothLanguages_data() {
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("key");
    // An empty key means the item has none. N3 and S1 can share Alt+S because they sit in
    // different submenus.
    const std::pair<const char*, const char*> keys[] = {
        {"N1", "Alt+O"}, {"N2", "Alt+P"}, {"N3", "Alt+S"}, {"D1", "Alt+D"},
        {"S1", "Alt+S"}, {"N4", "Alt+H"}, {"N5", "Alt+C"}, {"N6", ""},
        {"N7", ""},      {"N8", ""},      {"N9", ""},
    };
    // Two languages by eleven items make 22 rows. Tags such as "zh N1" only label the rows here;
    // the object name travels in its own column.
    for (const auto& [language, tag] :
         {std::pair{Language::Chinese, "zh"}, std::pair{Language::English, "en"}})
        for (const auto& [item, key] : keys)
            QTest::addRow("%s %s", tag, item) << language << item << key;
}

// The menu's access keys are on the same commands whatever the language.
void MainWindowTest::accessKeysInBothLanguages() {
    QFETCH(Language, language);
    QFETCH(QString, item);
    QFETCH(QString, key);
    // A set of windows of its own, made in the row's language, beside the one from init().
    const TestWindows windows(language);
    const auto* action = windows.mainWindow().findChild<QAction*>(item);
    QVERIFY(action);
    // mnemonic() turns "打开(&O)" into Alt+O, and a text without an ampersand into an empty
    // sequence, which matches the empty key. toString() uses the portable form by default, so the
    // system language has no effect.
    QCOMPARE(QKeySequence::mnemonic(action->text()).toString(), key);
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
