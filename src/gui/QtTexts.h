#pragma once

#include "Language.h"

namespace kelvane::gui {

// Makes Qt's own texts (the buttons of message boxes, the open and save dialogs, the edit
// fields' context menu) Chinese like the rest of the program, whatever the system's language.
// Returns false, and leaves them English, when Qt's Chinese translation is not installed.
bool installChineseQtTexts();

// Qt's own texts for windows in the language: Chinese as above, or English as Qt has them, also
// after they were Chinese. Returns false only when Chinese is asked for and not installed.
bool useQtTexts(Language language);

}  // namespace kelvane::gui
