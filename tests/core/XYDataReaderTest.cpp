#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <string>

#include "ScriptedHost.h"
#include "XYDataReader.h"

namespace kelvane {
namespace {

using testing::TempDir;

constexpr float Unchanged = 99.0f;  // the caller's value before a read

struct ReadCase {
    const char* name;
    std::string text;
    float first;  // v after the first read
    bool firstEnd, firstFailed;
    float second;  // v after a second read, started from Unchanged
    bool secondEnd, secondFailed;
};

// Every row starts with a fresh reader at the text shown; the flags are those after each read.
TEST(XYDataReader, ReadsByTheTable) {
    const std::string z = "\x1A";
    const ReadCase cases[] = {
        {"number at the end", "12", 12, true, false, Unchanged, true, true},
        {"number then line break", "12\n", 12, false, false, Unchanged, true, true},
        {"Ctrl-Z ends the text", "12\n" + z + "34 56", 12, false, false, Unchanged, true, true},
        {"plus sign", "+5 ", 5, false, false, Unchanged, true, true},
        {"minus point", "-.5 ", -0.5f, false, false, Unchanged, true, true},
        {"trailing point", "5. ", 5, false, false, Unchanged, true, true},
        {"leading point", ".5 ", 0.5f, false, false, Unchanged, true, true},
        {"exponent with plus", "1E+03 ", 1000, false, false, Unchanged, true, true},
        {"negative exponent", "2.5e-1 ", 0.25f, false, false, Unchanged, true, true},
        {"sign splits numbers", "1-2 ", 1, false, false, -2, false, false},
        {"second point splits", "1.2.3 ", 1.2f, false, false, 0.3f, false, false},
        {"comma", "1,5 ", 1, false, false, 0, false, true},
        {"hexadecimal", "0x1F ", 0, false, false, 0, false, true},
        {"letter after digits", "3a ", 3, false, false, 0, false, true},
        {"word", "abc ", 0, false, true, Unchanged, false, true},
        {"lone minus", "- ", 0, false, true, Unchanged, false, true},
        {"lone point", ". ", 0, false, true, Unchanged, false, true},
        {"exponent without digits", "1e ", 1, false, true, Unchanged, false, true},
        {"exponent without digits at the end", "1e", 1, true, true, Unchanged, true, true},
        {"exponent sign without digits", "1e- ", 1, false, true, Unchanged, false, true},
        {"white space only", " \t\r\n\v\f ", Unchanged, true, true, Unchanged, true, true},
        {"empty file", "", Unchanged, true, true, Unchanged, true, true},
        {"Chinese text", "\xCA\xFD\xBE\xDD", 0, false, true, Unchanged, false, true},
        {"Ctrl-Z first", z + "12", Unchanged, true, true, Unchanged, true, true},
        {"lone minus at the end", "-", 0, true, true, Unchanged, true, true},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XYDataReader reader(dir.Write("data.txt", c.text));
        float v = Unchanged;
        reader.ReadNumber(v);
        EXPECT_EQ(v, c.first);
        EXPECT_EQ(reader.AtEndOfData(), c.firstEnd);
        EXPECT_EQ(reader.ReadFailed(), c.firstFailed);
        v = Unchanged;
        reader.ReadNumber(v);
        EXPECT_EQ(v, c.second);
        EXPECT_EQ(reader.AtEndOfData(), c.secondEnd);
        EXPECT_EQ(reader.ReadFailed(), c.secondFailed);
    }
}

TEST(XYDataReader, ConvertsThroughDoubleToSingle) {
    struct Case {
        const char* text;
        float value;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"0.1", static_cast<float>(0.1)},
        {"-0.004", static_cast<float>(-0.004)},
        {"3.4028235e38", 3.4028235e38f},
        {"3.5e38", inf},  // beyond single range: an infinity
        {"-1e39", -inf},
        {"1e400", inf},   // beyond double range as well
        {"1e-50", 0.0f},
        {"0.000000000000000000000000000000000000000000000000001e51", 1.0f},
        {"123456789", 123456792.0f},
        // Just above halfway between two floats: straight to single it would round up; through
        // double it becomes the exact halfway point and rounds to even.
        {"1.00000005960464477539062500000000000000000000000000000001", 1.0f},
        {"1e99999999999999999999", inf},
        {"-0", -0.0f},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        XYDataReader reader(dir.Write("data.txt", std::string(c.text) + " "));
        float v = Unchanged;
        EXPECT_TRUE(reader.ReadNumber(v));
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(std::signbit(v), std::signbit(c.value));
    }
}

TEST(XYDataReader, ReadsANumberLongerThanItsBufferCorrectlyRounded) {
    // Two million digits of 0.333...; then a second number that must still be found.
    TempDir dir;
    const std::string longNumber = "0." + std::string(2'000'000, '3');
    XYDataReader reader(dir.Write("long.txt", longNumber + "\n7\n"));
    float v = 0;
    EXPECT_TRUE(reader.ReadNumber(v));
    EXPECT_EQ(v, static_cast<float>(1.0 / 3.0));
    EXPECT_TRUE(reader.ReadNumber(v));
    EXPECT_EQ(v, 7.0f);
    // A long integer part keeps its magnitude.
    XYDataReader big(dir.Write("big.txt", "1" + std::string(30, '0') + std::string(900, '0') + "e-900 "));
    EXPECT_TRUE(big.ReadNumber(v));
    EXPECT_EQ(v, 1e30f);
}

TEST(XYDataReader, StreamsAcrossBufferBoundaries) {
    // Numbers of varying width so that every buffer boundary falls somewhere inside one.
    std::string text;
    for (int i = 0; i < 100'000; ++i) text += std::to_string(i) + (i % 2 ? "\r\n" : " -0.5e1 ");
    TempDir dir;
    XYDataReader reader(dir.Write("many.txt", text));
    for (int i = 0; i < 100'000; ++i) {
        float v = 0;
        ASSERT_TRUE(reader.ReadNumber(v)) << i;
        ASSERT_EQ(v, static_cast<float>(i));
        if (i % 2 == 0) {
            ASSERT_TRUE(reader.ReadNumber(v));
            ASSERT_EQ(v, -5.0f);
        }
    }
    float v = 0;
    EXPECT_FALSE(reader.ReadNumber(v));
    EXPECT_TRUE(reader.AtEndOfData());
}

TEST(XYDataReader, NamesTheLineAndTextOfABadNumber) {
    struct Case {
        const char* text;
        std::int64_t line;
        const char* bad;
    };
    const Case cases[] = {
        {"1 2\n3 4\nabc 5\n", 3, "abc"},
        {"1 2\r\n3 4\r\n5 6x\r\n", 3, "x"},
        {"1 2\r3 4\r\r5,5\n", 4, ",5"},
        {"1e+\n", 1, "1e+"},
        {"7 \xB5\xE3 8", 1, "\\xB5\\xE3"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        XYDataReader reader(dir.Write("bad.txt", c.text));
        float v = 0;
        while (reader.ReadNumber(v)) {
        }
        EXPECT_TRUE(reader.MetBadNumber());
        EXPECT_EQ(reader.BadLine(), c.line);
        EXPECT_EQ(reader.BadText(), c.bad);
    }
}

TEST(XYDataReader, AFileThatCannotBeOpenedFailsFromTheStart) {
    TempDir dir;
    const std::string paths[] = {dir.Path("missing.txt"), dir.Path("")};
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        XYDataReader reader(path);
        EXPECT_TRUE(reader.ReadFailed());
        float v = Unchanged;
        reader.ReadNumber(v);
        EXPECT_EQ(v, Unchanged);
        EXPECT_FALSE(reader.AtEndOfData());
        EXPECT_FALSE(reader.MetBadNumber());
    }
}

TEST(XYDataReader, AFifoWithoutWriterReadsAsEmptyWithoutBlocking) {
    TempDir dir;
    const std::string fifo = dir.Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    XYDataReader reader(fifo);
    float v = Unchanged;
    EXPECT_FALSE(reader.ReadNumber(v));
    EXPECT_TRUE(reader.AtEndOfData());
}

TEST(XYDataReader, ADeviceOfZeroBytesIsABadNumberAtOnce) {
    XYDataReader reader("/dev/zero");
    float v = Unchanged;
    EXPECT_FALSE(reader.ReadNumber(v));
    EXPECT_TRUE(reader.MetBadNumber());
    EXPECT_EQ(reader.BadText().substr(0, 8), "\\x00\\x00");
}

}  // namespace
}  // namespace kelvane
