#include "Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kelvane::gui {

namespace {

// A Chinese translation, loaded on first use and kept for the whole program: installed for
// Chinese, removed for English (tests switch between their windows). False when it cannot be
// loaded and Chinese is asked for.
class ChineseTranslation {
  public:
    explicit ChineseTranslation(const QString& file) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(file))
            translator_ = translator;
        else
            delete translator;
    }
    bool use(Language language) const {
        if (language == Language::English) {
            if (translator_) QCoreApplication::removeTranslator(translator_);
            return true;
        }
        return translator_ && QCoreApplication::installTranslator(translator_);
    }

  private:
    QTranslator* translator_ = nullptr;
};

}  // namespace

bool useLanguage(Language language) {
    static const ChineseTranslation windows(
        QStringLiteral(":/kelvane/translations/kelvane_zh_CN.qm"));
    return windows.use(language);
}

bool useQtTexts(Language language) {
    static const ChineseTranslation qt(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                                       QStringLiteral("/qtbase_zh_CN.qm"));
    return qt.use(language);
}

}  // namespace kelvane::gui
