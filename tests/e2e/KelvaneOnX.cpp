// Starts the real program under an X server, grows the DLA demonstration through its pop-up
// menu, checks the plot on the screen, and ends the program with its Exit button.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "XDisplaySession.h"

using namespace std::chrono_literals;

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) ++failures;
}

constexpr std::uint32_t Black = 0x000000, White = 0xFFFFFF, Green = 0x008000;

// The exit status of the child, or -1 if it has not ended within the timeout.
int WaitForExit(pid_t child, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(50ms);
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelvane_on_x PROGRAM\n");
        return 2;
    }
    XDisplaySession x;
    if (!x.Connected()) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::execl(argv[1], argv[1], static_cast<char*>(nullptr));
        ::_exit(127);
    }

    const auto main = x.WaitForWindow("Kelvane", 15s);
    Check(main.has_value(), "the main window appears with the title Kelvane");
    if (!main) {
        ::kill(child, SIGKILL);
        return 1;
    }
    Check(!x.WaitForWindow("DLA演示", 100ms), "the plot window is hidden at start");

    // The group "公共" sits at (241, 0) of the client area; below its buttons it is bare. A right
    // click there opens the pop-up menu: DLA submenu, then Demonstrate by its access key.
    x.Click(main->x + 261, main->y + 96, 3);
    x.PressKey("Down");
    x.PressKey("Down");
    x.PressKey("Right");
    x.PressKey("d");

    const auto plot = x.WaitForWindow("DLA演示", 10s);
    Check(plot.has_value(), "Demonstrate shows the plot window captioned DLA演示");
    if (plot) {
        // At the default speed the 2000 particles take a few seconds; the frame and the first
        // particles are there long before.
        std::this_thread::sleep_for(3s);
        auto at = [&](int px, int py) { return x.ScreenPixel(plot->x + px, plot->y + py); };
        Check(plot->width == 810 && plot->height == 683, "the plot image is 810 x 683");
        Check(at(10, 10) == Black && at(400, 10) == Black && at(790, 300) == Black &&
                  at(400, 663) == Black && at(10, 300) == Black,
              "the frame is black on all four edges");
        Check(at(5, 5) == White && at(800, 670) == White, "outside the frame the plot is white");
        Check(at(200, 331) == Green && at(395, 100) == Green, "the centre lines are green");
        // With gains of 100, lattice neighbours of the seed land 100 pixels from the centre;
        // the first particle to stick is one of them.
        int coloured = 0;
        for (auto [px, py] : {std::pair{295, 331}, {495, 331}, {395, 231}, {395, 431}}) {
            const std::uint32_t c = at(px, py);
            coloured += c != White && c != Black && c != Green;
        }
        Check(coloured > 0, "particles are drawn in the point colours next to the centre");
    }

    if (const char* shot = std::getenv("KELVANE_SCREENSHOT")) x.SaveScreen(shot, 0, 0, 1280, 1024);

    // The plot window, centred, may cover the main window; its image opens the same pop-up
    // menu, whose last item closes the program.
    if (plot) {
        x.Click(plot->x + 100, plot->y + 600, 3);
    } else {
        x.Click(main->x + 261, main->y + 96, 3);
    }
    x.PressKey("c");
    const int status = WaitForExit(child, 10s);
    Check(status == 0, "Exit ends the program with result 0");
    if (status < 0) ::kill(child, SIGKILL);
    return failures == 0 ? 0 : 1;
}
