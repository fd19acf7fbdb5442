#include "WindowSet.h"

#include "AboutBox.h"
#include "MainWindow.h"
#include "PlotWindow.h"

namespace kelvane::gui {

WindowSet::WindowSet() {
    mainWindow_ = std::make_unique<MainWindow>();
    plotWindow_ = std::make_unique<PlotWindow>(*mainWindow_);
    aboutBox_ = std::make_unique<AboutBox>();
    mainWindow_->attachWindows(plotWindow_.get(), aboutBox_.get());
}

// The plot window's close handling reaches into the main window, so it goes first.
WindowSet::~WindowSet() {
    aboutBox_.reset();
    plotWindow_.reset();
    mainWindow_.reset();
}

}  // namespace kelvane::gui
