// Start-up time under an X server, for Kelvane and for a bare Qt window of the same size and
// title, in interleaved pairs, and optionally for a window with one Chinese label in each pair
// too. Two times per start: until the window titled "Kelvane" is mapped on the screen, and until
// the program first draws into it. Prints each pair and the medians.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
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

int damageEventBase = 0;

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

// A window may be gone before we ask about it; that is no error here.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

struct StartTimes {
    double mapped = -1;   // seconds until the Kelvane window is mapped
    double painted = -1;  // seconds until the program first draws into it
};

// Times one start of the program; a time stays -1 when it does not happen within 20 s.
StartTimes TimeToWindow(Display* display, const char* program) {
    XSync(display, True);  // drop events of earlier runs
    const auto start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl(program, program, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    StartTimes times;
    while ((times.mapped < 0 || times.painted < 0) &&
           Clock::now() - start < std::chrono::seconds(20)) {
        if (!XPending(display)) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            ::poll(&fd, 1, 100);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        const double now = std::chrono::duration<double>(Clock::now() - start).count();
        if (event.type == CreateNotify) {
            // Watched from its creation, before the program can draw into it.
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == MapNotify && times.mapped < 0 &&
                   TitleOf(display, event.xmap.window) == "Kelvane") {
            times.mapped = now;
        } else if (event.type == damageEventBase + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (times.mapped >= 0 && times.painted < 0 &&
                TitleOf(display, damage.drawable) == "Kelvane")
                times.painted = now;
            XDamageSubtract(display, damage.damage, None, None);
        }
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return times;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One program's times over the pairs, and their ratios to the bare window's in the same pair.
struct Series {
    std::vector<double> mapped, painted, mappedRatio, paintedRatio;

    void add(const StartTimes& times, const StartTimes& bare) {
        mapped.push_back(times.mapped);
        painted.push_back(times.painted);
        mappedRatio.push_back(times.mapped / bare.mapped);
        paintedRatio.push_back(times.painted / bare.painted);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_bench KELVANE BARE_WINDOW [PAIRS [TEXT_WINDOW]]\n");
        return 2;
    }
    const char* const kelvane = argv[1];
    const char* const bareWindow = argv[2];
    const int pairs = argc > 3 ? std::atoi(argv[3]) : 5;
    const char* const textWindow = argc > 4 ? argv[4] : nullptr;
    Display* display = XOpenDisplay(nullptr);
    int damageErrorBase = 0;
    if (!display || !XDamageQueryExtension(display, &damageEventBase, &damageErrorBase)) {
        std::fprintf(stderr, "no X display with the DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(IgnoreXError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    // One run of each first: the files they load are then in the page cache for every pair.
    TimeToWindow(display, bareWindow);
    TimeToWindow(display, kelvane);
    if (textWindow) TimeToWindow(display, textWindow);

    Series ours, text;
    std::vector<double> bareMapped, barePainted, oursToText;
    for (int i = 0; i < pairs; ++i) {
        const StartTimes bare = TimeToWindow(display, bareWindow);
        const StartTimes times = TimeToWindow(display, kelvane);
        bareMapped.push_back(bare.mapped);
        barePainted.push_back(bare.painted);
        ours.add(times, bare);
        std::printf("pair %d: mapped: kelvane %.3f s, bare window %.3f s, ratio %.2f", i + 1,
                    times.mapped, bare.mapped, ours.mappedRatio.back());
        if (textWindow) {
            const StartTimes label = TimeToWindow(display, textWindow);
            text.add(label, bare);
            oursToText.push_back(times.mapped / label.mapped);
            std::printf("; one-label window %.3f s, ratio %.2f", label.mapped,
                        text.mappedRatio.back());
        }
        std::printf("; first drawn: kelvane %.3f s, bare window %.3f s\n", times.painted,
                    bare.painted);
    }
    std::printf(
        "median: kelvane %.3f s, bare window %.3f s; median ratio %.2f (target: at most 1.3)\n",
        Median(ours.mapped), Median(bareMapped), Median(ours.mappedRatio));
    if (textWindow)
        std::printf(
            "median: one-label window %.3f s; median ratio to the bare window %.2f; kelvane to "
            "the one-label window %.2f\n",
            Median(text.mapped), Median(text.mappedRatio), Median(oursToText));
    std::printf("until first drawn: kelvane %.3f s, bare window %.3f s, median ratio %.2f",
                Median(ours.painted), Median(barePainted), Median(ours.paintedRatio));
    if (textWindow)
        std::printf("; one-label window %.3f s, ratio %.2f", Median(text.painted),
                    Median(text.paintedRatio));
    std::printf("\n");
    XCloseDisplay(display);
    return 0;
}
