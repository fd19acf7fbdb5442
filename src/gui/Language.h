#pragma once

namespace kelvane::gui {

enum class Language { Chinese, English };

// Puts the windows' own texts in the language: Chinese from the translation built into the
// program, English as the sources have it. Windows made afterwards show it. Qt's own texts are
// left alone (see QtTexts.h). Returns false only if the built-in translation would not load.
bool useLanguage(Language language);

}  // namespace kelvane::gui
