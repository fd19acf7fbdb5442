#include "KelvaneApplication.h"

#include <QIcon>

#include "AppSettings.h"
#include "ErrorDisplay.h"

namespace kelvane::gui {

KelvaneApplication::KelvaneApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The display name is left to follow the application name: set explicitly, Qt would append
    // it to every other window's caption.
    setApplicationName(QString::fromUtf8(ApplicationTitle));
    setApplicationVersion(QStringLiteral(KELVANE_VERSION));
    setDesktopFileName(QStringLiteral("kelvane"));
    setWindowIcon(QIcon(QStringLiteral(":/kelvane/kelvane.png")));
}

bool KelvaneApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showCurrentException();
        return false;
    }
}

}  // namespace kelvane::gui
