#pragma once

// A text the web page translates, in the translation context given: the page takes its words
// from the windows' translation file, and lupdate reads these marks as Qt's QT_TRANSLATE_NOOP
// (its -tr-function-alias, see tests/gui/translations-test), so the texts live only where they
// are used.
#define KELVANE_PAGE_TEXT(context, text) text
