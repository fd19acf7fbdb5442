#include "PlotWindow.h"

#include <QCloseEvent>
#include <QMenu>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "MainWindow.h"
#include "PlotImage.h"

namespace kelvane::gui {

// One image filling the window: too small a layout for a Designer form.
PlotWindow::PlotWindow(MainWindow& mainWindow) : QWidget(nullptr), mainWindow_(mainWindow) {
    setObjectName("Form2");
    // Minimise and the system menu only: no maximise box, and the size is the image's.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(tr("XY Scatter Plot"));

    image = new PlotImage(this);
    image->setObjectName("Image1");
    // A screen reader says what the image shows; each run names its picture.
    image->setAccessibleName(tr("Empty plot"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(image);
    // The window fits itself round the image and refuses other sizes.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    image->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(image, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        mainWindow_.popupMenu->popup(image->mapToGlobal(position));
    });
    // There is a plot window now, so there is something to save.
    mainWindow_.saveButton->setEnabled(true);
}

void PlotWindow::showPlot() {
    if (!placed_) {
        placed_ = true;
        adjustSize();
        const QRect screenArea =
            (mainWindow_.screen() ? mainWindow_.screen() : screen())->geometry();
        const QSize outer = frameGeometry().size();
        move(screenArea.x() + std::max(0, (screenArea.width() - outer.width()) / 2),
             screenArea.y() + std::max(0, (screenArea.height() - outer.height()) / 2));
    }
    show();
    raise();
}

void PlotWindow::closePlot() {
    handleClose();
    hide();
}

void PlotWindow::handleClose() {
    mainWindow_.saveButton->setEnabled(false);
    mainWindow_.stopRequested = true;
}

void PlotWindow::closeEvent(QCloseEvent* event) {
    handleClose();
    event->accept();  // hidden, not destroyed
}

}  // namespace kelvane::gui
