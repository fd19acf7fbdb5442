/*
 * Three plotting rules are checked against fixed tables: where the origin sits in a frame, how
 * long to wait per point, and which colour a point gets by its number. ApplyDelayRule is the one
 * that keeps state: it updates PointDelayMs in the PlotVariables it is given, and returns new text
 * for the speed field when the delay ends at 0. A bad speed throws and leaves the delay as it was.
 */
#include <gtest/gtest.h>

#include "Exception.h"
#include "draw/PlotRules.h"

namespace kelvane {
namespace {

TEST(OriginRule, CentreIsNotTheFrameMiddleAndLowerLeftIsBelowTheFrame) {
    const PlotOrigin centre = OriginRule(810, 683, OriginKind::Centre);
    EXPECT_EQ(centre.OriginX, 395.0f);
    EXPECT_EQ(centre.OriginY, 331.0f);
    const PlotOrigin lowerLeft = OriginRule(810, 683, OriginKind::LowerLeft);
    EXPECT_EQ(lowerLeft.OriginX, 10.0f);
    EXPECT_EQ(lowerLeft.OriginY, 665.0f);
}

TEST(DelayRule, FollowsTheSpeedTable) {
    struct Case {
        const char* speed;
        std::int32_t before;
        std::int32_t numerator;
        std::int32_t delay;
        const char* rewritten;  // nullptr: the field keeps its text
    };
    // The delay is numerator / speed in whole numbers: 1000 / 7 gives 142. A quotient of 0 (100 /
    // 500) or below (1000 / -5) leaves the delay at 0 and asks for "1000" in the field.
    const Case cases[] = {
        {"100", 0, 1000, 10, nullptr}, {"100", 0, 100, 1, nullptr},  {"1", 0, 1000, 1000, nullptr},
        {"1", 0, 100, 100, nullptr},   {"7", 0, 1000, 142, nullptr}, {"7", 0, 100, 14, nullptr},
        {"500", 0, 1000, 2, nullptr},  {"500", 0, 100, 0, "1000"},   {"1000", 0, 1000, 1, nullptr},
        {"1001", 0, 1000, 0, "1000"},  {"-5", 0, 1000, 0, "1000"},   {"-5", 0, 100, 0, "1000"},
        {"", 142, 1000, 142, nullptr},  // an empty field keeps the last run's delay
        {"", 142, 100, 142, nullptr},  {"", 0, 1000, 0, "1000"},     {" 10", 0, 1000, 100, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.speed) + " / " + std::to_string(c.numerator));
        PlotVariables vars{c.before, 0};
        const auto rewritten = ApplyDelayRule(c.speed, c.numerator, vars);
        EXPECT_EQ(vars.PointDelayMs, c.delay);
        if (c.rewritten)
            EXPECT_EQ(rewritten, std::string(c.rewritten));
        else
            EXPECT_FALSE(rewritten.has_value());
    }
}

TEST(DelayRule, ABadSpeedFailsAndKeepsTheDelay) {
    // A space after the number is refused, although the table above accepts one before it.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "Division by zero"},
        {"1.5", "'1.5' is not a valid integer value"},
        {"-", "'-' is not a valid integer value"},
        {"5 ", "'5 ' is not a valid integer value"},
    };
    for (const auto& [speed, message] : cases) {
        PlotVariables vars{142, 0};
        try {
            ApplyDelayRule(speed, 1000, vars);
            ADD_FAILURE() << speed;
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), message);
        }
        EXPECT_EQ(vars.PointDelayMs, 142);
    }
}

TEST(ColourStep, TheFirstBlockHas99PointsThenBlocksOf100) {
    // The colours follow n / 100 modulo 7: 399 gives 3, clGreen, and 800 gives 8 and so 1,
    // clOlive. Numbering the points from 1 is what leaves the first block one short.
    const std::pair<std::int64_t, TColor> cases[] = {
        {1, clRed},      {99, clRed},    {100, clOlive},      {199, clOlive},
        {200, clYellow}, {399, clGreen}, {400, clMoneyGreen}, {500, clBlue},
        {699, clPurple}, {700, clRed},   {799, clRed},        {800, clOlive},
    };
    for (const auto& [n, colour] : cases) EXPECT_EQ(ColourForPoint(n), colour) << n;
}

}  // namespace
}  // namespace kelvane
