#pragma once

#include <QFileDialog>

#include "SafeFileWriter.h"

namespace kelvane::gui {

// The save dialog of the picture export: three picture types, JPEG first, and the animation of
// the run; it asks before replacing a file and before creating one that does not exist yet. The
// chosen type, the last name and the default extension stay with the object from one save to
// the next.
class SavePictureDialog : public QFileDialog {
    Q_OBJECT

  public:
    explicit SavePictureDialog(QWidget* parent);

    // The file types as the dialog lists them, in the windows' language.
    static QString jpegFilter();
    static QString bmpFilter();
    static QString pngFilter();
    static QString gifFilter();

    // What a file type saves.
    enum class FileType { Jpeg, Bmp, Png, GifAnimation };

    // Runs the dialog on the name it returned last. Returns the chosen name, empty on Cancel.
    QString askFileName();
    // The file type chosen in the dialog; the name's extension plays no part.
    FileType selectedType() const;
    // The file name extension of the type, without the dot.
    static QString suffixOf(FileType type);
    // The picture format a still picture type is saved in.
    static PictureFormat pictureFormatOf(FileType type);

  public slots:
    void accept() override;

  private:
    QString lastName_;
};

}  // namespace kelvane::gui
