#include "WindowSet.h"

#include <QFont>

#include "AboutBox.h"
#include "MainWindow.h"
#include "PlotWindow.h"

namespace kelvane::gui {

WindowSet::WindowSet() {
    installFontSubstitutes();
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

void WindowSet::installFontSubstitutes() {
    QFont::insertSubstitution(QStringLiteral("楷体_GB2312"), QStringLiteral("AR PL UKai CN"));
    QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN"));
}

}  // namespace kelvane::gui
