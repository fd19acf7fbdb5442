#pragma once

namespace kelvane::gui {

enum class Language { Chinese, English };

// Puts the windows' own texts in the language: Chinese from the translation built into the
// program, English as the sources have it. Windows made afterwards show it. Returns false only
// if the built-in translation would not load.
bool useLanguage(Language language);

// Qt's own texts (the buttons of message boxes, the open and save dialogs, the edit fields'
// context menu) in the language, whatever the system's: Chinese from Qt's translation, English
// as Qt has them, also after they were Chinese. Returns false, and leaves them English, when
// Chinese is asked for and Qt's Chinese translation is not installed.
bool useQtTexts(Language language);

}  // namespace kelvane::gui
