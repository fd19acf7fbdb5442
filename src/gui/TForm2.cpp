/*
 * Wraps the plot image in a window of its size and ties that window to the main form's state.
 * Close and Qt's close event both go through FormClose, which disables the export button and
 * raises the stop flag. ShowPlot does not undo either; the button comes back through the main
 * form's SetRunControlsEnabled.
 */
#include "TForm2.h"

#include <QCloseEvent>
#include <QMenu>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "PlotImage.h"
#include "TForm1.h"

namespace kelvane::gui {

TForm2::TForm2(TForm1& form1) : QWidget(nullptr), form1_(form1) {
    setObjectName("Form2");
    // Minimise and the system menu only: no maximise box, and the size is the image's.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("XY散点图"));

    Image1 = new PlotImage(this);
    Image1->setObjectName("Image1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);
    // The window fits itself round the image and refuses other sizes.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Image1, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        form1_.PopupMenu1->popup(Image1->mapToGlobal(position));
    });
    FormCreate();
}

void TForm2::FormCreate() { form1_.SpeedButton2->setEnabled(true); }

void TForm2::ShowPlot() {
    if (!placed_) {
        placed_ = true;
        // The size has to be settled before it is measured, as the window has not been shown yet.
        adjustSize();
        const QRect screenArea = (form1_.screen() ? form1_.screen() : screen())->geometry();
        const QSize outer = frameGeometry().size();
        // A window larger than the screen starts at the screen's edge: 1024 - 1100 halves to -38,
        // which becomes 0.
        move(screenArea.x() + std::max(0, (screenArea.width() - outer.width()) / 2),
             screenArea.y() + std::max(0, (screenArea.height() - outer.height()) / 2));
    }
    show();
    raise();
}

void TForm2::Close() {
    FormClose();
    // Hiding sends no close event, so FormClose is not run a second time.
    hide();
}

void TForm2::FormClose() {
    form1_.SpeedButton2->setEnabled(false);
    form1_.StopRequested = 1;
}

void TForm2::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();  // hidden, not destroyed
}

}  // namespace kelvane::gui
