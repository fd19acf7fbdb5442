/*
 * Drives and observes the programs on an X display over a single connection, display_. Windows are
 * found by walking the server's window tree, pictures are read from the root window and so show
 * what is really on the screen, and input is faked through XTest, so it reaches programs as if
 * from a real mouse and keyboard. X offers no signal here that a program has reacted, so the
 * waiting methods poll until a deadline and the input methods pause after each action. Windows may
 * vanish at any moment, so lookups treat a failed call as "not there".
 */
#include "XDisplaySession.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <thread>

using namespace std::chrono_literals;

namespace {

// A window that vanished between being listed and being read gives BadWindow; the call then
// reports failure, which every caller handles.
int SkipXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

XDisplaySession::XDisplaySession() : display_(XOpenDisplay(nullptr)) {
    // The handler holds for the whole process. Xlib's default one would end the test at the first
    // BadWindow.
    XSetErrorHandler(SkipXError);
}

XDisplaySession::~XDisplaySession() {
    if (display_) XCloseDisplay(display_);
}

// Returns an empty title if the window lacks the property or is gone. The length 1024 counts
// 32-bit units, so at most 4096 bytes are read.
std::string XDisplaySession::TitleOf(Window window) {
    // Qt sets the UTF-8 _NET_WM_NAME; WM_NAME may hold a Latin-1 rendering.
    const Atom netWmName = XInternAtom(display_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display_, window, netWmName, 0, 1024, False, utf8, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

// Searches depth first and returns the first viewable window whose title matches exactly. It has
// to descend below the root's children because a window manager may wrap a program's window in a
// frame of its own.
std::optional<XDisplaySession::Placement> XDisplaySession::FindWindow(Window parent,
                                                                      const std::string& title) {
    Window root, parentOfParent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, parent, &root, &parentOfParent, &children, &count))
        return std::nullopt;
    std::optional<Placement> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, children[i], &attributes) &&
            attributes.map_state == IsViewable && TitleOf(children[i]) == title) {
            int x = 0, y = 0;
            Window child;
            // The position in the attributes is relative to the parent; clicks and screen reads
            // need it relative to the root.
            XTranslateCoordinates(display_, children[i], root, 0, 0, &x, &y, &child);
            found = Placement{children[i], x, y, attributes.width, attributes.height};
        }
        if (!found) found = FindWindow(children[i], title);
    }
    if (children) XFree(children);
    return found;
}

std::optional<XDisplaySession::Placement> XDisplaySession::WaitForWindow(
    const std::string& title, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The search runs before the deadline is tested, so a short timeout still gets at least
        // one look, which suits checks that a window is absent.
        if (auto found = FindWindow(DefaultRootWindow(display_), title)) return found;
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(50ms);
    }
}

std::optional<XDisplaySession::Placement> XDisplaySession::PlacementOf(Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable)
        return std::nullopt;
    int x = 0, y = 0;
    Window child;
    if (!XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child))
        return std::nullopt;
    return Placement{window, x, y, attributes.width, attributes.height};
}

// Override-redirect windows bypass the window manager, as pop-up menus do. The flag therefore
// splits the root's children into menus (true) and ordinary top-level windows (false).
std::vector<Window> XDisplaySession::ViewableRootChildren(bool overrideRedirect) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    std::vector<Window> found;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
        return found;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // A window gone since the query is skipped: the error handler lets the call fail.
        if (XGetWindowAttributes(display_, children[i], &attributes) &&
            attributes.map_state == IsViewable &&
            static_cast<bool>(attributes.override_redirect) == overrideRedirect)
            found.push_back(children[i]);
    }
    if (children) XFree(children);
    return found;
}

std::vector<XDisplaySession::TopLevel> XDisplaySession::TopLevels() {
    std::vector<TopLevel> found;
    // A window that closes after being listed has no placement any more and is left out.
    for (const Window window : ViewableRootChildren(false))
        if (auto placement = PlacementOf(window)) found.push_back({*placement, TitleOf(window)});
    return found;
}

std::vector<Window> XDisplaySession::Popups() { return ViewableRootChildren(true); }

