#include "TForm1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include "AppSettings.h"
#include "ErrorDisplay.h"
#include "LabeledEdit.h"
#include "SavePictureDialog.h"
#include "TAboutBox.h"
#include "TForm2.h"

namespace kelvane::gui {

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName("Form1");
    setWindowTitle(QString::fromUtf8(ApplicationTitle));
    // Above every other window; minimise but no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    CreateControls();
    // The tab control and the panel side by side make the client area; it is not resizable.
    setFixedSize(Panel1->geometry().right() + 1, PageControl1->height());
    move(299, 139);
    ConnectHandlers();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::AttachWindows(TForm2* plotWindow, TAboutBox* aboutBox) {
    Form2 = plotWindow;
    AboutBox = aboutBox;
}

void TForm1::FormCreate() { StopRequested = 0; }

void TForm1::ConnectHandlers() {
    OnTriggered(SpeedButton1, &TForm1::SpeedButton1Click);
    OnTriggered(N1, &TForm1::SpeedButton1Click);
    OnTriggered(SpeedButton3, &TForm1::SpeedButton3Click);
    OnTriggered(N2, &TForm1::SpeedButton3Click);
    OnTriggered(SpeedButton4, &TForm1::SpeedButton4Click);
    OnTriggered(D1, &TForm1::SpeedButton4Click);
    for (QAction* item : {N3, S1}) OnTriggered(item, &TForm1::SpeedButton2Click);
    OnTriggered(SpeedButton2, &TForm1::SpeedButton2Click);
    for (QToolButton* button : {SpeedButton8, SpeedButton10})
        OnTriggered(button, &TForm1::SpeedButton8Click);
    for (QAction* item : {N6, N8}) OnTriggered(item, &TForm1::SpeedButton8Click);
    for (QToolButton* button : {SpeedButton7, SpeedButton9})
        OnTriggered(button, &TForm1::SpeedButton7Click);
    for (QAction* item : {N7, N9}) OnTriggered(item, &TForm1::SpeedButton7Click);
    OnTriggered(SpeedButton5, &TForm1::SpeedButton5Click);
    OnTriggered(N4, &TForm1::SpeedButton5Click);
    OnTriggered(SpeedButton6, &TForm1::SpeedButton6Click);
    OnTriggered(N5, &TForm1::SpeedButton6Click);
}

void TForm1::OnTriggered(QToolButton* button, void (TForm1::*handler)()) {
    connect(button, &QToolButton::clicked, this,
            [this, handler] { Guarded(this, [&] { (this->*handler)(); }); });
}

void TForm1::OnTriggered(QAction* action, void (TForm1::*handler)()) {
    connect(action, &QAction::triggered, this,
            [this, handler] { Guarded(this, [&] { (this->*handler)(); }); });
}

void TForm1::ShowPopupMenu(QWidget* source, const QPoint& position) {
    // popup(), not exec(): a menu opened during a run must not hold the run up.
    PopupMenu1->popup(source->mapToGlobal(position));
}

void TForm1::SetRunControlsEnabled(bool enabled) {
    for (QToolButton* button : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        button->setEnabled(enabled);
    // N6 stays usable: it stops a run like every other Stop command.
    for (QAction* item : {N1, N2, N3, D1, S1}) item->setEnabled(enabled);
}

QString TForm1::RunOpenDialog() {
    if (!openDialogName_.isEmpty()) OpenDialog1->selectFile(openDialogName_);
    // After Cancel the dialog gives back the name of its last confirmed use.
    if (OpenDialog1->exec() == QDialog::Accepted)
        openDialogName_ = OpenDialog1->selectedFiles().value(0);
    return openDialogName_;
}

void TForm1::SpeedButton1Click() {
    const QString name = RunOpenDialog();
    LabeledEdit1->setText(name);
    LabeledEdit1->setToolTip(name);
}

void TForm1::SpeedButton8Click() { StopRequested = 1; }

void TForm1::SpeedButton7Click() {
    StopRequested = 1;
    Form2->Close();
}

void TForm1::SpeedButton5Click() {
    if (AboutBox->isVisible()) {
        AboutBox->close();
    } else {
        AboutBox->ShowBox();
    }
}

void TForm1::SpeedButton6Click() {
    StopRequested = 1;
    close();
}

void TForm1::LabeledEdit1MouseMove() { LabeledEdit1->setToolTip(LabeledEdit1->text()); }

void TForm1::FormCloseQuery() {
    if (Form2) Form2->Close();
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormCloseQuery();
    event->accept();
    // The plot window or the About box may still be visible, which would keep Qt's event loop
    // going. A running loop ends at its next pacing step, and the event loop when it returns.
    QCoreApplication::exit(0);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LabeledEdit1 && event->type() == QEvent::MouseMove) LabeledEdit1MouseMove();
    return QWidget::eventFilter(watched, event);
}

}  // namespace kelvane::gui
