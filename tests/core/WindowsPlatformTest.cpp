// What the Windows build does where Linux has FIFOs, permissions and byte-string names: named
// pipes read as streams with the same waits and stops, made for their user alone; saves refused
// by a file in use or read-only that keep the old file, saves over a hidden or hard-linked file
// that keep what it was; and Chinese names with spaces.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Exception.h"
#include "encode/SafeFileWriter.h"
#include "ScriptedHost.h"
#include "xydata/XYDataReader.h"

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

// Wine, where some of the system's behaviour is missing: its ntdll names its version.
bool UnderWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The user this program runs as, from its token.
std::vector<unsigned char> CurrentUser() {
    HANDLE token = nullptr;
    std::vector<unsigned char> user;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return user;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    user.resize(size);
    if (size == 0 || !::GetTokenInformation(token, TokenUser, user.data(), size, &size))
        user.clear();
    ::CloseHandle(token);
    return user;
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

// On a shared lab machine the pipe Kelvane makes must not let another user's program write
// data into a student's plot: its access list, read back, grants the student's own account and
// no one else.
TEST(WindowsPipes, APipeKelvaneMakesAdmitsItsUserAlone) {
    const std::string pipe = FreshPipeName();
    XYDataReader reader(pipe, GiveUpAfterTheBound());
    ASSERT_FALSE(reader.ReadFailed());
    const std::vector<unsigned char> user = CurrentUser();
    ASSERT_FALSE(user.empty());
    const PSID userSid = reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid;

    // Opened only to read its security: the reader takes it for a writer that leaves at once.
    const HANDLE client =
        ::CreateFileW(Wide(pipe).c_str(), READ_CONTROL, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(client, INVALID_HANDLE_VALUE) << "error " << ::GetLastError();
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD read = ::GetSecurityInfo(client, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION,
                                         nullptr, nullptr, &dacl, nullptr, &descriptor);
    ::CloseHandle(client);
    ASSERT_EQ(read, DWORD{ERROR_SUCCESS});
    // No access list at all would admit everyone.
    ASSERT_NE(dacl, nullptr);
    ACL_SIZE_INFORMATION size{};
    ASSERT_TRUE(::GetAclInformation(dacl, &size, sizeof size, AclSizeInformation));
    EXPECT_GE(size.AceCount, DWORD{1});
    bool userMayWrite = false;
    for (DWORD i = 0; i < size.AceCount; ++i) {
        void* ace = nullptr;
        ASSERT_TRUE(::GetAce(dacl, i, &ace));
        const auto* header = static_cast<const ACE_HEADER*>(ace);
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;  // denials admit no one
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
        const PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        EXPECT_TRUE(::EqualSid(sid, userSid)) << "entry " << i << " admits another account";
        // The generic right as given, or as the system maps it for a pipe.
        if (::EqualSid(sid, userSid) &&
            ((allowed->Mask & (GENERIC_ALL | GENERIC_WRITE)) ||
             (allowed->Mask & FILE_GENERIC_WRITE) == FILE_GENERIC_WRITE))
            userMayWrite = true;
    }
    ::LocalFree(descriptor);
    EXPECT_TRUE(userMayWrite) << "the student's own program could not write to it";
    // The reader saw its writer come and go: the end of its data, not a wait for ever.
    float v = 0;
    EXPECT_FALSE(reader.ReadNumber(v));
    EXPECT_TRUE(reader.AtEndOfData());
    EXPECT_FALSE(reader.WaitGivenUp());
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

// Saving over a file the student hid keeps it hidden: the system's replace call gives the new
// file the old one's attributes.
TEST(WindowsSaves, AHiddenFileStaysHidden) {
    TempDir dir;
    const std::string hidden = dir.Write("hidden.png", "the old picture");
    ASSERT_TRUE(::SetFileAttributesW(Wide(hidden).c_str(), FILE_ATTRIBUTE_HIDDEN));
    WriteFileReplacing(hidden, Bytes{'n', 'e', 'w'});
    EXPECT_EQ(ReadWholeFile(hidden), "new");
    const DWORD attributes = ::GetFileAttributesW(Wide(hidden).c_str());
    ::SetFileAttributesW(Wide(hidden).c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    if (UnderWine() && !(attributes & FILE_ATTRIBUTE_HIDDEN))
        GTEST_SKIP() << "Wine does not carry the attributes over when it replaces a file: its "
                        "ReplaceFileW renames the new file over the old name";
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN) << "attributes " << attributes;
}

// Saving over a file that a hard link also names (a course folder linked into a shared one)
// keeps the link: the other name shows the new picture, and the file has both names still.
TEST(WindowsSaves, AHardLinkedFileStaysLinked) {
    TempDir dir;
    const std::string linked = dir.Write("linked.png", "the old picture");
    const std::string other = dir.Path("other name.png");
    ASSERT_TRUE(::CreateHardLinkW(Wide(other).c_str(), Wide(linked).c_str(), nullptr));
    WriteFileReplacing(linked, Bytes{'n', 'e', 'w'});
    EXPECT_EQ(ReadWholeFile(linked), "new");
    if (UnderWine() && ReadWholeFile(other) != "new")
        GTEST_SKIP() << "Wine does not keep hard links when it replaces a file: its "
                        "ReplaceFileW renames the new file over the old name";
    EXPECT_EQ(ReadWholeFile(other), "new");
    const HANDLE file =
        ::CreateFileW(Wide(linked).c_str(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    BY_HANDLE_FILE_INFORMATION info{};
    EXPECT_TRUE(::GetFileInformationByHandle(file, &info));
    ::CloseHandle(file);
    EXPECT_EQ(info.nNumberOfLinks, DWORD{2});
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
