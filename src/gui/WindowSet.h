#pragma once

#include <memory>

namespace kelvane::gui {

class AboutBox;
class MainWindow;
class PlotWindow;

// The program's three windows, made in their fixed order: the main window first, then the
// plot window and the About box, both hidden. They live until the set is destroyed.
class WindowSet {
  public:
    WindowSet();
    ~WindowSet();
    WindowSet(const WindowSet&) = delete;
    WindowSet& operator=(const WindowSet&) = delete;

    MainWindow& mainWindow() const { return *mainWindow_; }
    PlotWindow& plotWindow() const { return *plotWindow_; }
    AboutBox& aboutBox() const { return *aboutBox_; }

  private:
    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<PlotWindow> plotWindow_;
    std::unique_ptr<AboutBox> aboutBox_;
};

}  // namespace kelvane::gui
