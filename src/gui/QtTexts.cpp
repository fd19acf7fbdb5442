#include "QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kelvane::gui {

bool installChineseQtTexts() {
    // One for the whole program, kept until it ends.
    static QTranslator* const translator = new QTranslator(QCoreApplication::instance());
    static const bool loaded =
        translator->load(QStringLiteral("qtbase_zh_CN"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator);
    return loaded;
}

}  // namespace kelvane::gui
