// kelvane-render dla --model witten-sander as a user runs it: the fitted picture is the cluster
// its --coords name, drawn by the bands, and every other output agrees with it and with the
// summary; a bad command line writes nothing. (Ctrl-C and the progress bar:
// render-big-cluster-test, which needs a terminal.)
#include <gtest/gtest.h>
#include <png.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GifFrames.h"
#include "ScriptedHost.h"
#include "draw/FittedCluster.h"
#include "draw/PlotRules.h"
#include "draw/Raster.h"

namespace kelvane {
namespace {

using testing::DecodeGifAnimationFile;
using testing::ReadWholeFile;
using testing::TempDir;

// The shell runs setUp first, in the same process.
int Render(const TempDir& dir, const std::vector<std::string>& args,
           const std::string& setUp = "") {
    std::string command = setUp + "'" KELVANE_RENDER "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " >'" + dir.Path("out") + "' 2>'" + dir.Path("err") + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A PNG's pixels as 0xRRGGBB words, top row first; empty when libpng cannot read it.
std::vector<std::uint32_t> PngScreen(const std::string& path, int& width, int& height) {
    const std::string png = ReadWholeFile(path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    std::vector<std::uint32_t> screen;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        screen.push_back((std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) |
                         rgb[i + 2]);
    return screen;
}

std::uint32_t Rgb(TColor colour) { return Raster::WordOf(colour) & 0xFFFFFFu; }

std::vector<LatticePoint> ReadCoords(const std::string& path) {
    std::istringstream in(ReadWholeFile(path));
    std::vector<LatticePoint> points;
    for (std::int32_t x, y; in >> x >> y;) points.push_back({x, y});
    return points;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

constexpr int Particles = 2000;

TEST(RenderBigCluster, ThePictureIsTheFittedClusterAndTheOutputsAgree) {
    TempDir dir;
    ASSERT_EQ(Render(dir, {"dla",
                           "--model",
                           "witten-sander",
                           "--seed",
                           "11",
                           "--particles",
                           std::to_string(Particles),
                           "-o",
                           dir.Path("ws.png"),
                           "--animate",
                           dir.Path("ws.gif"),
                           "--coords",
                           dir.Path("c.txt"),
                           "--coords-csv",
                           dir.Path("c.csv"),
                           "--stats",
                           dir.Path("s.txt"),
                           "--plot",
                           dir.Path("p.svg"),
                           "--fits"}),
              0)
        << ReadWholeFile(dir.Path("err"));
    EXPECT_EQ(ReadWholeFile(dir.Path("err")), "") << "redirected: no progress bar";
    const std::vector<std::string> lines = Lines(ReadWholeFile(dir.Path("out")));
    ASSERT_EQ(lines.size(), 4u) << ReadWholeFile(dir.Path("out"));
    EXPECT_EQ(lines[0], "dla: seed 11");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(
        lines[1], m,
        std::regex("dla: 2000 particles stuck, (\\d+) walkers launched, (\\d+) steps walked, "
                   "(\\d+) jumps, (\\d+) returns, [0-9.]+ s, written to (.*)")))
        << lines[1];
    const long long steps = std::stoll(m[2]), jumps = std::stoll(m[3]);
    EXPECT_GE(std::stoll(m[1]), Particles);
    EXPECT_EQ(m[5].str(),
              dir.Path("ws.png") + ", " + dir.Path("ws.gif") + " and " + dir.Path("p.svg"));
    EXPECT_TRUE(lines[2].starts_with("dla: radius of gyration ")) << lines[2];
    EXPECT_TRUE(lines[3].starts_with("dla: fractal dimension ")) << lines[3];

    const std::vector<LatticePoint> coords = ReadCoords(dir.Path("c.txt"));
    ASSERT_EQ(coords.size(), std::size_t{Particles});
    double radius = 0;
    for (const LatticePoint& p : coords) radius = std::max(radius, std::hypot(p.x, p.y));

    // The picture: the fitted cluster of the particles as --coords lists them.
    int width = 0, height = 0;
    const std::vector<std::uint32_t> png = PngScreen(dir.Path("ws.png"), width, height);
    ASSERT_EQ(width, 810);
    ASSERT_EQ(height, 683);
    Raster expected(810, 683);
    FittedCluster picture(810, 683, Particles);
    picture.Draw(expected, coords, radius);
    std::vector<std::uint32_t> drawn;
    for (int y = 0; y < 683; ++y)
        for (int x = 0; x < 810; ++x) drawn.push_back(Rgb(expected.Pixel(x, y)));
    EXPECT_TRUE(png == drawn) << "the PNG is not the fitted picture of --coords";
    // Only white, the frame's black and the seven bands, each band there; the seed drawn.
    std::set<std::uint32_t> allowed = {Rgb(clWhite), Rgb(clBlack)}, bands;
    for (TColor c : PointColourCycle) allowed.insert(Rgb(c));
    for (std::uint32_t word : png) {
        EXPECT_TRUE(allowed.count(word)) << std::hex << word;
        if (word != Rgb(clWhite) && word != Rgb(clBlack)) bands.insert(word);
    }
    EXPECT_EQ(bands.size(), 7u);
    EXPECT_EQ(png[std::size_t(11 + 651 / 2) * 810 + 11 + 778 / 2], Rgb(PointColourCycle[0]))
        << "the seed's pixel";
    EXPECT_EQ(png[std::size_t(10) * 810 + 10], Rgb(clBlack));

    // The animation: the framed seed, then 50 frames at even steps, the last the picture.
    const auto gif = DecodeGifAnimationFile(dir.Path("ws.gif"));
    ASSERT_EQ(gif.frames.size(), 51u);
    EXPECT_EQ(gif.frames.back().screen, png);
    EXPECT_EQ(gif.frames.back().delayCs, 300);
    EXPECT_EQ(gif.frames[1].delayCs, 10);
    Raster at40(810, 683);  // frame 1 holds the first 2000 / 50 particles
    FittedCluster early(810, 683, Particles);
    double radius40 = 0;
    for (int i = 0; i < 40; ++i)
        radius40 = std::max(radius40, std::hypot(coords[i].x, coords[i].y));
    early.Draw(at40, std::span(coords).first(40), radius40);
    std::vector<std::uint32_t> screen40;
    for (int y = 0; y < 683; ++y)
        for (int x = 0; x < 810; ++x) screen40.push_back(Rgb(at40.Pixel(x, y)));
    EXPECT_TRUE(gif.frames[1].screen == screen40) << "frame 1 is not the first 40 particles";

    // --coords-csv: the same points, each walker's moves, all of them the run's steps and jumps.
    const std::vector<std::string> csv = Lines(ReadWholeFile(dir.Path("c.csv")));
    ASSERT_EQ(csv.size(), std::size_t{Particles} + 1);
    EXPECT_EQ(csv[0], "order,x,y,steps");
    long long moves = 0;
    bool each = true;
    for (std::size_t i = 1; i < csv.size(); ++i) {
        const std::string prefix = std::to_string(i) + ',' + std::to_string(coords[i - 1].x) + ',' +
                                   std::to_string(coords[i - 1].y) + ',';
        ASSERT_TRUE(csv[i].starts_with(prefix)) << csv[i];
        const long long walker = std::stoll(csv[i].substr(prefix.size()));
        each = each && walker >= 0;
        moves += walker;
    }
    EXPECT_TRUE(each);
    EXPECT_EQ(moves, steps + jumps);
    EXPECT_FALSE(ReadWholeFile(dir.Path("s.txt")).empty());
    EXPECT_NE(ReadWholeFile(dir.Path("p.svg")).find("<svg"), std::string::npos);

    // Grown in slices of another size (a frame or a particle a slice above, the whole run
    // here), the seed grows the same cluster: the same picture, byte for byte.
    ASSERT_EQ(Render(dir, {"dla", "--model", "witten-sander", "--seed", "11", "--particles",
                           std::to_string(Particles), "-o", dir.Path("again.png")}),
              0);
    EXPECT_EQ(ReadWholeFile(dir.Path("again.png")), ReadWholeFile(dir.Path("ws.png")));
}

TEST(RenderBigCluster, FrameEveryChoosesTheFrames) {
    TempDir dir;
    // 1000 particles, 300 a frame: 300, 600, 900 and the last at 1000, after the seed's frame.
    ASSERT_EQ(Render(dir, {"dla", "--model", "witten-sander", "--seed", "2", "--particles", "1000",
                           "--size", "200x150", "--animate", dir.Path("g.gif"), "--frame-every",
                           "300", "--fps", "20"}),
              0)
        << ReadWholeFile(dir.Path("err"));
    const auto gif = DecodeGifAnimationFile(dir.Path("g.gif"));
    ASSERT_EQ(gif.frames.size(), 5u);
    EXPECT_EQ(gif.frames[1].delayCs, 5);
    EXPECT_NE(gif.frames[0].screen, gif.frames[1].screen);
}

// On a terminal, SIGINT once the progress bar counts some particles: the run stops, writes the
// picture of what grew and an animation whose last frame it is, the summary marked stopped, and
// ends with status 130. (render-big-cluster-test sends it as a shell does, and checks the
// other files.)
TEST(RenderBigCluster, CtrlCWritesTheClusterSoFar) {
    TempDir dir;
    const std::vector<std::string> args = {KELVANE_RENDER, "dla",
                                           "--model",      "witten-sander",
                                           "--seed",       "4",
                                           "--particles",  "100000000",
                                           "-o",           dir.Path("so-far.png"),
                                           "--animate",    dir.Path("so-far.gif"),
                                           "--coords",     dir.Path("so-far.txt")};
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGINT, SIG_DFL);
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The event: the bar has counted a particle. Only a hung program keeps the test waiting.
    std::string text;
    char buffer[4096];
    const std::regex counted("\\] [1-9][0-9]*/100000000 particles");
    bool seen = false;
    for (ssize_t n; !seen && (n = read(terminal, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
        seen = std::regex_search(text, counted);
    }
    EXPECT_TRUE(seen) << text;
    kill(pid, SIGINT);
    // Until the program ends and its terminal closes (EIO).
    for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(terminal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << text;
    EXPECT_EQ(WEXITSTATUS(status), 130) << text;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        text, m, std::regex("dla: stopped by Ctrl-C with (\\d+) of 100000000 particles stuck, ")))
        << text;
    const std::size_t stuck = std::stoull(m[1]);
    EXPECT_GT(stuck, 0u);
    EXPECT_EQ(ReadCoords(dir.Path("so-far.txt")).size(), stuck);
    int width = 0, height = 0;
    const std::vector<std::uint32_t> png = PngScreen(dir.Path("so-far.png"), width, height);
    ASSERT_EQ(png.size(), std::size_t{810} * 683);
    const auto gif = DecodeGifAnimationFile(dir.Path("so-far.gif"));
    ASSERT_GE(gif.frames.size(), 2u);
    EXPECT_EQ(gif.frames.back().screen, png) << "the animation ends on the picture so far";
    EXPECT_NE(gif.frames.front().screen, png) << "something grew after the seed's frame";
}

// --coords and --coords-csv that cannot be written, from either model's run: status 1, the
// reason on standard error as for any other file, the older file as it was and no partial file
// left. The full disk is a file size limit of one block, which the small picture fits and the
// particles' file does not, with its signal ignored so that the write reports the error (it
// holds for root too, unlike a read-only folder).
TEST(RenderBigCluster, ParticlesFilesThatCannotBeWrittenFailAndLeaveTheOldFile) {
    TempDir dir;
    const std::string old = dir.Write("old", "the old particles");
    const std::string fullDisk = "trap '' XFSZ; ulimit -f 1; ";
    const std::vector<std::string> lattice = {"--edge", "60"};
    const std::vector<std::string> unbounded = {"--model", "witten-sander"};
    const struct {
        std::vector<std::string> model;
        std::string option, target, setUp, message;
    } cases[] = {
        {unbounded, "--coords", dir.Path("missing/c.txt"), "",
         "Cannot create file " + dir.Path("missing/c.txt")},
        {unbounded, "--coords-csv", dir.Path("missing/c.csv"), "",
         "Cannot create file " + dir.Path("missing/c.csv")},
        {lattice, "--coords", dir.Path("missing/c.txt"), "",
         "Cannot create file " + dir.Path("missing/c.txt")},
        {unbounded, "--coords", old, fullDisk, "Stream write error"},
        {unbounded, "--coords-csv", old, fullDisk, "Stream write error"},
        {lattice, "--coords", old, fullDisk, "Stream write error"},
        {lattice, "--coords-csv", old, fullDisk, "Stream write error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model.back() + " " + c.option + " " + c.target + " " + c.setUp);
        std::vector<std::string> args = {"dla",    "--seed", "3",  "--particles",     "500",
                                         "--size", "40x30",  "-o", dir.Path("p.png"), c.option,
                                         c.target};
        args.insert(args.begin() + 1, c.model.begin(), c.model.end());
        std::filesystem::remove(dir.Path("p.png"));
        EXPECT_EQ(Render(dir, args, c.setUp), 1);
        EXPECT_EQ(ReadWholeFile(dir.Path("err")), "kelvane-render: " + c.message + "\n");
        EXPECT_EQ(ReadWholeFile(old), "the old particles");
        // Written before the particles' file: the failure was that file's.
        EXPECT_TRUE(std::filesystem::exists(dir.Path("p.png")));
        // The picture, old, out and err: nothing else.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path("")), {}), 4);
    }
}

// A bad command line: one line on standard error, status 2, nothing written.
TEST(RenderBigCluster, ABadCommandLineWritesNothing) {
    const std::vector<std::vector<std::string>> cases = {
        {"--walk", "steps"},
        {"--model", "witten-sander", "--walk", "hops"},
        {"--model", "witten-sander", "--seed-shape", "line"},
        {"--model", "witten-sander", "--edge", "300"},
        {"--model", "witten-sander", "--steps", "300"},
        {"--model", "witten-sander", "--particles", "0"},
        {"--model", "witten-sander", "--particles", "3000000000"},
    };
    for (std::vector<std::string> args : cases) {
        TempDir dir;
        args.insert(args.begin(), "dla");
        args.insert(args.end(), {"-o", dir.Path("o.png"), "--coords", dir.Path("c.txt")});
        SCOPED_TRACE(args[1] + " " + args[2] + " " + args[3]);
        EXPECT_EQ(Render(dir, args), 2);
        const std::vector<std::string> err = Lines(ReadWholeFile(dir.Path("err")));
        ASSERT_EQ(err.size(), 1u);
        EXPECT_TRUE(err[0].starts_with("kelvane-render: ")) << err[0];
        EXPECT_EQ(ReadWholeFile(dir.Path("out")), "");
        EXPECT_FALSE(std::filesystem::exists(dir.Path("o.png")));
        EXPECT_FALSE(std::filesystem::exists(dir.Path("c.txt")));
    }
}

}  // namespace
}  // namespace kelvane
