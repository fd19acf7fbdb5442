#pragma once

#include <QtGlobal>

// The words that only the web page (web/) shows. The page takes all its words from this folder's
// translation file when it is put together, the windows' and these alike, so that one file holds
// every text of both; they are listed here because lupdate, which keeps that file in step with
// this folder's sources, would otherwise drop them. The windows use none of them.
namespace kelvane::gui::web_page {

inline constexpr const char* texts[] = {
    // The language switch names each language in itself, under a label in both.
    QT_TRANSLATE_NOOP("WebPage", "Chinese"),
    QT_TRANSLATE_NOOP("WebPage", "English"),
    QT_TRANSLATE_NOOP("WebPage", "Language"),
    // The data can be pasted instead of chosen as a file; it is then named so in the plot's name
    // and in messages.
    QT_TRANSLATE_NOOP("WebPage", "Or paste x y numbers"),
    QT_TRANSLATE_NOOP("WebPage", "pasted numbers"),
    // The pictures download in the type chosen here; dialogs and messages close with Close.
    QT_TRANSLATE_NOOP("WebPage", "File type"),
    QT_TRANSLATE_NOOP("WebPage", "Close"),
    // kelvane-render dla's measure line (src/render/ClusterReport.cpp), word for word.
    QT_TRANSLATE_NOOP("WebPage",
                      "dla: radius of gyration %1, fractal dimension %2 (mass within r at %3 "
                      "radii from %4 to %5)"),
    QT_TRANSLATE_NOOP("WebPage",
                      "dla: radius of gyration %1, fractal dimension: too few to measure (%2 "
                      "particles, %3 needed)"),
    QT_TRANSLATE_NOOP("WebPage",
                      "dla: radius of gyration %1, fractal dimension: too small to measure (no "
                      "particle farther than %2 from the seed)"),
};

}  // namespace kelvane::gui::web_page
