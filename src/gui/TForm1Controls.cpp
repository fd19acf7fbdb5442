// The main window's controls and pop-up menu, as the form was designed: every position is
// left, top, width x height in the client area of the control's parent.
#include <QCheckBox>
#include <QFileDialog>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "ClassLibraryRules.h"
#include "LabeledEdit.h"
#include "NumericKeyFilter.h"
#include "RadioGroup.h"
#include "SavePictureDialog.h"
#include "TForm1.h"

namespace kelvane::gui {

namespace {

// A speed button takes no keyboard focus and has no place in the tab order.
QToolButton* MakeSpeedButton(const char* name, const QString& caption, QWidget* parent,
                             const QRect& geometry) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(geometry);
    return button;
}

// The rectangle is passed on to Place as left, top, width and height. Callers work in the
// coordinates of the parent, as they do for the speed buttons.
LabeledEdit* MakeLabeledEdit(const char* name, const QString& label,
                             LabeledEdit::LabelPosition position, const QString& text,
                             QWidget* parent, const QRect& geometry) {
    auto* edit = new LabeledEdit(label, position, parent);
    edit->setObjectName(name);
    // The label is named after its field: LabeledEdit1 has the label LabeledEdit1Label.
    edit->EditLabel()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Label"));
    edit->setText(text);
    edit->Place(geometry.x(), geometry.y(), geometry.width(), geometry.height());
    return edit;
}

// The menu owns the action it creates. Nothing is connected here; ConnectHandlers does that
// through the member pointers, so it has to run after CreatePopupMenu.
QAction* AddItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

}  // namespace

// The order matters because the control pointers have no initial value. The key filters need the
// fields of the second page and the group box, the menu needs TabSheet1 and GroupBox2, and the
// fonts and the tab order need nearly every field. A control used in one of the later steps must
// be created before it.
void TForm1::CreateControls() {
    // One dialog serves the whole life of the window; RunOpenDialog selects the last confirmed
    // name in it before showing it again.
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName("OpenDialog1");
    // The platform's own dialog cannot be driven by tests and ignores most of these settings.
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setFileMode(QFileDialog::AnyFile);  // the file need not exist
    SavePictureDialog1 = new SavePictureDialog(this);
    SavePictureDialog1->setObjectName("SavePictureDialog1");

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->setGeometry(0, 0, 241, 105);
    CreateTabSheet1();
    CreateTabSheet2();
    PageControl1->setCurrentIndex(0);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The panel starts on the last pixel column of the tab control (0 + 241 - 1 = 240) and covers
    // it, being created later. Its right edge is 240 + 201 - 1 = 440, from which the constructor
    // gets a window width of 441; the height of 105 comes from the tab control, so both heights
    // must stay equal.
    Panel1->setGeometry(240, 0, 201, 105);
    CreateGroupBox2();

    // One filter object serves several fields: this one the speed and the two gains, the next one
    // the three counts of the DLA page.
    LabeledEdit4KeyPress = new NumericKeyFilter(SignedNumberKeyFilter, this);
    LabeledEdit4KeyPress->setObjectName("LabeledEdit4KeyPress");
    for (QWidget* field : {LabeledEdit4, LabeledEdit2, LabeledEdit3})
        LabeledEdit4KeyPress->Watch(field);
    LabeledEdit5KeyPress = new NumericKeyFilter(CountKeyFilter, this);
    LabeledEdit5KeyPress->setObjectName("LabeledEdit5KeyPress");
    // The list type is spelled out because Edit1 is a plain QLineEdit and the others are
    // LabeledEdits; a braced list of mixed pointer types cannot be deduced.
    for (QWidget* field : std::initializer_list<QWidget*>{Edit1, LabeledEdit5, LabeledEdit6})
        LabeledEdit5KeyPress->Watch(field);

    CreatePopupMenu();
    SetFonts();
    SetTabOrder();
}

