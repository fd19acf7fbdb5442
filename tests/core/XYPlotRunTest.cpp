#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <cerrno>

#include "Exception.h"
#include "ScriptedHost.h"
#include "runs/XYPlotRun.h"

namespace kelvane {
namespace {

using testing::ColouredPixel;
#ifndef _WIN32
using testing::Fifo;
#endif
using testing::NonWhitePixels;
using testing::ScriptedHost;
using testing::TempDir;

// Inside the frame, where only points are drawn when the centre lines are off.
constexpr PixelRect Inside{11, 11, 790, 663};

class XYPlotRunTest : public ::testing::Test {
  protected:
    XYPlotRunTest() { host.noCentreLines = true; }

    // Plots the text as a data file; returns the points drawn inside the frame.
    std::vector<ColouredPixel> Plot(const std::string& text) {
        host.fields[Field::DataPath] = dir.Write("data.txt", text);
        stats = RunXYPlot(host, vars);
        return NonWhitePixels(host.Canvas(), Inside);
    }

    // Runs expecting an error with this message.
    void PlotExpectingError(const std::string& text, const std::string& message) {
        host.fields[Field::DataPath] = dir.Write("data.txt", text);
        try {
            RunXYPlot(host, vars);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.what(), message);
        }
        EXPECT_FALSE(host.locked) << "every way out unlocks";
    }

