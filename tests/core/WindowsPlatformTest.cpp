// What the Windows build does where Linux has FIFOs, permissions and byte-string names: named
// pipes read as streams with the same waits and stops, saves refused by a file in use or
// read-only that keep the old file, and Chinese names with spaces.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "Exception.h"
#include "SafeFileWriter.h"
#include "ScriptedHost.h"
#include "XYDataReader.h"

namespace kelvane {
namespace {

using testing::FromUtf8;
using testing::ReadWholeFile;
using testing::TempDir;

std::wstring Wide(const std::string& text) { return FromUtf8(text).wstring(); }

// How long a test waits for the other end of a pipe: far beyond any slow machine, so that only a
// hung program reaches it, and the test then fails instead of waiting for ever.
constexpr auto PipeBound = std::chrono::seconds(60);

// A reader's wait handler that gives the wait up once the bound has passed since it was made.
XYDataReader::WaitHandler GiveUpAfterTheBound(int* waits = nullptr) {
    const auto deadline = std::chrono::steady_clock::now() + PipeBound;
    return [deadline, waits] {
        if (waits) ++*waits;
        return std::chrono::steady_clock::now() > deadline;
    };
}

std::string FreshPipeName() {
    return R"(\\.\pipe\kelvane-test-)" + std::to_string(std::random_device{}());
}

// Reads every number until the reader stops.
std::vector<float> ReadAll(XYDataReader& reader) {
    std::vector<float> values;
    float v = 0;
    while (!reader.AtEndOfData() && !reader.ReadFailed())
        if (reader.ReadNumber(v)) values.push_back(v);
    return values;
}

// A program that connects to the pipe once it exists and writes the pieces a little apart, then
// closes its end. It gives up on a pipe that does not come within the bound.
std::thread SlowWriter(const std::string& pipe, std::vector<std::string> pieces) {
    return std::thread([pipe, pieces] {
        const auto deadline = std::chrono::steady_clock::now() + PipeBound;
        HANDLE writer = INVALID_HANDLE_VALUE;
        while (writer == INVALID_HANDLE_VALUE && std::chrono::steady_clock::now() < deadline) {
            writer = ::CreateFileW(Wide(pipe).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                   nullptr);
            if (writer == INVALID_HANDLE_VALUE) ::Sleep(10);
        }
        ASSERT_NE(writer, INVALID_HANDLE_VALUE) << "the reader never made the pipe";
        for (const std::string& piece : pieces) {
            ::Sleep(30);
            DWORD written = 0;
            EXPECT_TRUE(::WriteFile(writer, piece.data(), static_cast<DWORD>(piece.size()),
                                    &written, nullptr));
        }
        ::CloseHandle(writer);
    });
}

TEST(WindowsPipes, ANamedPipeIsReadAsItsWriterWritesUntilItCloses) {
    const std::string pipe = FreshPipeName();
    int waits = 0;
    XYDataReader reader(pipe, GiveUpAfterTheBound(&waits));
    ASSERT_FALSE(reader.ReadFailed());
    EXPECT_TRUE(reader.IsStream());
    std::thread writer = SlowWriter(pipe, {"1 2\n3", " 4\n", "5 6"});
    const std::vector<float> values = ReadAll(reader);
    writer.join();
    EXPECT_EQ(values, (std::vector<float>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(reader.AtEndOfData());
    EXPECT_FALSE(reader.WaitGivenUp()) << "no writer within " << PipeBound.count() << " s";
    EXPECT_GT(waits, 3) << "the reads waited for each piece";
}

TEST(WindowsPipes, APipeThatAnotherProgramMadeIsReadTheSameWay) {
    const std::string pipe = FreshPipeName();
    HANDLE server = ::CreateNamedPipeW(Wide(pipe).c_str(), PIPE_ACCESS_OUTBOUND,
                                       PIPE_TYPE_BYTE | PIPE_WAIT, 1, 1 << 16, 0, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    std::atomic<bool> connected = false;
    std::thread writer([server, &connected] {
        ::ConnectNamedPipe(server, nullptr);
        connected = true;
        for (const char* piece : {"7 8 ", "9 10"}) {
            ::Sleep(30);
            DWORD written = 0;
            ::WriteFile(server, piece, static_cast<DWORD>(std::strlen(piece)), &written, nullptr);
        }
        ::FlushFileBuffers(server);
        ::DisconnectNamedPipe(server);
        ::CloseHandle(server);
    });
    std::vector<float> values;
    bool atEnd = false, gaveUp = false;
    {
        XYDataReader reader(pipe, GiveUpAfterTheBound());
        values = ReadAll(reader);
        atEnd = reader.AtEndOfData();
        gaveUp = reader.WaitGivenUp();
    }  // closed before the join: a writer flushing to a reader that gave up is let go
    // A reader that never connected leaves the writer in ConnectNamedPipe for ever: a stand-in
    // that connects and leaves at once lets it go, its writes then failing, so that the test
    // fails instead of hanging.
    if (!connected) {
        const HANDLE standIn =
            ::CreateFileW(Wide(pipe).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (standIn != INVALID_HANDLE_VALUE) ::CloseHandle(standIn);
    }
    writer.join();
    EXPECT_EQ(values, (std::vector<float>{7, 8, 9, 10}));
    EXPECT_TRUE(atEnd);
    EXPECT_FALSE(gaveUp) << "no data within " << PipeBound.count() << " s";
}

// The Stop of the windows: a pipe whose writer never comes is given up at the wait handler's
// word, within a wait slice.
TEST(WindowsPipes, AStopEndsTheWaitForAWriterThatNeverComes) {
    int waits = 0;
    XYDataReader reader(FreshPipeName(), [&waits] { return ++waits == 5; });
    ASSERT_FALSE(reader.ReadFailed());
    float v = -1;
    EXPECT_FALSE(reader.ReadNumber(v));
    EXPECT_EQ(waits, 5);
    EXPECT_TRUE(reader.WaitGivenUp());
    EXPECT_EQ(v, -1) << "nothing stored";
}

// A file another program holds open, or one marked read-only, is not replaced: the save fails
// with the message of a file that cannot be made, and the old file stays whole.
TEST(WindowsSaves, AFileInUseOrReadOnlyKeepsItsOldContent) {
    TempDir dir;
    const std::string inUse = dir.Write("in use.png", "the old picture");
    const std::string readOnly = dir.Write("read only.png", "the old picture");
    HANDLE holder = ::CreateFileW(Wide(inUse).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(::SetFileAttributesW(Wide(readOnly).c_str(), FILE_ATTRIBUTE_READONLY));
    for (const std::string& target : {inUse, readOnly}) {
        SCOPED_TRACE(target);
        try {
            WriteFileReplacing(target, Bytes{'n', 'e', 'w'});
            ADD_FAILURE() << "reported success";
        } catch (const Exception& e) {
            EXPECT_EQ(e.what(), "Cannot create file " + target);
        }
        EXPECT_EQ(ReadWholeFile(target), "the old picture");
    }
    ::CloseHandle(holder);
    ::SetFileAttributesW(Wide(readOnly).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FromUtf8(dir.Path(""))), {}), 2)
        << "no temporary file left";
    // Once free, the same save replaces it.
    WriteFileReplacing(inUse, Bytes{'n', 'e', 'w'});
    EXPECT_EQ(ReadWholeFile(inUse), "new");
}

TEST(WindowsNames, ChineseNamesWithSpacesAreReadAndWritten) {
    TempDir dir;
    const std::string folder = dir.Path("数据 文件夹");
    ASSERT_TRUE(std::filesystem::create_directory(FromUtf8(folder)));
    const std::string data = dir.Write("数据 文件夹/点 数据.txt", "0.5 1.25\n-1 -1\n");
    XYDataReader reader(data);
    ASSERT_FALSE(reader.ReadFailed());
    EXPECT_EQ(ReadAll(reader), (std::vector<float>{0.5f, 1.25f, -1, -1}));

    const std::string picture = folder + "/图 片.bmp";
    SavePicture(Raster(4, 3), picture, PictureFormat::Bmp);
    EXPECT_EQ(ReadWholeFile(picture).substr(0, 2), "BM");
    // A long path still within the system's classic limit.
    const std::string deep = folder + "/" + std::string(150, 'x') + "/图.png";
    ASSERT_TRUE(std::filesystem::create_directory(FromUtf8(folder + "/" + std::string(150, 'x'))));
    SavePicture(Raster(4, 3), deep, PictureFormat::Png);
    EXPECT_EQ(ReadWholeFile(deep).substr(1, 3), "PNG");
}

}  // namespace
}  // namespace kelvane
