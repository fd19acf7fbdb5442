#pragma once

#include <QByteArray>
#include <QString>

class QFileDialog;

namespace kelvane::gui {

// What a file dialog carries from one use to the next. The open and save dialogs are made for
// each use and deleted after it, since a Qt file dialog keeps a listing of every folder it has
// shown for as long as it lives (megabytes after a few dozen folders); this keeps what a dialog
// kept for the whole session would show: its folder (also after Cancel), its view, its file
// type, its default extension and the name last chosen in it.
class FileDialogMemory {
  public:
    // Runs the dialog on what was kept, keeps what it leaves and deletes it. Returns the chosen
    // name; empty on Cancel, or when the dialog went with its parent during the question.
    QString ask(QFileDialog* dialog);

    // The name chosen last, through every Cancel since.
    const QString& lastChosen() const { return lastChosen_; }
    // The file type (name filter) the dialog was left on.
    const QString& nameFilter() const { return nameFilter_; }
    void setDefaultSuffix(const QString& suffix) { defaultSuffix_ = suffix; }

  private:
    bool used_ = false;
    QByteArray viewState_;
    QString folder_;
    QString nameFilter_;
    QString defaultSuffix_;
    QString lastChosen_;
};

}  // namespace kelvane::gui
