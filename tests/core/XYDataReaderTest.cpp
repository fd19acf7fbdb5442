#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "ScriptedHost.h"
#include "xydata/XYDataReader.h"

namespace kelvane {
namespace {

#ifndef _WIN32
using testing::Fifo;
#endif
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
std::vector<ReadCase> TableOfReads() {
    const std::string z = "\x1A";
    return {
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
}

void ExpectReadsOfTheTable(XYDataReader& reader, const ReadCase& c) {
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

// Streams are FIFOs and terminals here; the Windows build tests its pipes on their own.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// The writer of a stream that sends one byte each time the reader waits, so that every number
// arrives split across waits. The FIFO has no writer until the reader's first wait, and the
// writer closes once everything is sent.
XYDataReader::WaitHandler TrickleWriter(Fifo& fifo, std::string text) {
    return [&fifo, text = std::move(text), sent = std::size_t{0}, closed = false]() mutable {
        if (closed) {
            ADD_FAILURE() << "waited on after the writer closed";
            return true;
        }
        if (sent < text.size()) {
            fifo.Write(text.substr(sent++, 1));
        } else {
            if (!fifo.WriterOpen()) fifo.OpenWriter();  // an empty text: a writer comes and goes
            fifo.CloseWriter();
            closed = true;
        }
        return false;
    };
}
#endif

TEST(XYDataReader, ReadsByTheTable) {
    TempDir dir;
    for (const auto& c : TableOfReads()) {
        SCOPED_TRACE(c.name);
        XYDataReader reader(dir.Write("data.txt", c.text));
        ExpectReadsOfTheTable(reader, c);
    }
}

// Node gives the browser's build no FIFOs, pipes, sockets, terminals or umask.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// The same answers from a FIFO that a program writes a byte at a time: a Ctrl-Z ends the text
// while the writer still holds the FIFO open, with the rest of its bytes unsent.
TEST(XYDataReader, ReadsAStreamByTheSameTableAsItTricklesIn) {
    for (const auto& c : TableOfReads()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Fifo fifo(dir);
        XYDataReader reader(fifo.Path(), TrickleWriter(fifo, c.text));
        EXPECT_TRUE(reader.IsStream());
        ExpectReadsOfTheTable(reader, c);
    }
}
#endif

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
        {"1e400", inf},  // beyond double range as well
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
    XYDataReader big(
        dir.Write("big.txt", "1" + std::string(30, '0') + std::string(900, '0') + "e-900 "));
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
        {"1 2\n3 4\nabc 5\n", 3, "abc"},   {"1 2\r\n3 4\r\n5 6x\r\n", 3, "x"},
        {"1 2\r3 4\r\r5,5\n", 4, ",5"},    {"1e+\n", 1, "1e+"},
        {"7 \xB5\xE3 8", 1, "\\xB5\\xE3"},
    };
    auto expectNamed = [](XYDataReader& reader, const Case& c) {
        float v = 0;
        while (reader.ReadNumber(v)) {
        }
        EXPECT_TRUE(reader.MetBadNumber());
        EXPECT_EQ(reader.BadLine(), c.line);
        EXPECT_EQ(reader.BadText(), c.bad);
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        XYDataReader reader(dir.Write("bad.txt", c.text));
        expectNamed(reader, c);
    }
// Node gives the browser's build no FIFOs, pipes, sockets, terminals or umask.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    // Through a pipe a byte at a time: the same line and the whole text, however it was cut.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("stream ") + c.text);
        TempDir streamDir;
        Fifo fifo(streamDir);
        XYDataReader reader(fifo.Path(), TrickleWriter(fifo, c.text));
        expectNamed(reader, c);
    }
#endif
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

// Node gives the browser's build no FIFOs, pipes, sockets, terminals or umask.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
TEST(XYDataReader, AFifoWaitsForAWriterAndEndsWhenTheLastOneCloses) {
    TempDir dir;
    Fifo fifo(dir);
    int second = -1;
    int waits = 0;
    XYDataReader reader(fifo.Path(), [&] {
        switch (++waits) {
            case 1:  // no writer yet: the wait goes on
                break;
            case 2:  // two writers; the first sends a number
                fifo.OpenWriter();
                second = ::open(fifo.Path().c_str(), O_WRONLY | O_CLOEXEC);
                fifo.Write("5 ");
                break;
            case 3:  // the first closes, the second sends a number that may go on
                fifo.CloseWriter();
                EXPECT_EQ(::write(second, "6", 1), 1);
                break;
            case 4:  // the last writer closes
                ::close(second);
                break;
            default:
                ADD_FAILURE() << "waited on after the last writer closed";
                return true;
        }
        return false;
    });
    float v = Unchanged;
    EXPECT_TRUE(reader.ReadNumber(v));
    EXPECT_EQ(v, 5.0f);
    EXPECT_EQ(waits, 2);
    EXPECT_TRUE(reader.ReadNumber(v));
    EXPECT_EQ(v, 6.0f);
    EXPECT_TRUE(reader.AtEndOfData());
    EXPECT_EQ(waits, 4);
}

TEST(XYDataReader, AWaitGivenUpStoresNothingAndEndsTheReading) {
    struct Case {
        const char* name;
        std::string sent;  // before the reads; empty: no writer at all
        int numbersBefore;
    };
    const Case cases[] = {
        {"no writer yet", "", 0},
        {"a silent writer", "1 2\n", 2},
        {"a writer silent in the middle of a number", "1 2\n3", 2},
        {"a writer silent after an exponent mark", "1 2\n3e", 2},
    };
    using Clock = std::chrono::steady_clock;
    constexpr auto giveUpAfter = std::chrono::milliseconds(60);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Fifo fifo(dir);
        int calls = 0;
        Clock::time_point readStart;
        XYDataReader reader(fifo.Path(), [&] {
            ++calls;
            return Clock::now() - readStart >= giveUpAfter;
        });
        if (!c.sent.empty()) fifo.Write(c.sent);
        float v = Unchanged;
        for (int i = 0; i < c.numbersBefore; ++i) EXPECT_TRUE(reader.ReadNumber(v));
        EXPECT_EQ(calls, 0);

        v = Unchanged;
        readStart = Clock::now();
        EXPECT_FALSE(reader.ReadNumber(v));
        const auto waited = Clock::now() - readStart;
        EXPECT_EQ(v, Unchanged);
        EXPECT_TRUE(reader.WaitGivenUp());
        EXPECT_TRUE(reader.ReadFailed());
        EXPECT_FALSE(reader.AtEndOfData());
        EXPECT_FALSE(reader.MetBadNumber());
        // The handler came every slice: the wait ended soon after it was given up (the slack is
        // for a loaded machine), and it did not spin in between.
        EXPECT_LT(waited, giveUpAfter + std::chrono::milliseconds(100));
        EXPECT_LT(calls, 20);

        // Whatever comes later stays unread.
        fifo.Write(" 4 ");
        EXPECT_FALSE(reader.ReadNumber(v));
        EXPECT_EQ(v, Unchanged);
    }
}

TEST(XYDataReader, ATerminalIsReadAsAStreamUntilItsEndOfFileKey) {
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0)
        GTEST_SKIP() << "no pseudo-terminal here";
    const std::string lines[] = {"1 2\n", "3 4\n", "\x04"};  // the last: Ctrl-D
    std::size_t typed = 0;
    XYDataReader reader(::ptsname(terminal), [&] {
        if (typed < std::size(lines)) {
            EXPECT_GT(::write(terminal, lines[typed].data(), lines[typed].size()), 0);
        }
        ++typed;
        return typed > std::size(lines) + 50;  // a second of waiting: the key went unseen
    });
    EXPECT_TRUE(reader.IsStream());
    float v = Unchanged;
    for (float expected : {1.0f, 2.0f, 3.0f, 4.0f}) {
        EXPECT_TRUE(reader.ReadNumber(v));
        EXPECT_EQ(v, expected);
    }
    EXPECT_FALSE(reader.ReadNumber(v));
    EXPECT_TRUE(reader.AtEndOfData());
    EXPECT_FALSE(reader.WaitGivenUp());
    ::close(terminal);
}

// A regular file or a device ends where its data ends, as it always did: its reads never wait.
TEST(XYDataReader, FilesAndDevicesAreNoStreams) {
    TempDir dir;
    const std::pair<std::string, int> sources[] = {{dir.Write("data.txt", "1 2"), 2},
                                                   {"/dev/null", 0}};
    for (const auto& [path, numbers] : sources) {
        SCOPED_TRACE(path);
        XYDataReader reader(path, [] {
            ADD_FAILURE() << "waited";
            return true;
        });
        EXPECT_FALSE(reader.IsStream());
        float v = 0;
        for (int i = 0; i < numbers; ++i) EXPECT_TRUE(reader.ReadNumber(v));
        EXPECT_FALSE(reader.ReadNumber(v));
        EXPECT_TRUE(reader.AtEndOfData());
    }
}

TEST(XYDataReader, ADeviceOfZeroBytesIsABadNumberAtOnce) {
    XYDataReader reader("/dev/zero");
    float v = Unchanged;
    EXPECT_FALSE(reader.ReadNumber(v));
    EXPECT_TRUE(reader.MetBadNumber());
    EXPECT_EQ(reader.BadText().substr(0, 8), "\\x00\\x00");
}

#endif
}  // namespace
}  // namespace kelvane
