/*
 * Shows a fixed-size box with a read-only text and, in the strip below it, a mail link and a web
 * link. A left click on the text or the background closes the box, while one on a link opens its
 * address and leaves the box open. Clicks on the text and the links are caught by eventFilter, and
 * those on the background arrive in the box's own mouse handlers. Closing goes through close(),
 * and ShowBox brings the box back where it was last.
 */
#include "TAboutBox.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QUrl>
#include <algorithm>

#include "AppSettings.h"

namespace kelvane::gui {

namespace {

// Makes a label that only looks like a link. What a click does is decided in eventFilter, so the
// caller must install the filter on it.
QLabel* MakeLink(const char* name, const QString& text, const QColor& colour, QWidget* parent,
                 const QPoint& position) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Shown as plain text: the click is ours, not the label's own link handling.
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setCursor(Qt::PointingHandCursor);
    label->move(position);
    // The width follows the text; the height is then fixed, so that the label fits the strip under
    // the text field.
    label->adjustSize();
    label->setFixedHeight(13);
    return label;
}

// The cast needs a mouse event, so callers test the event's type first.
bool IsLeftClick(const QEvent* event) {
    return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
}

}  // namespace

TAboutBox::TAboutBox() : QWidget(nullptr) {
    setObjectName("AboutBox");
    // A dialog frame: fixed size, no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("说明"));
    setFixedSize(401, 302);
    QFont windowFont = font();
    // Set in pixels, like the geometry below, so that the text keeps its proportion to the fixed
    // layout.
    windowFont.setPixelSize(11);
    setFont(windowFont);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    // Leaves a strip of 302 - 281 = 21 pixels at the bottom for the two links.
    Memo1->setGeometry(0, 0, 401, 281);
    QFont memoFont(QStringLiteral("宋体"));
    memoFont.setPixelSize(13);
    Memo1->setFont(memoFont);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setPlainText(MemoLines().join(QLatin1Char('\n')));
    // The text field's mouse events go to its viewport, so a filter on Memo1 itself would not see
    // the clicks.
    Memo1->viewport()->installEventFilter(this);

    Label1 = MakeLink("Label1", QString::fromUtf8(ContactMailAddress), QColor(0x00, 0x80, 0x80),
                      this, QPoint(258, 286));
    Label2 = MakeLink("Label2", QString::fromUtf8(CourseWebPageUrl),
                      palette().color(QPalette::Link), this, QPoint(32, 288));
    Label1->installEventFilter(this);
    Label2->installEventFilter(this);
}

QStringList TAboutBox::MemoLines() {
    return {
        QStringLiteral("说明："),
        QStringLiteral("此程序为计算物理课设计。"),
        QStringLiteral("每一百个点用一种颜色显示，可以控制显示速度以及XY缩放。"),
        QString(),
        QStringLiteral("1、用于对严格按照下列格式的文件做图，也就是xy排为两列的"),
        QStringLiteral("x1   y1"),
        QStringLiteral("x2   y2"),
        QStringLiteral("………"),
        QString(),
        QStringLiteral("2、DLA演示："),
        QStringLiteral("   数据点由程序自带的随机行走模拟逐个生成，感谢课程的DLA模型讲义。"),
        QString(),
        QStringLiteral("3、因为浮点数转整数，造成了表面上无法达到X=0或者Y=0的状态"),
        QString(),
        QStringLiteral("4、计算物理是这么好玩，希望大家多自己编程。"),
        QString(),
        QStringLiteral("5、程序还存在缺陷，一切后果，盖不负责。"),
        QString(),
        QStringLiteral("                                        Kelvane 开发组"),
        QStringLiteral("                                        2026年12月"),
    };
}

void TAboutBox::ShowBox() {
    // Centred on the first showing only, so that a box the user has moved stays there. On a screen
    // 1920 wide the offset is (1920 - 401) / 2 = 759; the lower bound of 0 keeps the top left
    // corner visible on a screen smaller than the box.
    if (!placed_) {
        placed_ = true;
        const QRect screenArea = screen()->geometry();
        move(screenArea.x() + std::max(0, (screenArea.width() - width()) / 2),
             screenArea.y() + std::max(0, (screenArea.height() - height()) / 2));
    }
    show();
    raise();
    activateWindow();
}

void TAboutBox::Memo1Click() { close(); }

void TAboutBox::FormClick() { close(); }

void TAboutBox::Label1Click() {
    // Whether a mail program answered is not looked at; the box stays open either way.
    QDesktopServices::openUrl(
        QUrl(QStringLiteral("mailto:") + QString::fromUtf8(ContactMailAddress)));
}

void TAboutBox::Label2Click() {
    QDesktopServices::openUrl(QUrl(QString::fromUtf8(CourseWebPageUrl)));
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (watched == Memo1->viewport()) {
        // Acts on the release and does not consume it, so the text field still gets the event
        // after the box is closed.
        if (release && IsLeftClick(event)) Memo1Click();
    } else if (watched == Label1 || watched == Label2) {
        // A press on a link must not reach the background, which would close the box.
        if (event->type() == QEvent::MouseButtonPress) return true;
        if (release && IsLeftClick(event)) {
            if (watched == Label1)
                Label1Click();
            else
                Label2Click();
            // Consumed like the press: passed on, the release could reach mouseReleaseEvent of the
            // box and close it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Taken, so that the release that makes the click comes here as well.
void TAboutBox::mousePressEvent(QMouseEvent* event) { event->accept(); }

// After a press on the background the release comes here even if the pointer has left the box, so
// the position is tested: dragging outside before letting go cancels the click. With a width of
// 401, x = 400 still counts and x = 401 does not.
void TAboutBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        FormClick();
}

}  // namespace kelvane::gui
