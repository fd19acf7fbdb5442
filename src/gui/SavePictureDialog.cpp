#include "SavePictureDialog.h"

#include <QFileInfo>
#include <QMessageBox>

namespace kelvane::gui {

QString SavePictureDialog::jpegFilter() { return tr("JPEG Image File (*.jpg)"); }
QString SavePictureDialog::bmpFilter() { return tr("Bitmaps (*.bmp)"); }
QString SavePictureDialog::pngFilter() { return tr("PNG Image File (*.png)"); }
QString SavePictureDialog::gifFilter() { return tr("GIF Animation (*.gif)"); }

SavePictureDialog::SavePictureDialog(QWidget* parent) : QFileDialog(parent) {
    // The platform's own dialog would ignore the create prompt and cannot be driven by tests.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilters({jpegFilter(), bmpFilter(), pngFilter(), gifFilter()});
    selectNameFilter(jpegFilter());
    setDefaultSuffix(QStringLiteral("jpg"));
}

SavePictureDialog::FileType SavePictureDialog::typeOf(const QString& filter) {
    if (filter == bmpFilter()) return FileType::Bmp;
    if (filter == pngFilter()) return FileType::Png;
    if (filter == gifFilter()) return FileType::GifAnimation;
    return FileType::Jpeg;
}

PictureFormat SavePictureDialog::pictureFormatOf(FileType type) {
    switch (type) {
        case FileType::Bmp:
            return PictureFormat::Bmp;
        case FileType::Png:
            return PictureFormat::Png;
        case FileType::Jpeg:
        case FileType::GifAnimation:
            break;
    }
    return PictureFormat::Jpeg;
}

QString SavePictureDialog::suffixOf(FileType type) {
    switch (type) {
        case FileType::Bmp:
            return QStringLiteral("bmp");
        case FileType::Png:
            return QStringLiteral("png");
        case FileType::GifAnimation:
            return QStringLiteral("gif");
        case FileType::Jpeg:
            break;
    }
    return QStringLiteral("jpg");
}

void SavePictureDialog::accept() {
    // Asks before creating a file that does not exist yet; a No keeps the dialog open. An
    // existing file is left to the dialog's own question about replacing it.
    const QString name = selectedFiles().value(0);
    const QFileInfo info(name);
    if (!name.isEmpty() && !info.exists()) {
        const auto answer = QMessageBox::question(
            this, windowTitle(), tr("%1 does not exist.\nCreate the file?").arg(name),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) return;
    }
    QFileDialog::accept();
}

}  // namespace kelvane::gui
