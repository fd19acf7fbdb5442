#pragma once

namespace kelvane::gui {

// Makes Qt's own texts (the buttons of message boxes, the open and save dialogs, the edit
// fields' context menu) Chinese like the rest of the program, whatever the system's language.
// Returns false, and leaves them English, when Qt's Chinese translation is not installed.
bool installChineseQtTexts();

}  // namespace kelvane::gui
