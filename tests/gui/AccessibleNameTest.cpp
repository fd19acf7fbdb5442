// What a screen reader says for every control, menu item and the plot image, in the windows'
// language, read as assistive technology reads it.
#include <QAccessible>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <optional>

#include "AboutBox.h"
#include "MainWindow.h"
#include "PlotImage.h"
#include "PlotWindow.h"
#include "TestWindows.h"

using namespace kelvane::gui;
using namespace kelvane::gui::testing;

namespace {

// An object without an interface gives an empty name, so the caller's comparison fails instead of
// the test crashing. The interface belongs to Qt's accessibility cache and must not be deleted
// here.
QString accessibleName(QObject* object) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

// A menu item is a child of its menu's interface, in the menu's order.
QString accessibleName(QMenu* menu, QAction* item) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(menu);
    // Gives -1 for an item of another menu, which the next check turns into an empty name.
    // Separators are actions too and count in the index.
    const int index = static_cast<int>(menu->actions().indexOf(item));
    if (!face || index < 0) return {};
    QAccessibleInterface* child = face->child(index);
    return child ? child->text(QAccessible::Name) : QString();
}

// One object and its expected name in both languages, as UTF-8 text.
struct Names {
    const char* objectName;
    const char* chinese;
    const char* english;
};

// Makes two rows of each entry, tagged by language and object: "N1" becomes "zh N1" and "en N1".
// It also adds the columns, so a data function calls it once, with all its entries in one list.
void addRows(std::initializer_list<Names> names) {
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("name");
    for (const Names& n : names) {
        QTest::addRow("zh %s", n.objectName)
            << Language::Chinese << n.objectName << QString::fromUtf8(n.chinese);
        QTest::addRow("en %s", n.objectName)
            << Language::English << n.objectName << QString::fromUtf8(n.english);
    }
}

}  // namespace

class AccessibleNameTest : public QObject {
    Q_OBJECT

  private slots:
    // There is no matching init(): the language is known only once a test function has fetched its
    // row, so each function builds the windows itself.
    void cleanup() { windows_.reset(); }

    void controls_data();
    void controls();
    void menuItems_data();
    void menuItems();
    void aboutBox_data();
    void aboutBox();
    void plotImage_data();
    void plotImage();

  private:
    std::optional<TestWindows> windows_;
};

// Label1 and Edit1 are expected to share a name, since the label is what tells the user the
// purpose of the edit beside it.
void AccessibleNameTest::controls_data() {
    // An edit is named by its label, without the label's leading space.
    addRows({
        {"TabSheet1", "XY数据描点", "XY Plot"},
        {"LabeledEdit1", "数据文件", "Data file"},
        {"SpeedButton1", "打开", "Open"},
        {"RadioGroup1", "原点位置", "Origin"},
        {"RadioGroup1Item0", "中心", "Mid"},
        {"RadioGroup1Item1", "左下", "Low"},
        {"SpeedButton3", "绘图", "Plot"},
        {"SpeedButton10", "停止", "Stop"},
        {"SpeedButton9", "关闭", "Hide"},
        {"TabSheet2", "DLA演示", "DLA Demo"},
        {"Label1", "点数", "Pts"},
        {"Edit1", "点数", "Pts"},
        {"LabeledEdit5", "边分割", "Edge"},
        {"LabeledEdit6", "步长", "Steps"},
        {"SpeedButton4", "演示", "Demo"},
        {"SpeedButton8", "停止", "Stop"},
        {"SpeedButton7", "关闭", "Hide"},
        {"GroupBox2", "公共", "Common"},
        {"CheckBox1", "无中线", "Plain"},
        {"SpeedButton2", "图像输出", "Save"},
        {"LabeledEdit4", "速度", "Speed"},
        {"LabeledEdit2", "X增益", "X gain"},
        {"LabeledEdit3", "Y增益", "Y gain"},
        {"SpeedButton5", "说明", "Help"},
        {"SpeedButton6", "退出", "Exit"},
    });
}

void AccessibleNameTest::controls() {
    QFETCH(Language, language);
    QFETCH(QString, objectName);
    QFETCH(QString, name);
    // The language is given when the windows are built, so every row starts with new ones rather
    // than switching the language of old ones.
    windows_.emplace(language);
    QWidget* control = windows_->mainWindow().findChild<QWidget*>(objectName);
    // A misspelt or renamed object stops the row here, before its missing name could be mistaken
    // for a wrong one.
    QVERIFY(control);
    QCOMPARE(accessibleName(control), name);
}

