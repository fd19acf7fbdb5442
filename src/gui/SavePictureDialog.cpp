#include "SavePictureDialog.h"

#include <QFileInfo>
#include <QMessageBox>

namespace kelvane::gui {

const QString SavePictureDialog::JpegFilter = QStringLiteral("JPEG Image File (*.jpg)");
const QString SavePictureDialog::BmpFilter = QStringLiteral("Bitmaps (*.bmp)");
const QString SavePictureDialog::PngFilter = QStringLiteral("PNG Image File (*.png)");
const QString SavePictureDialog::GifFilter = QStringLiteral("GIF Animation (*.gif)");

SavePictureDialog::SavePictureDialog(QWidget* parent) : QFileDialog(parent) {
    // The platform's own dialog would ignore the create prompt and cannot be driven by tests.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilters({JpegFilter, BmpFilter, PngFilter, GifFilter});
    selectNameFilter(JpegFilter);
    setDefaultSuffix(QStringLiteral("jpg"));
}

QString SavePictureDialog::askFileName() {
    if (!lastName_.isEmpty()) selectFile(lastName_);
    if (exec() != QDialog::Accepted) return {};
    lastName_ = selectedFiles().value(0);
    return lastName_;
}

SavePictureDialog::FileType SavePictureDialog::selectedType() const {
    const QString filter = selectedNameFilter();
    if (filter == BmpFilter) return FileType::Bmp;
    if (filter == PngFilter) return FileType::Png;
    if (filter == GifFilter) return FileType::GifAnimation;
    return FileType::Jpeg;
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
            this, windowTitle(), QStringLiteral("%1 不存在。\n要创建这个文件吗？").arg(name),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) return;
    }
    QFileDialog::accept();
}

}  // namespace kelvane::gui
