/*
 * Switches Qt's own texts between Chinese and English by installing or removing one shared
 * translator, which is loaded on first use.
 */
#include "QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kelvane::gui {

namespace {

QTranslator* chineseQtTexts() {
    // One for the whole program, kept until it ends; null when not installed.
    static QTranslator* const translator = [] {
        // The application object must exist before the first call, as it becomes the translator's
        // parent.
        auto* loaded = new QTranslator(QCoreApplication::instance());
        if (loaded->load(QStringLiteral("qtbase_zh_CN"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            return loaded;
        // A failed load is kept as null, so later calls do not try again.
        delete loaded;
        return static_cast<QTranslator*>(nullptr);
    }();
    return translator;
}

}  // namespace

bool installChineseQtTexts() { return useQtTexts(Language::Chinese); }

bool useQtTexts(Language language) {
    QTranslator* chinese = chineseQtTexts();
    if (language == Language::English) {
        if (chinese) QCoreApplication::removeTranslator(chinese);
        return true;
    }
    return chinese && QCoreApplication::installTranslator(chinese);
}

}  // namespace kelvane::gui
