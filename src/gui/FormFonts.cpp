#include "FormFonts.h"

namespace kelvane::gui {

QFont withPixelSize(QFont font, int pixelSize) {
    font.setPixelSize(pixelSize);
    return font;
}

QFont kaiFont(int pixelSize) {
    return withPixelSize(QFont(QStringLiteral("AR PL UKai CN")), pixelSize);
}

QFont songFont(int pixelSize) {
    return withPixelSize(QFont(QStringLiteral("AR PL UMing CN")), pixelSize);
}

}  // namespace kelvane::gui
