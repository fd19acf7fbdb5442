#include "FormFonts.h"

#include <QStringList>
#ifdef Q_OS_WIN
#include <QFontDatabase>
#endif

namespace kelvane::gui {

namespace {

// The names each face goes under, in the order tried. Windows has the forms' own faces, under
// their Chinese names on Chinese systems and their English ones elsewhere; elsewhere one name,
// so that nothing is searched.
#ifdef Q_OS_WIN
const QStringList KaiNames = {QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi")};
const QStringList SongNames = {QStringLiteral("宋体"), QStringLiteral("SimSun")};
#else
const QStringList KaiNames = {QStringLiteral("AR PL UKai CN")};
const QStringList SongNames = {QStringLiteral("AR PL UMing CN")};
#endif

// The first name installed, else the first for Qt's own fallback.
QString firstInstalled(const QStringList& names) {
#ifdef Q_OS_WIN
    for (const QString& name : names)
        if (QFontDatabase::hasFamily(name)) return name;
#endif
    return names.first();
}

}  // namespace

QFont withPixelSize(QFont font, int pixelSize) {
    font.setPixelSize(pixelSize);
    return font;
}

QFont kaiFont(int pixelSize) {
    static const QString family = firstInstalled(KaiNames);
    return withPixelSize(QFont(family), pixelSize);
}

QFont songFont(int pixelSize) {
    static const QString family = firstInstalled(SongNames);
    return withPixelSize(QFont(family), pixelSize);
}

}  // namespace kelvane::gui
