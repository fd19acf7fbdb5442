// Start-up time under an X server: from starting a program to its window titled "Kelvane" being
// mapped on the screen, for Kelvane and for a bare Qt window of the same size, in interleaved
// pairs, and optionally for a window with one Chinese label in each pair too. Prints each pair
// and the medians.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string TitleOf(Display* display, Window window) {
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netWmName, 0, 64, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

// Seconds from starting the program until its Kelvane window is mapped; -1 after 20 s.
double TimeToWindow(Display* display, const char* program) {
    XSync(display, True);  // drop events of earlier runs
    const auto start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl(program, program, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    double seconds = -1;
    while (seconds < 0 && Clock::now() - start < std::chrono::seconds(20)) {
        if (!XPending(display)) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            ::poll(&fd, 1, 100);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && TitleOf(display, event.xmap.window) == "Kelvane")
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_bench KELVANE BARE_WINDOW [PAIRS [TEXT_WINDOW]]\n");
        return 2;
    }
    const int pairs = argc > 3 ? std::atoi(argv[3]) : 5;
    const char* const textWindow = argc > 4 ? argv[4] : nullptr;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    // One run of each first: the files they load are then in the page cache for every pair.
    TimeToWindow(display, argv[2]);
    TimeToWindow(display, argv[1]);
    if (textWindow) TimeToWindow(display, textWindow);
    std::vector<double> ours, bare, text, ratios, textRatios, oursToText;
    for (int i = 0; i < pairs; ++i) {
        bare.push_back(TimeToWindow(display, argv[2]));
        ours.push_back(TimeToWindow(display, argv[1]));
        ratios.push_back(ours.back() / bare.back());
        std::printf("pair %d: kelvane %.3f s, bare window %.3f s, ratio %.2f", i + 1, ours.back(),
                    bare.back(), ratios.back());
        if (textWindow) {
            text.push_back(TimeToWindow(display, textWindow));
            textRatios.push_back(text.back() / bare.back());
            oursToText.push_back(ours.back() / text.back());
            std::printf("; one-label window %.3f s, ratio %.2f", text.back(), textRatios.back());
        }
        std::printf("\n");
    }
    std::printf(
        "median: kelvane %.3f s, bare window %.3f s; median ratio %.2f (target: at most 1.3)\n",
        Median(ours), Median(bare), Median(ratios));
    if (textWindow)
        std::printf(
            "median: one-label window %.3f s; median ratio to the bare window %.2f; kelvane to "
            "the one-label window %.2f\n",
            Median(text), Median(textRatios), Median(oursToText));
    XCloseDisplay(display);
    return 0;
}
