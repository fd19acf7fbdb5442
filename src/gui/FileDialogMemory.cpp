#include "FileDialogMemory.h"

#include <QFileDialog>
#include <QPointer>

namespace kelvane::gui {

QString FileDialogMemory::ask(QFileDialog* dialog) {
    if (used_) {
        dialog->restoreState(viewState_);
        // After the view: restoring it moves to the folder any dialog of the program was last
        // accepted in.
        dialog->setDirectory(folder_);
        if (!nameFilter_.isEmpty()) dialog->selectNameFilter(nameFilter_);
        dialog->setDefaultSuffix(defaultSuffix_);
    }
    if (!lastChosen_.isEmpty()) dialog->selectFile(lastChosen_);

    const QPointer<QFileDialog> alive(dialog);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!alive) return {};

    used_ = true;
    viewState_ = dialog->saveState();
    folder_ = dialog->directory().absolutePath();
    nameFilter_ = dialog->selectedNameFilter();
    defaultSuffix_ = dialog->defaultSuffix();
    QString chosen;
    if (accepted) lastChosen_ = chosen = dialog->selectedFiles().value(0);
    delete dialog;
    return chosen;
}

}  // namespace kelvane::gui
