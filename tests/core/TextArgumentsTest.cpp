#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextArguments.h"

namespace kelvane {
namespace {

TEST(TextArguments, ReplacesTheMarksItHasArgumentsForInOnePass) {
    struct Case {
        const char* text;
        std::vector<std::string> arguments;
        const char* expected;
    };
    const Case cases[] = {
        {"%1 and %2", {"a", "b"}, "a and b"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        // An argument's own marks are not read again.
        {"%1 %2", {"%2", "x"}, "%2 x"},
        {"%1", {"100%"}, "100%"},
        // Marks with no argument stay as written: %0, one past the last, a lone % at the end.
        {"%0 %1 %3", {"a", "b"}, "%0 a %3"},
        {"50% of %1%", {"n"}, "50% of n%"},
        // One digit a mark: %12 is the first argument and a 2.
        {"%12", {"a"}, "a2"},
        {"%9", {"1", "2", "3", "4", "5", "6", "7", "8", "nine"}, "nine"},
        {"", {"a"}, ""},
        {"%%1", {"a"}, "%a"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithArguments(c.text, c.arguments), c.expected) << c.text;
}

}  // namespace
}  // namespace kelvane
