// Kelvane: a teaching tool for computational physics that plots XY data files and grows DLA
// clusters point by point.
#include "CommandLine.h"
#include "ErrorDisplay.h"
#include "Exception.h"
#include "KelvaneApplication.h"
#include "Language.h"
#include "MainWindow.h"
#include "WindowSet.h"

int main(int argc, char* argv[]) {
    const kelvane::gui::StartOptions options = kelvane::gui::readCommandLine(argc, argv);
    kelvane::gui::KelvaneApplication application(argc, argv);
    try {
        // Before the windows are made: they take their texts when they are made.
        if (!kelvane::gui::useLanguage(options.language))
            throw kelvane::Exception("The built-in Chinese translation does not load");
        // Qt's own dialogs (open, save, their questions) follow, when Qt has them in Chinese.
        kelvane::gui::useQtTexts(options.language);

        kelvane::gui::WindowSet windows;
        windows.mainWindow().fixedDlaSeed = options.dlaSeed;
        windows.mainWindow().show();
        QApplication::exec();
    } catch (...) {
        // Something went wrong before or outside every handler: shown, and the program ends.
        kelvane::gui::showCurrentException();
    }
    return 0;
}