void TForm1::CreateTabSheet1() {
    // Created without a parent, since addTab gives the page to the tab control, which then owns
    // it.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    PageControl1->addTab(TabSheet1, QStringLiteral("XY数据描点"));

    LabeledEdit1 = MakeLabeledEdit("LabeledEdit1", QStringLiteral("数据文件"),
                                   LabeledEdit::LabelPosition::Above, QString(), TabSheet1,
                                   QRect(6, 19, 107, 21));
    // Only the starting hint: SpeedButton1Click and LabeledEdit1MouseMove replace it with the
    // field's text.
    LabeledEdit1->setToolTip(QStringLiteral("原始数据路径"));
    // The path hint follows the pointer, not only a press.
    LabeledEdit1->setMouseTracking(true);
    // The form's eventFilter only looks at mouse moves here and passes every event on, so typing
    // in the field is not affected.
    LabeledEdit1->installEventFilter(this);
    SpeedButton1 =
        MakeSpeedButton("SpeedButton1", QStringLiteral("打开"), TabSheet1, QRect(126, 18, 34, 22));
    // The order of the captions fixes the indexes: 0 is the centre, 1 the lower left. The centre
    // is chosen at the start.
    RadioGroup1 = new RadioGroup(QStringLiteral("原点位置"),
                                 {QStringLiteral("中心"), QStringLiteral("左下")}, TabSheet1);
    RadioGroup1->setObjectName("RadioGroup1");
    RadioGroup1->setGeometry(169, 8, 57, 66);
    RadioGroup1->SetItemIndex(0);
    const QList<QRadioButton*> origins = RadioGroup1->Items();
    // The two buttons become RadioGroup1Item0 and RadioGroup1Item1.
    for (qsizetype i = 0; i < origins.size(); ++i)
        origins[i]->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
    SpeedButton3 =
        MakeSpeedButton("SpeedButton3", QStringLiteral("绘图"), TabSheet1, QRect(8, 48, 33, 22));
    // Stop and Close exist on both pages. ConnectHandlers gives this button the handler of
    // SpeedButton8, and SpeedButton9 that of SpeedButton7.
    SpeedButton10 =
        MakeSpeedButton("SpeedButton10", QStringLiteral("停止"), TabSheet1, QRect(71, 48, 33, 22));
    SpeedButton9 =
        MakeSpeedButton("SpeedButton9", QStringLiteral("关闭"), TabSheet1, QRect(128, 48, 33, 22));
}

void TForm1::CreateTabSheet2() {
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    PageControl1->addTab(TabSheet2, QStringLiteral("DLA演示"));

    // The count has a separate label instead of being a LabeledEdit, so the label is placed by
    // hand and SetFonts names Label1 directly.
    Label1 = new QLabel(QStringLiteral("点数"), TabSheet2);
    Label1->setObjectName("Label1");
    Label1->setGeometry(24, 1, 26, 13);
    Edit1 = new QLineEdit(QStringLiteral("2000"), TabSheet2);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(20, 20, 53, 21);
    LabeledEdit5 =
        MakeLabeledEdit("LabeledEdit5", QStringLiteral("边分割"), LabeledEdit::LabelPosition::Above,
                        QStringLiteral("200"), TabSheet2, QRect(96, 20, 49, 21));
    LabeledEdit6 =
        MakeLabeledEdit("LabeledEdit6", QStringLiteral("步长"), LabeledEdit::LabelPosition::Above,
                        QStringLiteral("10000"), TabSheet2, QRect(169, 20, 53, 21));
    SpeedButton4 =
        MakeSpeedButton("SpeedButton4", QStringLiteral("演示"), TabSheet2, QRect(24, 47, 41, 22));
    // Kept as the button's text but never shown: hints are off for this button.
    SpeedButton4->setStatusTip(QStringLiteral("DLA演示：点数1－40000之间，步数100000"));
    SpeedButton8 =
        MakeSpeedButton("SpeedButton8", QStringLiteral("停止"), TabSheet2, QRect(101, 47, 41, 22));
    SpeedButton7 =
        MakeSpeedButton("SpeedButton7", QStringLiteral("关闭"), TabSheet2, QRect(177, 48, 41, 20));
}

void TForm1::CreateGroupBox2() {
    GroupBox2 = new QGroupBox(QStringLiteral("公共"), Panel1);
    GroupBox2->setObjectName("GroupBox2");
    // Positions inside the group count from its own corner: SpeedButton6 at 151 stands at 240 + 1
    // + 151 = 392 in the window.
    GroupBox2->setGeometry(1, 0, 200, 105);

    CheckBox1 = new QCheckBox(QStringLiteral("无中线"), GroupBox2);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setGeometry(2, 30, 57, 17);
    SpeedButton2 = MakeSpeedButton("SpeedButton2", QStringLiteral("图像输出"), GroupBox2,
                                   QRect(8, 62, 49, 25));
    // The plot window enables it when it is made.
    SpeedButton2->setEnabled(false);
    // The check box ends at x 58 and the export button at 56, while the fields begin at 99, so the
    // labels have the 40 pixels between to fit in.
    const auto left = LabeledEdit::LabelPosition::Left;
    LabeledEdit4 = MakeLabeledEdit("LabeledEdit4", QStringLiteral("速度"), left,
                                   QStringLiteral("100"), GroupBox2, QRect(99, 23, 41, 22));
    LabeledEdit4->setToolTip(QStringLiteral("数字越大，产生的速度越快"));
    LabeledEdit2 = MakeLabeledEdit("LabeledEdit2", QStringLiteral(" X增益"), left,
                                   QStringLiteral("100"), GroupBox2, QRect(99, 47, 41, 22));
    LabeledEdit3 = MakeLabeledEdit("LabeledEdit3", QStringLiteral(" Y增益"), left,
                                   QStringLiteral("100"), GroupBox2, QRect(99, 71, 41, 22));
    SpeedButton5 =
        MakeSpeedButton("SpeedButton5", QStringLiteral("说明"), GroupBox2, QRect(151, 25, 41, 22));
    SpeedButton6 =
        MakeSpeedButton("SpeedButton6", QStringLiteral("退出"), GroupBox2, QRect(151, 69, 41, 22));
}

