// The platform layer's owners of open files close each file exactly once: after the close that
// reports, on a move, and when they go. A second close would close whatever file the system had
// handed the same descriptor to meanwhile, so the tests open such files and check they survive.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Exception.h"
#include "encode/SafeFileWriter.h"
#include "ScriptedHost.h"
#include "platform/Platform.h"

namespace kelvane {
namespace {

using testing::ReadWholeFile;
using testing::TempDir;

// Descriptors opened on /dev/null, enough that one of them takes the number a file just closed
// had: the system hands out the lowest free number.
class Bystanders {
  public:
    Bystanders() {
        for (int i = 0; i < 32; ++i) fds_.push_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    }
    ~Bystanders() {
        for (int fd : fds_)
            if (fd >= 0) ::close(fd);
    }
    Bystanders(const Bystanders&) = delete;
    Bystanders& operator=(const Bystanders&) = delete;

    // How many of them are still open.
    int Open() const {
        int open = 0;
        for (int fd : fds_) open += fd >= 0 && ::fcntl(fd, F_GETFD) != -1;
        return open;
    }
    int Count() const { return static_cast<int>(fds_.size()); }

  private:
    std::vector<int> fds_;
};

TEST(PlatformFiles, AWrittenFileIsClosedOnceByTheCloseThatReports) {
    TempDir dir;
    const std::string target = dir.Path("picture.png");
    std::string temporary;
    {
        platform::NewFile created = platform::CreateFileBeside(target);
        ASSERT_TRUE(created.file.IsOpen());
        temporary = created.path;
        ASSERT_EQ(platform::Write(created.file, "abc", 3), 3);
        EXPECT_TRUE(platform::CloseWritten(created.file));
        EXPECT_FALSE(created.file.IsOpen());
        EXPECT_FALSE(platform::CloseWritten(created.file)) << "a second close reports nothing";
        Bystanders bystanders;
        ASSERT_EQ(bystanders.Open(), bystanders.Count());
        { const platform::NewFile gone = std::move(created); }
        EXPECT_EQ(bystanders.Open(), bystanders.Count()) << "the owner closed the file again";
    }
    EXPECT_EQ(ReadWholeFile(temporary), "abc");
}

TEST(PlatformFiles, AMovedOwnerLeavesTheFileToItsNewOwner) {
    TempDir dir;
    const std::string data = dir.Write("data.txt", "1 2\n");
    {
        platform::InputFile first = platform::OpenInput(data);
        ASSERT_TRUE(first.IsOpen());
        platform::InputFile second = std::move(first);
        EXPECT_FALSE(first.IsOpen());
        { const platform::InputFile emptied = std::move(first); }
        char buffer[8];
        std::size_t count = 0;
        ASSERT_EQ(platform::ReadSome(second, buffer, sizeof buffer, count),
                  platform::ReadOutcome::Data);
        EXPECT_EQ(std::string(buffer, count), "1 2\n");

        // Moved onto an open owner, the file it had is closed, once.
        platform::InputFile third = platform::OpenInput(data);
        third = std::move(second);
        Bystanders bystanders;
        { const platform::InputFile gone = std::move(third); }
        EXPECT_EQ(bystanders.Open(), bystanders.Count());
    }
}

#ifdef __linux__
// A save, whole or failed at a full disk, leaves no descriptor of its own open.
TEST(PlatformFiles, ASaveLeavesNoFileOpenWhateverItsEnd) {
    TempDir dir;
    const std::string target = dir.Path("out.bin");
    const int before = testing::OpenDescriptors();
    const Bytes data(100, 7);
    WriteFileReplacing(target, data);
    EXPECT_EQ(ReadWholeFile(target), std::string(100, '\7'));
    EXPECT_EQ(testing::OpenDescriptors(), before);
    const auto fullDisk = [](platform::OutputFile&, const void*, std::size_t) -> std::int64_t {
        return -1;
    };
    EXPECT_THROW(WriteFileReplacing(target, data, fullDisk), Exception);
    EXPECT_EQ(testing::OpenDescriptors(), before);
    EXPECT_EQ(ReadWholeFile(target), std::string(100, '\7'));
}
#endif

}  // namespace
}  // namespace kelvane
