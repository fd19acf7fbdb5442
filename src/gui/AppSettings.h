#pragma once

#include <QtGlobal>

// The program's fixed settings. It reads no configuration: these are compiled in.
namespace kelvane::gui {

// The application's title: the main window's caption and the caption of every error box.
inline constexpr char ApplicationTitle[] = "Kelvane";

// The About box's two links. Placeholders on reserved example domains until the course
// publishes real ones. Marked for the translations, which may give each language its own.
inline constexpr char ContactMailAddress[] =
    QT_TRANSLATE_NOOP("kelvane::gui::AboutBox", "kelvane@example.com");
inline constexpr char CourseWebPageUrl[] =
    QT_TRANSLATE_NOOP("kelvane::gui::AboutBox", "https://example.org/kelvane/");

}  // namespace kelvane::gui
