// kelvane-render xy's summary as a user reads it: every pair read counts as drawn, those that
// map off the raster too.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "ScriptedHost.h"

namespace kelvane {
namespace {

using testing::ReadWholeFile;
using testing::TempDir;

TEST(RenderXy, CountsThePairsOffTheRasterAmongThePointsDrawn) {
    struct Case {
        const char* what;
        const char* pairs;
        const char* size;
        const char* summary;  // the start of the line
    };
    const Case cases[] = {
        {"one of three off the raster", "0 0\n100 100\n0.5 0.5\n", "810x683",
         "xy: 3 points drawn in 4 passes, "},
        {"all off a small raster", "9 9\n-9 -9\n", "40x30", "xy: 2 points drawn in 3 passes, "},
        {"on the raster", "0.1 0.1\n", "810x683", "xy: 1 points drawn in 2 passes, "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string data = dir.Write("pairs.txt", c.pairs);
        const std::string command = "'" KELVANE_RENDER "' xy '" + data + "' --size " + c.size +
                                    " -o '" + dir.Path("out.bmp") + "' >'" + dir.Path("log") +
                                    "' 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << ReadWholeFile(dir.Path("log"));
        EXPECT_EQ(ReadWholeFile(dir.Path("log")).rfind(c.summary, 0), 0u)
            << ReadWholeFile(dir.Path("log"));
    }
}

}  // namespace
}  // namespace kelvane
