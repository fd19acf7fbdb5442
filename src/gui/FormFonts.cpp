#include "FormFonts.h"

#ifdef Q_OS_WIN
#include <QFontDatabase>
#include <QStringList>
#endif

namespace kelvane::gui {

namespace {

#ifdef Q_OS_WIN
// Windows has the forms' own faces, under their Chinese names on Chinese systems and their
// English ones elsewhere: the first one present, else the first for Qt's own fallback.
QString firstInstalled(const QStringList& families) {
    for (const QString& family : families)
        if (QFontDatabase::hasFamily(family)) return family;
    return families.first();
}
#endif

QString kaiFamily() {
#ifdef Q_OS_WIN
    static const QString family =
        firstInstalled({QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi")});
    return family;
#else
    return QStringLiteral("AR PL UKai CN");
#endif
}

QString songFamily() {
#ifdef Q_OS_WIN
    static const QString family =
        firstInstalled({QStringLiteral("宋体"), QStringLiteral("SimSun")});
    return family;
#else
    return QStringLiteral("AR PL UMing CN");
#endif
}

}  // namespace

QFont withPixelSize(QFont font, int pixelSize) {
    font.setPixelSize(pixelSize);
    return font;
}

QFont kaiFont(int pixelSize) { return withPixelSize(QFont(kaiFamily()), pixelSize); }

QFont songFont(int pixelSize) { return withPixelSize(QFont(songFamily()), pixelSize); }

}  // namespace kelvane::gui
