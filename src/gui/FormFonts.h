#pragma once

#include <QFont>

namespace kelvane::gui {

// The forms' fonts, sized in pixels, which a Designer form cannot express (it knows points only).
//
// The forms were drawn in two Windows faces, 楷体_GB2312 and 宋体, which Windows builds use (or
// KaiTi and SimSun, the same faces' English names). Elsewhere we name the installed faces of the
// same styles, AR PL UKai CN and AR PL UMing CN, directly: under a substitute name Qt would search
// fallback fonts for both names, work that every start would repeat.
QFont withPixelSize(QFont font, int pixelSize);
QFont kaiFont(int pixelSize);
QFont songFont(int pixelSize);

}  // namespace kelvane::gui