    TempDir dir;
    ScriptedHost host;
    PlotVariables vars;
    XYPlotStats stats;
};

TEST_F(XYPlotRunTest, DrawsEachPairOnceWhateverFollowsTheLastNumber) {
    struct Case {
        const char* name;
        std::string text;
        std::int64_t passes;
        std::vector<ColouredPixel> points;
    };
    const Case cases[] = {
        {"final line break",
         "1 1\n-1 -1\n0.5 0.5\n",
         4,
         {{495, 231, clRed}, {445, 281, clRed}, {295, 431, clRed}}},
        {"no final line break", "1 1\n-1 -1", 2, {{495, 231, clRed}, {295, 431, clRed}}},
        {"four numbers on one line", "1 1 2 -2", 2, {{495, 231, clRed}, {595, 531, clRed}}},
        {"a lone last number", "1 1 2\n", 2, {{495, 231, clRed}}},
        {"an empty file", "", 1, {}},
        {"white space only", " \r\n\t", 1, {}},
        {"Ctrl-Z ends the data", "1 1\n\x1A-1 -1\n", 2, {{495, 231, clRed}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.sleeps.clear();
        EXPECT_EQ(Plot(c.text), c.points);
        EXPECT_EQ(stats.Passes, c.passes);
        EXPECT_EQ(host.sleeps.size(), static_cast<std::size_t>(c.passes));
    }
}

TEST_F(XYPlotRunTest, The99thPairStaysRedAfterAFinalLineBreak) {
    std::string text;
    // y steps of 1/32 are exact in binary, so every pair lands on its own row.
    for (int i = 1; i <= 99; ++i) text += "0 " + std::to_string(i / 32.0) + "\n";
    const auto points = Plot(text);
    ASSERT_EQ(points.size(), 99u);
    for (const auto& p : points) EXPECT_EQ(p.colour, clRed);
    EXPECT_EQ(stats.Passes, 100);
    EXPECT_EQ(vars.PointColour, clOlive);  // the extra pass took its colour, drew nothing
}

TEST_F(XYPlotRunTest, DrawsTheFrameInTheColoursOfTheOrigin) {
    struct Case {
        const char* name;
        OriginKind origin;
        bool noCentreLines;
        TColor top, right, bottom, left, corner, centreLine;
    };
    const Case cases[] = {
        {"centre with lines", OriginKind::Centre, false, clBlack, clBlack, clBlack, clBlack,
         clGreen, clGreen},
        {"centre without lines", OriginKind::Centre, true, clBlack, clBlack, clBlack, clBlack,
         clGreen, clWhite},
        {"lower left", OriginKind::LowerLeft, false, clBlack, clBlack, clGreen, clGreen, clGreen,
         clWhite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.origin = c.origin;
        host.noCentreLines = c.noCentreLines;
        Plot("");
        const Raster& r = host.Canvas();
        EXPECT_EQ(r.Pixel(400, 10), c.top);
        EXPECT_EQ(r.Pixel(10, 10), clBlack);
        EXPECT_EQ(r.Pixel(790, 300), c.right);
        EXPECT_EQ(r.Pixel(400, 663), c.bottom);
        EXPECT_EQ(r.Pixel(10, 300), c.left);
        EXPECT_EQ(r.Pixel(790, 663), c.corner);
        EXPECT_EQ(r.Pixel(200, 331), c.centreLine);  // horizontal centre line
        EXPECT_EQ(r.Pixel(395, 100), c.centreLine);  // vertical centre line
        EXPECT_EQ(r.Pixel(9, 10), clWhite);
        EXPECT_EQ(r.Pixel(791, 663), clWhite);
    }
}

TEST_F(XYPlotRunTest, ShowsCaptionsAndLocksInOrder) {
    Plot("1 1");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"show", "caption xy", "lock", "unlock"}));
    EXPECT_EQ(host.sleeps, std::vector<std::int32_t>{10});  // the default speed
}

TEST_F(XYPlotRunTest, OffersTheOpenDialogWhenThereIsNoFile) {
    // Cancelled, never confirmed before: the field empties and nothing is shown or locked.
    host.fields[Field::DataPath] = dir.Path("missing.txt");
    host.openDialogAnswer = "";
    stats = RunXYPlot(host, vars);
    EXPECT_FALSE(stats.Started);
    EXPECT_EQ(host.calls, std::vector<std::string>{"dialog"});
    EXPECT_EQ(host.fields[Field::DataPath], "");

    // A folder counts as no file; the file picked in the dialog is plotted and kept.
    const std::string picked = dir.Write("picked.txt", "1 1");
    host.calls.clear();
    host.fields[Field::DataPath] = dir.Path("");
    host.openDialogAnswer = picked;
    stats = RunXYPlot(host, vars);
    EXPECT_TRUE(stats.Started);
    EXPECT_EQ(host.calls.front(), "dialog");
    EXPECT_EQ(host.fields[Field::DataPath], picked);
    EXPECT_EQ(NonWhitePixels(host.Canvas(), Inside).size(), 1u);
}

TEST_F(XYPlotRunTest, StopsAtThePacingStepKeepingThePicture) {
    host.onPump = [&](int pump) {
        if (pump == 3) host.stopRequested = 1;
    };
    const auto points = Plot("1 1\n-1 -1\n0.5 0.5\n2 -2\n");
    EXPECT_EQ(points.size(), 2u);
    EXPECT_TRUE(stats.Stopped);
    EXPECT_EQ(host.sleeps.size(), 2u);  // the stopped pass neither sleeps nor draws
    EXPECT_FALSE(host.locked);
}

TEST_F(XYPlotRunTest, ReadsTheGainsForEveryPoint) {
    host.onPump = [&](int pump) {
        if (pump == 2) host.fields[Field::XGain] = "50";
    };
    EXPECT_EQ(Plot("1 1\n1 -1\n"),
              (std::vector<ColouredPixel>{{495, 231, clRed}, {445, 431, clRed}}));
}

// A pair that maps off the raster draws nothing there but still counts as read and drawn, as
// kelvane-render's summary says.
TEST_F(XYPlotRunTest, CountsAPairOffTheRasterAsDrawn) {
    EXPECT_EQ(Plot("0 0\n100 100\n0.5 0.5\n"),
              (std::vector<ColouredPixel>{{445, 281, clRed}, {395, 331, clRed}}));
    EXPECT_EQ(stats.PointsDrawn, 3);
    EXPECT_EQ(stats.Passes, 4);
}

TEST_F(XYPlotRunTest, EndsWithAnErrorKeepingThePointsBefore) {
    struct Case {
        const char* name;
        std::string text;
        std::function<void(int)> onPump;
        std::string message;  // "%s" stands for the data file's path
        std::size_t pointsKept;
    };
    const Case cases[] = {
        {"bad Y gain at point 3", "1 1\n-1 -1\n2 2\n",
         [&](int p) {
             if (p == 3) host.fields[Field::YGain] = "1.5";
         },
         "'1.5' is not a valid integer value", 2},
        {"both gains bad: the Y gain is named", "1 1\n",
         [&](int) {
             host.fields[Field::YGain] = "";
             host.fields[Field::XGain] = "x";
         },
         "'' is not a valid integer value", 0},
        {"bad number on line 3", "1 1\n-1 -1\nabc 5\n", nullptr,
         "数据文件 %s 第 3 行的 'abc' 不是数字.", 2},
        {"bad x after a good pair", "1 1\n2 3a\n", nullptr, "数据文件 %s 第 2 行的 'a' 不是数字.",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.fields[Field::XGain] = host.fields[Field::YGain] = "100";
        host.onPump = c.onPump;
        const std::string path = dir.Path("data.txt");
        std::string message = c.message;
        if (auto at = message.find("%s"); at != std::string::npos) message.replace(at, 2, path);
        PlotExpectingError(c.text, message);
        EXPECT_EQ(NonWhitePixels(host.Canvas(), Inside).size(), c.pointsKept);
    }
}

TEST_F(XYPlotRunTest, ABadSpeedFailsAfterTheFrameBeforeTheFile) {
    host.fields[Field::Speed] = "0";
    vars.PointDelayMs = 7;
    PlotExpectingError("1 1\n", "Division by zero");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"show", "caption xy", "lock", "unlock"}));
    EXPECT_EQ(host.Canvas().Pixel(10, 10), clBlack);
    EXPECT_EQ(host.pumps, 0);
    EXPECT_EQ(vars.PointDelayMs, 7);
}

