#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A connection to the X server with what a test needs from outside a program: find a window by
// its title, read pixels off the screen, and send mouse and key events as a user would.
// Windows come and go while they are looked at: an X error about a window that vanished is
// recorded and skipped rather than ending the driver, as Xlib's default handler would.
class XDisplaySession {
  public:
    XDisplaySession();
    ~XDisplaySession();
    XDisplaySession(const XDisplaySession&) = delete;
    XDisplaySession& operator=(const XDisplaySession&) = delete;

    bool Connected() const { return display_ != nullptr; }

    struct Placement {
        Window window;
        int x, y;  // the top-left corner of its client area on the screen
        int width, height;
    };
    // A viewable top-level window with exactly this title, waiting up to `timeout` for it.
    std::optional<Placement> WaitForWindow(const std::string& title,
                                           std::chrono::milliseconds timeout);
    // The viewable windows a program shows as its own: main windows and dialogs, with titles.
    struct TopLevel {
        Placement placement;
        std::string title;
    };
    std::vector<TopLevel> TopLevels();
    // The window's place now; none if it is gone or not viewable.
    std::optional<Placement> PlacementOf(Window window);
    // The viewable windows that bypass the window manager: pop-up menus, tooltips, drop-downs.
    std::vector<Window> Popups();
    // Waits up to `timeout` for a pop-up that is not among `before`.
    bool WaitForNewPopup(const std::vector<Window>& before, std::chrono::milliseconds timeout);
    // True when the program owning the window answers the window manager's ping within
    // `timeout`: its event loop runs. Qt and Wine both answer it.
    bool Answers(Window window, std::chrono::milliseconds timeout);

    // 0x00RRGGBB of a screen pixel.
    std::uint32_t ScreenPixel(int x, int y);

    // 0x00RRGGBB of every pixel of a part of the screen, row by row; empty if it cannot be read.
    std::vector<std::uint32_t> ScreenArea(int x, int y, int width, int height);

    // Writes a part of the screen as a PNG file.
    bool SaveScreen(const std::string& path, int x, int y, int width, int height);
    // Writes the whole screen as a PNG file.
    bool SaveScreen(const std::string& path);

    void Click(int x, int y, unsigned button = 1);
    // A right click that opens a pop-up menu; false if none appeared within `timeout`.
    bool OpenMenu(int x, int y, std::chrono::milliseconds timeout);
    // A key by its keysym name ("Down", "Return", "d").
    void PressKey(const char* name);
    // A key with a modifier held ("Control_L", "a").
    void PressChord(const char* modifier, const char* name);
    // Types text, any Unicode character included, through a spare key code remapped for it.
    void TypeText(const std::u32string& text);

  private:
    std::optional<Placement> FindWindow(Window parent, const std::string& title);
    std::string TitleOf(Window window);
    // The root's viewable children that bypass the window manager (pop-ups), or that do not.
    std::vector<Window> ViewableRootChildren(bool overrideRedirect);

    void PressKeysym(KeySym keysym);

    Display* display_ = nullptr;
};
