#include "Language.h"

#include <QCoreApplication>
#include <QTranslator>

namespace kelvane::gui {

bool useLanguage(Language language) {
    // One for the whole program; tests switch it on and off between their windows.
    static QTranslator* const chinese = [] {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (!translator->load(QStringLiteral(":/kelvane/translations/kelvane_zh_CN.qm"))) {
            delete translator;
            return static_cast<QTranslator*>(nullptr);
        }
        return translator;
    }();
    if (language == Language::English) {
        if (chinese) QCoreApplication::removeTranslator(chinese);
        return true;
    }
    return chinese && QCoreApplication::installTranslator(chinese);
}

}  // namespace kelvane::gui
