// Starts the real program under an X server with a DLA seed on its command line, grows the DLA
// demonstration through its pop-up menu, checks the plot on the screen against the picture the
// command-line renderer grows from the same seed, and ends the program from the menu. Then grows
// a cluster at gains 1 in the English windows through the same access keys, and, for the
// pictures of the README and docs/desktop.md, shoots both windows while a cluster grows in
// each language.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "StartedProgram.h"
#include "XDisplaySession.h"

using namespace std::chrono_literals;

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) ++failures;
}

constexpr std::uint32_t Black = 0x000000, White = 0xFFFFFF, Green = 0x008000;

// Generous bounds: they fail only a program that hangs, never a slow machine.
constexpr auto WindowTimeout = 60s;
constexpr auto DrawingTimeout = 60s;
constexpr auto MenuTimeout = 20s;

// Polls `ready` until it holds or the timeout passes; what it last said.
template <typename Ready>
bool WaitUntil(Ready ready, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

constexpr std::uint32_t Seed = 2718;

// The pixels of a 24-bit bottom-up BMP as 0x00RRGGBB, top row first; empty if unreadable.
std::vector<std::uint32_t> ReadBmp(const std::string& path, int width, int height) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    auto u32 = [&](std::size_t at) {
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
               std::uint32_t(bytes[at + 3]) << 24;
    };
    const std::size_t rowSize = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t(3);
    if (bytes.size() < 54 || int(u32(18)) != width || int(u32(22)) != height ||
        bytes.size() < u32(10) + rowSize * static_cast<std::size_t>(height))
        return {};
    std::vector<std::uint32_t> pixels;
    for (int row = height - 1; row >= 0; --row)
        for (int column = 0; column < width; ++column) {
            const unsigned char* bgr =
                &bytes[u32(10) + rowSize * static_cast<std::size_t>(row) + 3 * column];
            pixels.push_back(bgr[0] | bgr[1] << 8 | std::uint32_t(bgr[2]) << 16);
        }
    return pixels;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Starts the program with the seed and the options, its standard error into the file.
std::unique_ptr<StartedProgram> StartKelvane(const char* program, const std::string& seed,
                                             const std::vector<std::string>& options,
                                             const std::string& errors) {
    std::vector<std::string> arguments{"--seed", seed};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return std::make_unique<StartedProgram>(program, arguments, errors);
}

// The group "公共" sits at (241, 0) of the main window's client area; below its buttons it is
// bare. A right click there opens the pop-up menu: DLA submenu, then Demonstrate by its access
// key, the same in both languages.
void Demonstrate(XDisplaySession& x, const XDisplaySession::Placement& main) {
    Check(x.OpenMenu(main.x + 261, main.y + 96, MenuTimeout), "the pop-up menu opens");
    x.PressKey("Down");
    x.PressKey("Down");
    x.PressKey("Right");
    x.PressKey("d");
}

// Both windows and a margin round them, as a PNG.
void ShootWindows(XDisplaySession& x, const char* path, const XDisplaySession::Placement& main,
                  const XDisplaySession::Placement& plot) {
    const int left = std::max(0, std::min(main.x, plot.x) - 8);
    const int top = std::max(0, std::min(main.y, plot.y) - 8);
    const int right = std::max(main.x + main.width, plot.x + plot.width) + 8;
    const int bottom = std::max(main.y + main.height, plot.y + plot.height) + 8;
    Check(x.SaveScreen(path, left, top, right - left, bottom - top), "the screenshot is written");
}

// Grows a cluster at gains 1, typed into the gain fields, in the windows of the language, and
// ends the program by the menu's access key; shoots both windows mid-run when asked to.
void GrowAtGainOne(XDisplaySession& x, const char* program, const std::string& seed,
                   const std::vector<std::string>& options, const std::string& plotCaption,
                   const std::string& errors, const char* screenshot) {
    const auto child = StartKelvane(program, seed, options, errors);
    const auto main = x.WaitForWindow("Kelvane", WindowTimeout);
    Check(main.has_value(), "the main window appears with the title Kelvane");
    if (!main) return;
    // The X and Y gain fields at (340, 47) and (340, 71), 41 x 22, hold "100".
    for (const int fieldTop : {47, 71}) {
        x.Click(main->x + 360, main->y + fieldTop + 11);
        x.PressKey("End");
        for (int i = 0; i < 3; ++i) x.PressKey("BackSpace");
        x.PressKey("1");
    }
    Demonstrate(x, *main);
    const auto plot = x.WaitForWindow(plotCaption, WindowTimeout);
    Check(plot.has_value(), ("Demonstrate shows the plot window captioned " + plotCaption).c_str());
    if (plot) {
        // At gain 1 the first particle to stick lands next to the centre, on a centre line.
        const bool grows = WaitUntil(
            [&] {
                for (auto [px, py] : {std::pair{394, 331}, {396, 331}, {395, 330}, {395, 332}}) {
                    const std::uint32_t c = x.ScreenPixel(plot->x + px, plot->y + py);
                    if (c != White && c != Black && c != Green) return true;
                }
                return false;
            },
            DrawingTimeout);
        Check(grows, "at gains 1 the cluster grows round the centre");
        // The picture shows a cluster well under way: at the default speed, 300 particles take
        // about 1.5 s, the whole 2000 some 10 s.
        if (screenshot) {
            std::this_thread::sleep_for(1500ms);
            ShootWindows(x, screenshot, *main, *plot);
        }
        Check(x.OpenMenu(plot->x + 100, plot->y + 600, MenuTimeout), "the pop-up menu opens");
    } else {
        x.OpenMenu(main->x + 261, main->y + 96, MenuTimeout);
    }
    x.PressKey("c");
    Check(child->WaitForExit(WindowTimeout) == 0, "Close ends the program with result 0");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelvane_on_x PROGRAM RENDERER\n");
        return 2;
    }
    const char* temporary = std::getenv("TMPDIR");
    std::string folderName =
        std::string(temporary && *temporary ? temporary : P_tmpdir) + "/kelvane-on-x-XXXXXX";
    char* folder = folderName.data();
    if (!::mkdtemp(folder)) return 1;
    const std::string errors = std::string(folder) + "/stderr.txt";
    const std::string expected = std::string(folder) + "/expected.bmp";
    const std::string seed = std::to_string(Seed);
    XDisplaySession x;
    if (!x.Connected()) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    auto child = StartKelvane(argv[1], seed, {}, errors);

    const auto main = x.WaitForWindow("Kelvane", WindowTimeout);
    Check(main.has_value(), "the main window appears with the title Kelvane");
    if (!main) return 1;
    Check(!x.WaitForWindow("DLA演示", 100ms), "the plot window is hidden at start");

    Demonstrate(x, *main);

    const auto plot = x.WaitForWindow("DLA演示", WindowTimeout);
    Check(plot.has_value(), "Demonstrate shows the plot window captioned DLA演示");
    if (plot) {
        auto at = [&](int px, int py) { return x.ScreenPixel(plot->x + px, plot->y + py); };
        Check(plot->width == 810 && plot->height == 683, "the plot image is 810 x 683");
        // The frame is drawn before the first particle, and the run goes on for seconds.
        Check(WaitUntil(
                  [&] {
                      return at(10, 10) == Black && at(400, 10) == Black && at(790, 300) == Black &&
                             at(400, 663) == Black && at(10, 300) == Black;
                  },
                  DrawingTimeout),
              "the frame is black on all four edges");
        Check(at(5, 5) == White && at(800, 670) == White, "outside the frame the plot is white");
        Check(at(200, 331) == Green && at(395, 100) == Green, "the centre lines are green");
        // With gains of 100, lattice neighbours of the seed land 100 pixels from the centre;
        // the first particle to stick is one of them.
        Check(WaitUntil(
                  [&] {
                      for (auto [px, py] :
                           {std::pair{295, 331}, {495, 331}, {395, 231}, {395, 431}}) {
                          const std::uint32_t c = at(px, py);
                          if (c != White && c != Black && c != Green) return true;
                      }
                      return false;
                  },
                  DrawingTimeout),
              "particles are drawn in the point colours next to the centre");

        // The same fields and seed through the renderer: the main window's defaults.
        const std::string render = std::string(argv[2]) + " dla --seed " + seed +
                                   " --particles 2000 --edge 200 --steps 10000 --xgain 100"
                                   " --ygain 100 -o " +
                                   expected + " > /dev/null";
        const std::vector<std::uint32_t> want = ReadBmp(
            std::system(render.c_str()) == 0 ? expected : std::string(), plot->width, plot->height);
        Check(!want.empty(), "the renderer draws the cluster of the same seed");
        // The main window stays on top and may cover a corner of the plot; the rest must match
        // pixel for pixel once the run has ended.
        auto covered = [&](int px, int py) {
            const int sx = plot->x + px, sy = plot->y + py;
            return sx >= main->x && sx < main->x + main->width && sy >= main->y &&
                   sy < main->y + main->height;
        };
        long differing = -1;
        const auto deadline = std::chrono::steady_clock::now() + DrawingTimeout;
        while (!want.empty() && differing != 0 && std::chrono::steady_clock::now() < deadline) {
            const std::vector<std::uint32_t> shown =
                x.ScreenArea(plot->x, plot->y, plot->width, plot->height);
            differing = 0;
            for (int py = 0; py < plot->height; ++py)
                for (int px = 0; px < plot->width; ++px) {
                    const std::size_t i = static_cast<std::size_t>(py) * plot->width + px;
                    differing +=
                        !covered(px, py) && (shown.size() != want.size() || shown[i] != want[i]);
                }
            if (differing != 0) std::this_thread::sleep_for(500ms);
        }
        std::printf("pixels differing from the renderer's picture: %ld\n", differing);
        Check(differing == 0, "the cluster grown with --seed is the renderer's, pixel for pixel");
        Check(ReadText(errors).find("kelvane: DLA seed " + seed + "\n") != std::string::npos,
              "the run names its seed on standard error");
    }

    // The plot window, centred, may cover the main window; its image opens the same pop-up
    // menu, whose last item closes the program.
    if (plot) {
        Check(x.OpenMenu(plot->x + 100, plot->y + 600, MenuTimeout), "the pop-up menu opens");
    } else {
        x.OpenMenu(main->x + 261, main->y + 96, MenuTimeout);
    }
    x.PressKey("c");
    Check(child->WaitForExit(WindowTimeout) == 0, "Exit ends the program with result 0");
    child.reset();

    // The English windows: the same access keys, an English plot caption.
    GrowAtGainOne(x, argv[1], seed, {"--lang", "en"}, "DLA Demo", errors,
                  std::getenv("KELVANE_SCREENSHOT_EN"));
    // The README's picture of the Chinese windows while a cluster grows.
    if (const char* shot = std::getenv("KELVANE_SCREENSHOT"); shot)
        GrowAtGainOne(x, argv[1], seed, {}, "DLA演示", errors, shot);
    std::remove(errors.c_str());
    std::remove(expected.c_str());
    ::rmdir(folder);
    return failures == 0 ? 0 : 1;
}
