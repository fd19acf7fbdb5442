// The main window's commands: what its buttons and menu items do. The runs themselves are the
// core's; the windows are their host.
#include <QFile>
#include <QFileDialog>
#include <QScopeGuard>

#include "AboutBox.h"
#include "AnimationSave.h"
#include "runs/DlaRun.h"
#include "MainWindow.h"
#include "PlotImage.h"
#include "PlotWindow.h"
#include "encode/SafeFileWriter.h"
#include "SavePictureDialog.h"
#include "WindowRunHost.h"
#include "runs/XYPlotRun.h"

namespace kelvane::gui {

namespace {

// A file name as the core takes it: UTF-8 on Windows, where the core opens files by their UTF-16
// names; elsewhere the file system's own bytes.
std::string corePath(const QString& name) {
#ifdef Q_OS_WIN
    return name.toStdString();
#else
    return QFile::encodeName(name).toStdString();
#endif
}

}  // namespace

void MainWindow::setRunControlsEnabled(bool enabled) {
    for (QToolButton* button : {openButton, saveButton, plotButton, growButton})
        button->setEnabled(enabled);
    // The Stop items stay usable: they stop a run like every other Stop command.
    for (QAction* item : {openAction, plotAction, xySaveAction, growAction, dlaSaveAction})
        item->setEnabled(enabled);
}

QString MainWindow::runOpenDialog() {
    auto* dialog = new QFileDialog(this);
    dialog->setObjectName("OpenDialog1");
    // The platform's own dialog cannot be driven by tests and ignores most settings here.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::AnyFile);  // the file need not exist
    openDialogMemory_.ask(dialog);
    // After Cancel the name of the last confirmed use.
    return openDialogMemory_.lastChosen();
}

QString MainWindow::askSaveName() {
    auto* dialog = new SavePictureDialog(this);
    dialog->setObjectName("SavePictureDialog1");
    return saveDialogMemory_.ask(dialog);
}

void MainWindow::chooseDataFile() {
    const QString name = runOpenDialog();
    dataPathEdit->setText(name);
    dataPathEdit->setToolTip(name);
}

void MainWindow::plotDataFile() {
    WindowRunHost host(*this, *plotWindow_);
    RunXYPlot(host, plotVariables_);
}

void MainWindow::growDlaCluster() {
    WindowRunHost host(*this, *plotWindow_);
    DlaRun(host, plotVariables_).Run();
}

void MainWindow::savePicture() {
    // Only the picture that is on screen can be saved: the menu items stay enabled after the
    // plot window was closed, the button does not.
    if (!plotWindow_->isVisible()) return;
    const QString name = askSaveName();
    if (name.isEmpty()) return;
    if (!plotWindow_->isVisible()) return;

    // The chosen file type decides the format, whatever the name ends in; its extension is the
    // dialog's default for the next save.
    using FileType = SavePictureDialog::FileType;
    const FileType type = SavePictureDialog::typeOf(saveDialogMemory_.nameFilter());
    saveDialogMemory_.setDefaultSuffix(SavePictureDialog::suffixOf(type));
    const std::string path = corePath(name);
    PlotImage& image = *plotWindow_->image;
    if (type == FileType::GifAnimation) {
        // The encoding thread reads the recording and the picture while the windows answer, and
        // the modal progress dialog shows only after a moment: a run or another save started
        // meanwhile would clear what it reads. So the run lock holds for the whole save. Stop,
        // Close and the plot window's close box stay usable: they touch neither.
        setRunControlsEnabled(false);
        const auto unlock = qScopeGuard([this] { setRunControlsEnabled(true); });
        // The run on screen as it was drawn, also when it was stopped half-way.
        saveAnimationShowingProgress(this, image.runRecording(), image.canvas(), path);
        return;
    }
    SavePicture(image.canvas(), path, SavePictureDialog::pictureFormatOf(type));
}

void MainWindow::stopRun() { stopRequested = true; }

void MainWindow::closePlotWindow() {
    stopRequested = true;
    plotWindow_->closePlot();
}

void MainWindow::toggleAboutBox() {
    if (aboutBox_->isVisible()) {
        aboutBox_->close();
    } else {
        aboutBox_->showBox();
    }
}

void MainWindow::exitProgram() {
    stopRequested = true;
    close();
}

void MainWindow::updatePathHint() { dataPathEdit->setToolTip(dataPathEdit->text()); }

}  // namespace kelvane::gui
