#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What the core needs of the operating system, in one place: files read as data (and streams
// that a running program writes), files written whole and then put in place, the memory free for
// the lattice, and the terminal. One implementation for POSIX systems, one for Windows, chosen when
// building; nothing else in the core includes a system header. Paths are UTF-8 everywhere.
namespace kelvane::platform {

// What the system calls an open file: a descriptor on POSIX systems, a handle (or what the
// Windows layer keeps about one) on Windows. Only the platform layer sees it.
using SystemFile = std::intptr_t;
inline constexpr SystemFile NoFile = -1;

// --- Reading data ---

enum class ReadOutcome {
    Data,       // count bytes were read
    End,        // the text has ended: the end of the file, a stream's writers gone, or an error
    NoDataYet,  // a stream has nothing for now
};

// The owner of an open file, for the kinds below: it closes the file when it goes (File::Close)
// and moves but never copies, so that no two owners close one file.
template <typename File>
class OwnedFile {
  public:
    OwnedFile(const OwnedFile&) = delete;
    OwnedFile& operator=(const OwnedFile&) = delete;

    bool IsOpen() const { return file_ != NoFile; }

  protected:
    OwnedFile() = default;
    explicit OwnedFile(SystemFile file) : file_(file) {}
    OwnedFile(OwnedFile&& other) noexcept : file_(std::exchange(other.file_, NoFile)) {}
    OwnedFile& operator=(OwnedFile&& other) noexcept {
        if (this != &other) {
            if (IsOpen()) File::Close(file_);
            file_ = std::exchange(other.file_, NoFile);
        }
        return *this;
    }
    ~OwnedFile() {
        if (IsOpen()) File::Close(file_);
    }

    SystemFile file_ = NoFile;
};

// A file opened for reading data. It is no OutputFile, so that a file read cannot be written to
// by mistake.
class InputFile : public OwnedFile<InputFile> {
  public:
    InputFile() = default;

    // A pipe, a FIFO (a named pipe on Windows) or a terminal: a running program's output, whose
    // text ends only when its last writer closes.
    bool IsStream() const { return stream_; }

  private:
    InputFile(SystemFile file, bool stream) : OwnedFile(file), stream_(stream) {}
    static void Close(SystemFile file);

    friend class OwnedFile<InputFile>;
    friend InputFile OpenInput(const std::string& path);
    friend ReadOutcome ReadSome(InputFile& file, char* buffer, std::size_t size,
                                std::size_t& count);
    friend bool WaitForData(InputFile& file, int timeoutMs);

    bool stream_ = false;
};

// Opens the file for reading without waiting for a FIFO's writer. StandardInputPath() names
// standard input. Not open when the path cannot be opened or is a folder.
InputFile OpenInput(const std::string& path);
// The name under which OpenInput and InputExists find standard input.
const std::string& StandardInputPath();
// The path names something that can be opened as data: it exists and is no folder.
bool InputExists(const std::string& path);

ReadOutcome ReadSome(InputFile& file, char* buffer, std::size_t size, std::size_t& count);
// On a stream: waits at most timeoutMs for data, or for its writers to have come and gone. False
// when the time ran out first. A FIFO that never had a writer keeps waiting.
bool WaitForData(InputFile& file, int timeoutMs);

// --- Writing files whole ---

struct NewFile;

// A file being written, which only the platform layer can open (CreateFileBeside). Closed when
// it goes, without a word if that loses data: CloseWritten is the close that tells.
class OutputFile : public OwnedFile<OutputFile> {
  public:
    OutputFile() = default;

  private:
    explicit OutputFile(SystemFile file) : OwnedFile(file) {}
    static bool Close(SystemFile file);

    friend class OwnedFile<OutputFile>;
    friend NewFile CreateFileBeside(const std::string& target);
    friend std::int64_t Write(OutputFile& file, const void* data, std::size_t size);
    friend bool FlushToDisk(OutputFile& file);
    friend bool CloseWritten(OutputFile& file);
};

// Writes to an open file; returns the bytes written, or -1. A seam so that tests can stand in
// for a full disk.
using WriteFunction = std::int64_t (*)(OutputFile& file, const void* data, std::size_t size);
std::int64_t Write(OutputFile& file, const void* data, std::size_t size);

enum class PathKind { Missing, RegularFile, Other };
PathKind KindOf(const std::string& path);
// The file a symbolic link leads to, else the path itself.
std::string FollowLinks(const std::string& path);

// A new, empty file beside target (in its folder, with a name of its own), made with the
// permissions that target has or that a new file would get (on Windows, where a file's rights
// are its folder's until ReplaceWith gives it the target's). Not open when it cannot be made.
struct NewFile {
    OutputFile file;
    std::string path;
};
NewFile CreateFileBeside(const std::string& target);
// Makes sure what was written has reached the disk: a full disk may show only there.
bool FlushToDisk(OutputFile& file);
// Closes a file written to; false when the close reports that data was lost (or the file was
// not open).
bool CloseWritten(OutputFile& file);
// Puts the file at from in the place of to, replacing what was there in one step. A target that
// exists keeps its permissions: on POSIX systems through CreateFileBeside, on Windows through
// the system's replace call, which also keeps its access rights, attributes and hard links.
bool ReplaceWith(const std::string& from, const std::string& to);
void RemoveFile(const std::string& path);

// --- The rest ---

// A monotonic clock in milliseconds, a few milliseconds fine: it costs a few nanoseconds, where
// a precise clock costs as much as drawing a point.
std::int64_t CoarseMilliseconds();

// Memory the system can hand out now without pushing others out, else its physical memory;
// 0 when it cannot be told.
std::uint64_t AvailableMemoryBytes();
// Standard error is a terminal (a console on Windows) that a progress line can be drawn on.
bool StandardErrorIsTerminal();
// Makes a console show the UTF-8 the program writes (Chinese messages and paths) until the
// program ends; output to files and pipes is UTF-8 bytes anyway. Nothing to do where terminals
// take UTF-8 as it is.
void ShowUtf8OnConsole();
// The program's arguments after its name, as UTF-8 whatever the system's code page.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace kelvane::platform
