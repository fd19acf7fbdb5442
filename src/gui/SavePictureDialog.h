#pragma once

#include <QFileDialog>

#include "encode/SafeFileWriter.h"

namespace kelvane::gui {

// The save dialog of the picture export: three picture types, JPEG first, and the animation of
// the run; it asks before replacing a file and before creating one that does not exist yet. One
// is made for each save; a FileDialogMemory carries the chosen type, the last name and the
// default extension from one save to the next.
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

    // The file type a name filter of the dialog stands for.
    static FileType typeOf(const QString& nameFilter);
    // The file name extension of the type, without the dot.
    static QString suffixOf(FileType type);
    // The picture format a still picture type is saved in.
    static PictureFormat pictureFormatOf(FileType type);

  public slots:
    void accept() override;
};

}  // namespace kelvane::gui
