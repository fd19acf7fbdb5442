// kelvane-render --animate as a user runs it: the animation's last frame is the still picture
// written beside it, and a target that cannot be written fails cleanly, leaving no file.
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
// goes to the file "log" in dir.
int Render(const TempDir& dir, const std::vector<std::string>& args) {
    std::string command = "'" KELVANE_RENDER "'";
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

TEST(RenderAnimation, ATargetThatCannotBeWrittenFailsAndLeavesNoFile) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path("folder.gif"));
    const std::string old = dir.Write("old.gif", "old");
    struct Case {
        std::string target;
        std::string message;
    };
    const std::vector<Case> cases = {
        {dir.Path("folder.gif"),
         "kelvane-render: Cannot create file " + dir.Path("folder.gif") + "\n"},
        {dir.Path("missing/g.gif"),
         "kelvane-render: Cannot create file " + dir.Path("missing/g.gif") + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(Render(dir, {"dla", "--seed", "1", "--particles", "50", "--edge", "20",
                               "--animate", c.target}),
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