// Sockets and FIFOs are POSIX files; the Windows build tests its pipes on their own.
// Node gives the browser's build no FIFOs, pipes, sockets, terminals or umask.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
TEST_F(XYPlotRunTest, AFileThatExistsButCannotBeOpenedEndsBeforeTheLoop) {
    // A socket exists and is no folder, but cannot be opened for reading.
    const std::string path = dir.Path("socket");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    host.fields[Field::DataPath] = path;
    try {
        RunXYPlot(host, vars);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.what(), "Cannot open file " + path);
    }
    ::close(fd);
    EXPECT_FALSE(host.locked);
    EXPECT_EQ(host.pumps, 0);
}
#endif

TEST_F(XYPlotRunTest, ASpeedBelowOneRewritesTheFieldAndRunsWithoutDelay) {
    host.fields[Field::Speed] = "1001";
    Plot("1 1 2 2");
    EXPECT_EQ(host.fields[Field::Speed], "1000");
    EXPECT_EQ(host.sleeps, (std::vector<std::int32_t>{0, 0}));
}

// A program writing its pairs into a FIFO while the run draws them. The writer acts from the
// run's pumps: it sends pair k at the first pump after pass k has slept, that is while the
// reader waits for it, and checks first that every pair sent before is on the raster.
// Node gives the browser's build no FIFOs, pipes, sockets, terminals or umask.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
TEST_F(XYPlotRunTest, DrawsEachPairFromAFifoBeforeItsWriterSendsTheNext) {
    // 120 pairs on a grid of their own pixels, a quarter apart (exact in binary), so that the
    // colour changes at point 100 as it does from a file.
    std::vector<std::string> pairs;
    std::vector<std::pair<int, int>> pixels;
    for (int i = 0; i < 120; ++i) {
        const double x = (i % 12 - 6) * 0.25, y = (i / 12 - 5) * 0.25;
        pairs.push_back(std::to_string(x) + "   " + std::to_string(y) + "\n");
        pixels.emplace_back(395 + static_cast<int>(x * 100), 331 - static_cast<int>(y * 100));
    }
    TempDir fifoDir;
    Fifo fifo(fifoDir);
    host.fields[Field::DataPath] = fifo.Path();
    std::size_t sent = 0;
    host.onPump = [&](int pump) {
        if (pump > 20 * static_cast<int>(pairs.size())) host.stopRequested = 1;  // stuck
        if (host.sleeps.size() != sent + 1) return;
        const auto drawn = NonWhitePixels(host.Canvas(), Inside);
        ASSERT_EQ(drawn.size(), sent) << "before pair " << sent + 1 << " is sent";
        if (sent > 0) {
            const auto [x, y] = pixels[sent - 1];
            EXPECT_NE(host.Canvas().Pixel(x, y), clWhite) << "pair " << sent;
        }
        if (sent < pairs.size())
            fifo.Write(pairs[sent++]);
        else if (fifo.WriterOpen())
            fifo.CloseWriter();  // the extra pass after the final line break waits: the end
    };
    stats = RunXYPlot(host, vars);
    EXPECT_FALSE(stats.Stopped);
    EXPECT_EQ(sent, pairs.size());
    const auto live = NonWhitePixels(host.Canvas(), Inside);
    const XYPlotStats liveStats = stats;

    // The same pairs from a file: the same picture, pass for pass.
    host.onPump = nullptr;
    std::string text;
    for (const auto& pair : pairs) text += pair;
    EXPECT_EQ(Plot(text), live);
    EXPECT_EQ(liveStats.Passes, stats.Passes);
    EXPECT_EQ(liveStats.PointsDrawn, 120);
}