// Commands found in both submenus are separate actions, such as N3 and S1 for the export. Whatever
// enables or connects one has to treat its twin alike, as SetRunControlsEnabled and
// ConnectHandlers do.
void TForm1::CreatePopupMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    XY1 = PopupMenu1->addMenu(QStringLiteral("XY数据描点"));
    XY1->setObjectName("XY1");
    // The letter after & has to be unique only within its own menu, so both submenus can use S.
    N1 = AddItem(XY1, "N1", QStringLiteral("打开(&O)"));
    N2 = AddItem(XY1, "N2", QStringLiteral("绘图(&P)"));
    N6 = AddItem(XY1, "N6", QStringLiteral("停止"));
    N7 = AddItem(XY1, "N7", QStringLiteral("关闭绘图窗口"));
    N3 = AddItem(XY1, "N3", QStringLiteral("输出(&S)"));
    DLA1 = PopupMenu1->addMenu(QStringLiteral("DLA演示"));
    DLA1->setObjectName("DLA1");
    D1 = AddItem(DLA1, "D1", QStringLiteral("演示(&D)"));
    N8 = AddItem(DLA1, "N8", QStringLiteral("停止"));
    N9 = AddItem(DLA1, "N9", QStringLiteral("关闭绘图窗口"));
    S1 = AddItem(DLA1, "S1", QStringLiteral("输出(&S)"));
    N4 = AddItem(PopupMenu1, "N4", QStringLiteral("说明(&H)"));
    // Unlike N7 and N9, which close the plot window, this item runs SpeedButton6Click and ends the
    // program.
    N5 = AddItem(PopupMenu1, "N5", QStringLiteral("关闭(&C)"));

    // The cast gives both list entries one type. The signal's position is relative to the widget
    // that sent it, so each lambda keeps its own source for ShowPopupMenu to map to the screen.
    for (QWidget* source : {TabSheet1, static_cast<QWidget*>(GroupBox2)}) {
        source->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(source, &QWidget::customContextMenuRequested, this,
                [this, source](const QPoint& position) { ShowPopupMenu(source, position); });
    }
}

void TForm1::SetFonts() {
    // The form's fonts by name; WindowSet maps the two Chinese names to installed faces.
    QFont windowFont = font();
    // Sizes are in pixels like the rectangles above, so the text keeps its proportion to them;
    // point sizes would vary with the screen's DPI. Children without a font of their own inherit
    // this one.
    windowFont.setPixelSize(11);
    setFont(windowFont);
    QFont kai(QStringLiteral("楷体_GB2312"));
    kai.setPixelSize(11);
    // Of LabeledEdit1 only the label is listed, so the path itself stays in the window's font.
    for (QWidget* w : std::initializer_list<QWidget*>{
             SpeedButton1, SpeedButton2, SpeedButton4, SpeedButton5, SpeedButton6, LabeledEdit4,
             LabeledEdit2, LabeledEdit3, LabeledEdit1->EditLabel()})
        w->setFont(kai);
    QFont song(QStringLiteral("宋体"));
    song.setPixelSize(13);
    for (QWidget* w : {Label1, LabeledEdit5->EditLabel(), LabeledEdit6->EditLabel()})
        w->setFont(song);
}

void TForm1::SetTabOrder() {
    // Tab positions within each parent: the tab control before the panel; on the pages the
    // path before the origin, the count before the edge cells and steps; in the group the
    // speed, the two gains, then the check box.
    const QList<QWidget*> chain = {PageControl1, LabeledEdit1, RadioGroup1->Items().value(0),
                                   Edit1,        LabeledEdit5, LabeledEdit6,
                                   LabeledEdit4, LabeledEdit2, LabeledEdit3,
                                   CheckBox1};
    // The pairs must be linked from front to back, each call starting from the widget the last one
    // placed; Qt does not give the same chain for another order.
    for (qsizetype i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

}  // namespace kelvane::gui
