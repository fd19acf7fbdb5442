// kelvane-render --animate as a user runs it: the animation's last frame is the still picture
// written beside it, the frame options reach the file, and a target that cannot be written fails
// cleanly, leaving no file of its own and an older one whole.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GifFrames.h"
#include "ScriptedHost.h"

namespace kelvane {
namespace {

using testing::DecodeGifAnimationFile;
using testing::ReadWholeFile;
using testing::TempDir;

// Runs kelvane-render with the arguments (each quoted) and returns its exit status; its output
// goes to the file "log" in dir. The shell runs setUp first, in the same process.
int Render(const TempDir& dir, const std::vector<std::string>& args,
           const std::string& setUp = "") {
    std::string command = setUp + "'" KELVANE_RENDER "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " >'" + dir.Path("log") + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A 24-bit BMP's pixels as 0xRRGGBB words, top row first.
std::vector<std::uint32_t> BmpScreen(const std::string& path, int width, int height) {
    const std::string bmp = ReadWholeFile(path);
    const std::size_t stride = (std::size_t(width) * 3 + 3) / 4 * 4;
    EXPECT_EQ(bmp.size(), 54 + stride * height);
    std::vector<std::uint32_t> screen;
    for (int y = 0; y < height; ++y) {
        const std::size_t row = 54 + stride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(bmp.data() + row + 3 * x);
            screen.push_back((std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0]);
        }
    }
    return screen;
}

TEST(RenderAnimation, TheLastFrameIsTheStillPicture) {
    TempDir dir;
    std::string data;
    for (int i = 0; i < 450; ++i)
        data += std::to_string(i % 90 * 0.1) + ' ' + std::to_string(i * 0.01) + '\n';
    const std::string dataFile = dir.Write("data.txt", data);
    const std::vector<std::vector<std::string>> runs = {
        {"dla", "--seed", "5", "--particles", "300", "--edge", "30"},
        {"dla", "--seed", "6", "--particles", "300", "--edge", "30", "--xgain", "3",
         "--frame-every", "7"},
        {"xy", dataFile, "--origin", "lower-left", "--xgain", "50", "--ygain", "60"},
    };
    for (std::vector<std::string> args : runs) {
        SCOPED_TRACE(args[0] + " " + args[2]);
        args.insert(args.end(), {"--size", "200x150", "-o", dir.Path("still.bmp"), "--animate",
                                 dir.Path("growth.gif")});
        ASSERT_EQ(Render(dir, args), 0) << ReadWholeFile(dir.Path("log"));
        const auto gif = DecodeGifAnimationFile(dir.Path("growth.gif"));
        ASSERT_GE(gif.frames.size(), 4u);
        EXPECT_EQ(gif.frames.back().screen, BmpScreen(dir.Path("still.bmp"), 200, 150));
        EXPECT_NE(gif.frames.front().screen, gif.frames.back().screen) << "the picture grows";
    }
    // Without -o only the animation is written, the same one.
    const std::string first = ReadWholeFile(dir.Path("growth.gif"));
    ASSERT_EQ(Render(dir, {"xy", dataFile, "--origin", "lower-left", "--xgain", "50", "--ygain",
                           "60", "--size", "200x150", "--animate", dir.Path("only.gif")}),
              0);
    EXPECT_EQ(ReadWholeFile(dir.Path("only.gif")), first);
}

// --fps and --frame-every shape the file: 8 frames a second are 12.5 hundredths, written as 13,
// and 30 points 7 a frame make 5 frames after the first.
TEST(RenderAnimation, TheFrameOptionsReachTheAnimation) {
    TempDir dir;
    std::string data;
    for (int i = 0; i < 30; ++i) data += std::to_string(i) + ' ' + std::to_string(i % 5) + '\n';
    const std::string dataFile = dir.Write("data.txt", data);
    ASSERT_EQ(Render(dir, {"xy", dataFile, "--xgain", "1", "--ygain", "1", "--size", "100x80",
                           "--animate", dir.Path("g.gif"), "--fps", "8", "--frame-every", "7"}),
              0)
        << ReadWholeFile(dir.Path("log"));
    const auto gif = DecodeGifAnimationFile(dir.Path("g.gif"));
    ASSERT_EQ(gif.frames.size(), 1u + 5u);
    for (std::size_t k = 0; k + 1 < gif.frames.size(); ++k)
        EXPECT_EQ(gif.frames[k].delayCs, 13) << "frame " << k;
    EXPECT_EQ(gif.frames.back().delayCs, 300);
}

TEST(RenderAnimation, ATargetThatCannotBeWrittenFailsAndLeavesNoFile) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path("folder.gif"));
    const std::string old = dir.Write("old.gif", "old");
    struct Case {
        std::string setUp;
        std::string target;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"", dir.Path("folder.gif"),
         "kelvane-render: Cannot create file " + dir.Path("folder.gif") + "\n"},
        {"", dir.Path("missing/g.gif"),
         "kelvane-render: Cannot create file " + dir.Path("missing/g.gif") + "\n"},
        // Over an older animation, a write that fails once the new one is under way: a file size
        // limit of one block, far below the animation's kilobytes, with its signal ignored so
        // that the write reports the error (it holds for root too, unlike a read-only folder).
        {"trap '' XFSZ; ulimit -f 1; ", old, "kelvane-render: Stream write error\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(Render(dir,
                         {"dla", "--seed", "1", "--particles", "50", "--edge", "20", "--animate",
                          c.target},
                         c.setUp),
                  1);
        const std::string log = ReadWholeFile(dir.Path("log"));
        EXPECT_TRUE(log.ends_with(c.message)) << log;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path("folder.gif")));
    EXPECT_EQ(ReadWholeFile(old), "old");
    // Nothing else: no temporary file left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path("")), {}), 3);
}

}  // namespace
}  // namespace kelvane
