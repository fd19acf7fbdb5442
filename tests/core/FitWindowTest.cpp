// The page's two fit-window fields read as kelvane-render dla reads --fit-from and --fit-to: an
// empty field is the default, the first refusal is the one worded, and a refused window leaves
// the default rather than half of what was typed.
#include <gtest/gtest.h>

#include "FitWindow.h"
#include "TextArguments.h"

namespace kelvane::render {
namespace {

TEST(FitWindow, TheFieldsReadAsTheRenderersOptions) {
    struct Case {
        const char* from;
        const char* to;
        SeedShape shape;
        MassRadiusWindow window;
        const char* refused;  // the renderer's line, or null
    };
    const Case cases[] = {
        {"", "", SeedShape::Point, {}, nullptr},
        {"", "", SeedShape::Line, {}, nullptr},
        {"3", "", SeedShape::Point, {3.0, {}}, nullptr},
        {"", "2.5", SeedShape::Point, {{}, 2.5}, nullptr},
        {"1", "1e2", SeedShape::Point, {1.0, 100.0}, nullptr},
        {"0.5",
         "x",
         SeedShape::Point,
         {},
         "invalid value for --fit-from: '0.5' (a number of lattice units, 1 or more)"},
        {"3",
         "x",
         SeedShape::Point,
         {},
         "invalid value for --fit-to: 'x' (a number of lattice units, 1 or more)"},
        {" 3",
         "",
         SeedShape::Point,
         {},
         "invalid value for --fit-from: ' 3' (a number of lattice units, 1 or more)"},
        {"5",
         "3",
         SeedShape::Point,
         {},
         "--fit-to must be more than --fit-from: '3' is not more than '5'"},
        {"",
         "2",
         SeedShape::Point,
         {},
         "--fit-to must be more than --fit-from: '2' is not more than '2' (--fit-from's default)"},
        {"",
         "4",
         SeedShape::Line,
         {},
         "--fit-to does not apply to the line seed, which has no mass-radius fit"},
        {"3",
         "4",
         SeedShape::Line,
         {},
         "--fit-from does not apply to the line seed, which has no mass-radius fit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " | " + c.to);
        const FitWindowReading reading = ReadFitWindow(c.from, c.to, c.shape);
        EXPECT_EQ(reading.window, c.window);
        if (c.refused) {
            ASSERT_TRUE(reading.refused);
            EXPECT_EQ(WithArguments(reading.refused->text, reading.refused->arguments), c.refused);
        } else {
            EXPECT_FALSE(reading.refused);
        }
    }
}

}  // namespace
}  // namespace kelvane::render
