#pragma once

#include <memory>

namespace kelvane::gui {

class TAboutBox;
class TForm1;
class TForm2;

// The program's three windows, made in their fixed order: the main window first, then the
// plot window and the About box, both hidden. They live until the set is destroyed.
class WindowSet {
  public:
    WindowSet();
    ~WindowSet();
    WindowSet(const WindowSet&) = delete;
    WindowSet& operator=(const WindowSet&) = delete;

    TForm1& Form1() const { return *form1_; }
    TForm2& Form2() const { return *form2_; }
    TAboutBox& AboutBox() const { return *aboutBox_; }

    // The form's Chinese font names map to the installed faces of the same style.
    static void InstallFontSubstitutes();

  private:
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TAboutBox> aboutBox_;
};

}  // namespace kelvane::gui