// Succeeds when a pop-up appears whose id is not in `before`, so menus or tooltips already open
// don't count.
bool XDisplaySession::WaitForNewPopup(const std::vector<Window>& before,
                                      std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        for (const Window popup : Popups())
            if (std::find(before.begin(), before.end(), popup) == before.end()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
}

// Asks the program behind the window for a sign of life by the _NET_WM_PING protocol: a program
// that still handles its events sends the same message back to the root window, while one that
// hangs lets the timeout pass.
bool XDisplaySession::Answers(Window window, std::chrono::milliseconds timeout) {
    const Window root = DefaultRootWindow(display_);
    const Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display_, "_NET_WM_PING", False);
    // The answer is sent to the root window, to whoever listens there for changes of the root
    // (as Qt sends it) or of its children (as Wine does).
    XSelectInput(display_, root, StructureNotifyMask | SubstructureNotifyMask);
    // Brings in everything already under way so that the loop below can discard it; an answer to
    // an earlier ping must not count for this one.
    XSync(display_, False);
    XEvent event;
    while (XPending(display_)) XNextEvent(display_, &event);

    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = protocols;
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(ping);
    request.xclient.data.l[1] = CurrentTime;
    // The answer arrives addressed to the root, so this field is what tells which window it speaks
    // for.
    request.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display_, window, False, NoEventMask, &request);
    XFlush(display_);

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool answered = false;
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        // XNextEvent blocks while the queue is empty, which would overrun the deadline, hence the
        // check first.
        if (!XPending(display_)) {
            std::this_thread::sleep_for(5ms);
            continue;
        }
        XNextEvent(display_, &event);
        answered = event.type == ClientMessage && event.xclient.message_type == protocols &&
                   static_cast<Atom>(event.xclient.data.l[0]) == ping &&
                   static_cast<Window>(event.xclient.data.l[2]) == window;
    }
    XSelectInput(display_, root, NoEventMask);
    return answered;
}

std::uint32_t XDisplaySession::ScreenPixel(int x, int y) {
    XImage* image =
        XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
    // The masked pixels below have a zero top byte, so this value can't be mistaken for a colour.
    // XGetImage fails, for instance, when the point lies off the screen.
    if (!image) return 0xFFFFFFFF;
    const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

// Pixels come row by row from the top, so (px, py) is at py * width + px. The result is empty if
// the server refuses the area, as it does when part of it lies outside the screen.
std::vector<std::uint32_t> XDisplaySession::ScreenArea(int x, int y, int width, int height) {
    XImage* image =
        XGetImage(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, column, row)) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}

bool XDisplaySession::SaveScreen(const std::string& path, int x, int y, int width, int height) {
    const std::vector<std::uint32_t> pixels = ScreenArea(x, y, width, height);
    if (pixels.empty()) return false;
    std::vector<unsigned char> rgb;
    rgb.reserve(pixels.size() * 3);
    // Splits 0x00RRGGBB into three bytes in PNG order: 0x008000 becomes 0, 128, 0.
    for (const std::uint32_t pixel : pixels) {
        rgb.push_back(static_cast<unsigned char>(pixel >> 16));
        rgb.push_back(static_cast<unsigned char>(pixel >> 8));
        rgb.push_back(static_cast<unsigned char>(pixel));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows are packed without padding, as rgb is.
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

bool XDisplaySession::SaveScreen(const std::string& path) {
    const int screen = DefaultScreen(display_);
    return SaveScreen(path, 0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen));
}

void XDisplaySession::Click(int x, int y, unsigned button) {
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    // The pointer must arrive, and the program see it there, before the button goes down.
    XSync(display_, False);
    std::this_thread::sleep_for(100ms);
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XSync(display_, False);
    std::this_thread::sleep_for(200ms);
}

bool XDisplaySession::OpenMenu(int x, int y, std::chrono::milliseconds timeout) {
    // Taken before the click; a list made afterwards could already hold the new menu, and the wait
    // would then time out.
    const std::vector<Window> before = Popups();
    Click(x, y, 3);
    return WaitForNewPopup(before, timeout);
}

void XDisplaySession::PressKey(const char* name) {
    PressKeysym(XStringToKeysym(name));
    std::this_thread::sleep_for(150ms);
}

void XDisplaySession::PressChord(const char* modifier, const char* name) {
    const KeyCode held = XKeysymToKeycode(display_, XStringToKeysym(modifier));
    XTestFakeKeyEvent(display_, held, True, CurrentTime);
    PressKeysym(XStringToKeysym(name));
    // Released only after the key, so that the key is struck with the modifier down; left out, the
    // modifier would stay held for all later input.
    XTestFakeKeyEvent(display_, held, False, CurrentTime);
    XSync(display_, False);
    std::this_thread::sleep_for(50ms);
}

void XDisplaySession::TypeText(const std::u32string& text) {
    for (const char32_t c : text) {
        // Latin-1 characters are their own keysyms; the others have Unicode keysyms.
        PressKeysym(c < 0x100 ? KeySym{c} : KeySym{0x01000000u | c});
        std::this_thread::sleep_for(10ms);
    }
}

void XDisplaySession::PressKeysym(KeySym keysym) {
    KeyCode code = XKeysymToKeycode(display_, keysym);
    // A keysym may exist only on a shifted level: "A" is found on the key that gives "a"
    // unshifted, and striking that key alone would type "a". Such keysyms take the remapping path
    // too, so no Shift has to be faked.
    if (code == 0 || XkbKeycodeToKeysym(display_, code, 0, 0) != keysym) {
        // Not on a key by itself: put it on the highest key code, which no keyboard uses.
        int first = 0, last = 0;
        XDisplayKeycodes(display_, &first, &last);
        code = static_cast<KeyCode>(last);
        XChangeKeyboardMapping(display_, last, 1, &keysym, 1);
        XSync(display_, False);
        // The program must see the new mapping before the key.
        std::this_thread::sleep_for(30ms);
    }
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
}
