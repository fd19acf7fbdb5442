#include "AboutBox.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QUrl>
#include <algorithm>

#include "AppSettings.h"
#include "FormFonts.h"
#include "ui_AboutBox.h"

namespace kelvane::gui {

namespace {

// The links' texts are settings, so they are set here, and each label takes its text's width.
void setLinkText(QLabel* label, const QString& text, const QColor& colour) {
    label->setText(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->adjustSize();
    label->setFixedHeight(13);
}

bool isLeftClick(const QEvent* event) {
    return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
}

}  // namespace

AboutBox::AboutBox() : QWidget(nullptr) {
    // Tests and automation find the box and its parts by these names.
    setObjectName("AboutBox");
    // A dialog frame: fixed size, no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

AboutBox::~AboutBox() = default;

Ui::AboutBoxForm& AboutBox::contents() {
    if (ui_) return *ui_;
    ui_ = std::make_unique<Ui::AboutBoxForm>();
    // The window's font first, so that its controls are laid out once, in the font they show.
    setFont(withPixelSize(font(), 11));
    ui_->setupUi(this);
    ui_->notesText->setObjectName("Memo1");
    ui_->mailLink->setObjectName("Label1");
    ui_->webLink->setObjectName("Label2");
    ui_->notesText->setFont(songFont(13));
    ui_->notesText->setPlainText(notesLines().join(QLatin1Char('\n')));
    // Lines of this font stand 13 pixels apart, and the 21 lines the text wraps into fill the
    // box to within a few pixels: the document's margin must be narrow, or the last line would
    // need a scroll bar and a wheel step would hide the first.
    ui_->notesText->document()->setDocumentMargin(2);
    ui_->notesText->viewport()->installEventFilter(this);
    // A screen reader names the text by the box's caption; the links by their own.
    ui_->notesText->setAccessibleName(windowTitle());

    setLinkText(ui_->mailLink, mailAddress(), QColor(0x00, 0x80, 0x80));
    setLinkText(ui_->webLink, webAddress(), palette().color(QPalette::Link));
    ui_->mailLink->installEventFilter(this);
    ui_->webLink->installEventFilter(this);
    return *ui_;
}

QPlainTextEdit* AboutBox::notesText() { return contents().notesText; }

QLabel* AboutBox::mailLink() { return contents().mailLink; }

QLabel* AboutBox::webLink() { return contents().webLink; }

QStringList AboutBox::notesLines() {
    // The indents stay out of the translations: they place the lines, whatever the language.
    const QString acknowledgementIndent(3, QLatin1Char(' '));
    const QString signatureIndent(40, QLatin1Char(' '));
    return {
        tr("Notes:"),
        tr("Made for the computational physics course."),
        tr("A colour per hundred points; set the speed and XY scaling."),
        QString(),
        tr("1. Plots files strictly in two columns, x then y:"),
        QStringLiteral("x1   y1"),
        QStringLiteral("x2   y2"),
        QStringLiteral("………"),
        QString(),
        tr("2. DLA demonstration:"),
        acknowledgementIndent + tr("Its own random walk makes the points one by one; thanks to "
                                   "the course's notes on the DLA model."),
        QString(),
        tr("3. Floats become integers: X=0 or Y=0 may seem unreachable"),
        QString(),
        tr("4. Computational physics is fun; write your own programs!"),
        QString(),
        tr("5. The program still has defects; use it at your own risk."),
        QString(),
        signatureIndent + tr("The Kelvane team"),
        signatureIndent + tr("December 2026"),
    };
}

void AboutBox::showBox() {
    contents();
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

// Through the translations, so that a course can give each language its own page and address.
QString AboutBox::mailAddress() { return tr(ContactMailAddress); }

QString AboutBox::webAddress() { return tr(CourseWebPageUrl); }

void AboutBox::openMailLink() {
    const QString address = mailAddress();
    if (!QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + address))) showAddress(address);
}

void AboutBox::openWebPage() {
    const QString address = webAddress();
    if (!QDesktopServices::openUrl(QUrl(address))) showAddress(address);
}

void AboutBox::showAddress(const QString& address) {
    // No mail program or browser answered: the address, to be copied by hand. The box stays.
    QMessageBox box(QMessageBox::Information, QString::fromUtf8(ApplicationTitle), address,
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (!ui_) return QWidget::eventFilter(watched, event);
    if (watched == ui_->notesText->viewport()) {
        // A click on the text closes the box.
        if (release && isLeftClick(event)) close();
    } else if (watched == ui_->mailLink || watched == ui_->webLink) {
        // A press on a link must not reach the background, which would close the box.
        if (event->type() == QEvent::MouseButtonPress) return true;
        if (release && isLeftClick(event)) {
            if (watched == ui_->mailLink)
                openMailLink();
            else
                openWebPage();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Taken, so that the release that makes the click comes here as well.
void AboutBox::mousePressEvent(QMouseEvent* event) { event->accept(); }

void AboutBox::mouseReleaseEvent(QMouseEvent* event) {
    // A click on the bare background closes the box.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) close();
}

}  // namespace kelvane::gui