// Only the ampersand goes: the Chinese names keep the access key's letter in its brackets, as in
// "打开(O)", while the English ones have no such suffix.
void AccessibleNameTest::menuItems_data() {
    // Qt names an item by its caption without the access key's ampersand.
    addRows({
        {"XY1", "XY数据描点", "XY Plot"},
        {"N1", "打开(O)", "Open"},
        {"N2", "绘图(P)", "Plot"},
        {"N6", "停止", "Stop"},
        {"N7", "关闭绘图窗口", "Hide Plot Window"},
        {"N3", "输出(S)", "Save"},
        {"DLA1", "DLA演示", "DLA Demo"},
        {"D1", "演示(D)", "Demo"},
        {"N8", "停止", "Stop"},
        {"N9", "关闭绘图窗口", "Hide Plot Window"},
        {"S1", "输出(S)", "Save"},
        {"N4", "说明(H)", "Help"},
        {"N5", "关闭(C)", "Close"},
    });
}

void AccessibleNameTest::menuItems() {
    QFETCH(Language, language);
    QFETCH(QString, objectName);
    QFETCH(QString, name);
    windows_.emplace(language);
    MainWindow& form = windows_->mainWindow();
    QAction* item = nullptr;
    QMenu* menu = nullptr;
    // The item and the menu holding it are recorded together, because accessibleName() finds an
    // item by its position in that very menu.
    for (QMenu* candidate : {form.popupMenu, form.xyMenu, form.dlaMenu}) {
        for (QAction* action : candidate->actions()) {
            // An entry that opens a submenu is known by the object name of the submenu, not of the
            // action that stands for it in the parent menu.
            const QObject* named = action->menu() ? static_cast<QObject*>(action->menu()) : action;
            if (named->objectName() == objectName) item = action, menu = candidate;
        }
    }
    // Checking the item is enough: the menu is set in the same statement, so neither is null
    // without the other.
    QVERIFY(item);
    QCOMPARE(accessibleName(menu, item), name);
}

// The two links are read as their addresses, which are the same in both languages; the mail link's
// name has no "mailto:".
void AccessibleNameTest::aboutBox_data() {
    addRows({
        {"Memo1", "说明", "Help"},
        {"Label1", "kelvane@example.com", "kelvane@example.com"},
        {"Label2", "https://example.org/kelvane/", "https://example.org/kelvane/"},
    });
}

void AccessibleNameTest::aboutBox() {
    QFETCH(Language, language);
    QFETCH(QString, objectName);
    QFETCH(QString, name);
    windows_.emplace(language);
    AboutBox& box = windows_->aboutBox();
    box.notesText();  // makes the contents
    QWidget* part = box.findChild<QWidget*>(objectName);
    QVERIFY(part);
    QCOMPARE(accessibleName(part), name);
}

// One row for each language holds the three names in the order the test meets them. The %1 stands
// for the data file's path, known only when the test has made its temporary directory.
void AccessibleNameTest::plotImage_data() {
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("empty");
    QTest::addColumn<QString>("dla");
    QTest::addColumn<QString>("xy");
    QTest::addRow("zh") << Language::Chinese << QStringLiteral("空白绘图")
                        << QStringLiteral("DLA团簇，20 个粒子，种子 12")
                        << QStringLiteral("XY数据描点：%1");
    QTest::addRow("en") << Language::English << QStringLiteral("Empty plot")
                        << QStringLiteral("DLA cluster, 20 particles, seed 12")
                        << QStringLiteral("XY plot of %1");
}

// The image says what it shows: nothing yet, then each run's picture.
void AccessibleNameTest::plotImage() {
    QFETCH(Language, language);
    QFETCH(QString, empty);
    QFETCH(QString, dla);
    QFETCH(QString, xy);
    windows_.emplace(language);
    MainWindow& form = windows_->mainWindow();
    PlotImage* image = windows_->plotWindow().image;
    // Read before any run, so this is the name the image starts with.
    QCOMPARE(accessibleName(image), empty);

    // The name quotes the seed, so the seed is fixed before the run starts; this 12 is the one in
    // the expected text.
    form.fixedDlaSeed = 12;
    // The count is entered with a plus sign but expected as plain 20: the name has to give the
    // number that was read, not the text that was typed.
    windows_->runSmallDla(QStringLiteral("+20"));
    QCOMPARE(accessibleName(image), dla);

    // Deletes the directory when the function ends, so the data file is there for as long as the
    // plot may read it.
    const QTemporaryDir dir;
    // The space in the file name checks that the path reaches the image's name whole.
    const QString path = writeFile(dir.filePath(QStringLiteral("two points.txt")), "1 1\n2 2\n");
    QVERIFY(!path.isEmpty());
    form.dataPathEdit->setText(path);
    // The name is compared as soon as click() returns, so a plot of two points has to be named by
    // then.
    form.plotButton->click();
    // The same image described the cluster a moment ago, so this also shows that a new run
    // replaces the old name. The full path is expected, not just the file's name.
    QCOMPARE(accessibleName(image), xy.arg(path));
}

QTEST_MAIN(AccessibleNameTest)
#include "AccessibleNameTest.moc"