TEST_F(XYPlotRunTest, AStopWhileTheFifoIsSilentEndsTheRunWithThePointsSoFar) {
    struct Case {
        const char* name;
        std::string sent;  // at the first pump; empty: no writer ever comes
        std::size_t points;
    };
    const Case cases[] = {
        {"no writer yet", "", 0},
        {"a silent writer", "1 1\n-1 -1\n", 2},
        {"a writer silent in the middle of a pair", "1 1\n-1 -1\n0.5", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir fifoDir;
        Fifo fifo(fifoDir);
        host.fields[Field::DataPath] = fifo.Path();
        host.sleeps.clear();
        host.calls.clear();
        int waitPumps = 0;
        host.onPump = [&](int pump) {
            if (pump == 1 && !c.sent.empty()) fifo.Write(c.sent);
            // The pass after the points sent waits; the stop comes at its second pump.
            if (host.sleeps.size() == c.points + 1 && ++waitPumps == 2) host.stopRequested = 1;
        };
        host.pumps = 0;
        stats = RunXYPlot(host, vars);
        EXPECT_TRUE(stats.Stopped);
        EXPECT_EQ(stats.Passes, static_cast<std::int64_t>(c.points) + 1);
        EXPECT_EQ(NonWhitePixels(host.Canvas(), Inside).size(), c.points);
        EXPECT_EQ(host.calls.back(), "unlock");
    }
}

TEST_F(XYPlotRunTest, ABadNumberFromAFifoIsNamedWithItsLine) {
    TempDir fifoDir;
    Fifo fifo(fifoDir);
    host.fields[Field::DataPath] = fifo.Path();
    // Two pairs, then a bad word cut in two while the third pass waits; the writer stays open.
    int pieces = 0;
    host.onPump = [&](int pump) {
        if (pump == 1) fifo.Write("1 1\n-1 -1\n");
        if (host.sleeps.size() == 3 && pieces < 2) fifo.Write(pieces++ == 0 ? "a" : "bc 5\n");
    };
    try {
        RunXYPlot(host, vars);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.what(), "数据文件 " + fifo.Path() + " 第 3 行的 'abc' 不是数字.");
        EXPECT_EQ(e.Id(), MessageId::BadNumber);
        EXPECT_EQ(e.Arguments(), (std::vector<std::string>{fifo.Path(), "3", "abc"}));
    }
    EXPECT_EQ(pieces, 2);
    EXPECT_EQ(NonWhitePixels(host.Canvas(), Inside).size(), 2u);
    EXPECT_FALSE(host.locked);
}

#endif

#ifdef __linux__
// The data file is open while the plot runs and closed when it ends, however it ends: at the
// end of the data, at a bad number, at a bad gain and at a stop.
TEST_F(XYPlotRunTest, ClosesTheDataFileWhenThePlotEnds) {
    struct Case {
        const char* what;
        std::string text;
        std::function<void(int)> onPump;
        bool fails;
    };
    const Case cases[] = {
        {"the end of the data", "1 1\n2 2\n", nullptr, false},
        {"a bad number", "1 1\nabc\n", nullptr, true},
        {"a bad gain", "1 1\n2 2\n", [&](int) { host.fields[Field::YGain] = "-"; }, true},
        {"a stop", "1 1\n2 2\n3 3\n", [&](int pump) { host.stopRequested = pump == 2; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.fields[Field::XGain] = host.fields[Field::YGain] = "100";
        const int before = testing::OpenDescriptors();
        int openWhileRunning = 0;
        host.onPump = [&](int pump) {
            openWhileRunning = std::max(openWhileRunning, testing::OpenDescriptors());
            if (c.onPump) c.onPump(pump);
        };
        host.fields[Field::DataPath] = dir.Write("data.txt", c.text);
        try {
            RunXYPlot(host, vars);
            EXPECT_FALSE(c.fails) << "no error";
        } catch (const Exception&) {
            EXPECT_TRUE(c.fails);
        }
        EXPECT_EQ(openWhileRunning, before + 1);
        EXPECT_EQ(testing::OpenDescriptors(), before);
    }
}

// A program writing into a FIFO finds the pipe closed once the plot has ended: its next write
// fails (SIGPIPE ignored here, as a program that handles it sees it).
TEST_F(XYPlotRunTest, AFifosWriterFindsThePipeClosedOnceThePlotEnds) {
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &previous), 0);
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stopped" : "a bad number");
        TempDir fifoDir;
        Fifo fifo(fifoDir);
        host.fields[Field::DataPath] = fifo.Path();
        host.pumps = 0;
        host.sleeps.clear();
        host.onPump = [&](int pump) {
            if (pump > 1000) host.stopRequested = 1;  // stuck
            if (pump == 1) fifo.Write(stop ? "1 1\n" : "1 1\nx\n");
            if (stop && host.sleeps.size() == 2) host.stopRequested = 1;
        };
        try {
            stats = RunXYPlot(host, vars);
            EXPECT_TRUE(stop && stats.Stopped);
        } catch (const Exception&) {
            EXPECT_FALSE(stop);
        }
        ASSERT_TRUE(fifo.WriterOpen());
        errno = 0;
        EXPECT_FALSE(fifo.TryWrite("2 2\n"));
        EXPECT_EQ(errno, EPIPE);
    }
    ::sigaction(SIGPIPE, &previous, nullptr);
}
#endif
}  // namespace
}  // namespace kelvane
