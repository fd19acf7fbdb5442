/*
 * Checks, through tables of cases, how text becomes a 32-bit integer, how two integers divide, how
 * an error message is ended for display and which typed characters pass a filter. Refusals arrive
 * as Exception with an exact wording, and the display rule is tried on those same wordings. The
 * tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "Exception.h"
#include "FieldRules.h"

namespace kelvane {
namespace {

struct IntCase {
    const char* text;
    std::int32_t value;
};

TEST(StrToInt, AcceptsDecimalAndHexadecimalForms) {
    // Hexadecimal digits give the 32-bit pattern, not a magnitude, so $FFFFFFFF is -1, while
    // decimal text must lie within the signed range. Leading zeros don't count towards the width:
    // $000000001 has nine digits and is still 1.
    const IntCase cases[] = {
        {"0", 0},
        {"100", 100},
        {"+5", 5},
        {"-0", 0},
        {"-17", -17},
        {"   42", 42},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"007", 7},
        {"$1F", 31},
        {"x10", 16},
        {"X10", 16},
        {"0x10", 16},
        {"0XfF", 255},
        {"$FFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"$000000001", 1},
        {" $A", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt(c.text), c.value);
    }
}

TEST(StrToInt, RefusesEverythingElseQuotingTheTextExactly) {
    // Spaces may lead but not trail, a tab may not lead, and a sign can't stand before a
    // hexadecimal prefix. $100000000 needs 33 bits.
    const char* cases[] = {"",    " ",   "-",          "+",           ".",
                           "1.5", "1e3", "1,000",      "5 ",          "\t5",
                           "+-5", "- 5", "2147483648", "-2147483649", "99999999999999999999",
                           "$",   "0x",  "$100000000", "-$1",         "+0x1",
                           "$1G", "abc", "１"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST(IntDivide, TruncatesTowardZeroAndRefusesZero) {
    EXPECT_EQ(IntDivide(1000, 7), 142);
    EXPECT_EQ(IntDivide(1000, -5), -200);
    EXPECT_EQ(IntDivide(100, 1001), 0);
    // The true quotient, 2147483648, is one above the largest int32, so the result wraps to
    // INT32_MIN; a plain int division would be undefined here.
    EXPECT_EQ(IntDivide(INT32_MIN, -1), INT32_MIN);
    try {
        IntDivide(100, 0);
        ADD_FAILURE() << "divided by zero";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Division by zero");
    }
}

TEST(ErrorDisplayText, AppendsAFullStopAfterCodesAbove46) {
    // The full stop is itself code 46, so "Done." gains no second one; '!' (33), ')' (41), space
    // and newline are lower still.
    const std::pair<const char*, const char*> cases[] = {
        {"Division by zero", "Division by zero."},
        {"'x' is not a valid integer value", "'x' is not a valid integer value."},
        {"error 7", "error 7."},
        {"已经结束", "已经结束."},  // the last byte of a multi-byte character counts
        {"Done.", "Done."},
        {"Really!", "Really!"},
        {"(see above)", "(see above)"},
        {"trailing space ", "trailing space "},
        {"two lines\n", "two lines\n"},
        {"", ""},
    };
    for (const auto& [message, shown] : cases) EXPECT_EQ(ErrorDisplayText(message), shown);
}

TEST(KeyFilters, SpeedAndGainsTakeSignsAndPointsCountsOnlyPlus) {
    struct Case {
        char typed;
        bool signedPasses;
        bool countPasses;
    };
    const Case cases[] = {
        {'0', true, true},      {'9', true, true},
        {'+', true, true},      {'\b', true, true},
        {'-', true, false},     {'.', true, false},
        {'a', false, false},    {'e', false, false},
        {' ', false, false},    {',', false, false},
        {'\r', false, false},   {'\x1B', false, false},
        {'\x03', false, false}, {'\0', false, false},
        {'\xB0', false, false},  // a lead byte of a double-byte character: negative as signed
        {'\xFF', false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.typed));
        // A filter hands back the character it passes and '\0' for one it refuses, so the '\0' row
        // expects '\0' either way.
        EXPECT_EQ(SignedNumberKeyFilter(c.typed), c.signedPasses ? c.typed : '\0');
        EXPECT_EQ(CountKeyFilter(c.typed), c.countPasses ? c.typed : '\0');
    }
}

}  // namespace
}  // namespace kelvane
