#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the core needs of the operating system, in one place: files read as data (and streams
// that a running program writes), files written whole and then put in place, the memory free for
// the lattice, and the terminal. One implementation for POSIX systems, one for Windows, chosen when
// building; nothing else in the core includes a system header. Paths are UTF-8 everywhere.
namespace kelvane::platform {

// An open file: a descriptor on POSIX systems, a handle on Windows.
using FileHandle = std::intptr_t;
inline constexpr FileHandle NoFile = -1;

// --- Reading data ---

struct InputFile {
    FileHandle file = NoFile;  // NoFile when the path cannot be opened or is a folder
    // A pipe, a FIFO (a named pipe on Windows) or a terminal: a running program's output, whose
    // text ends only when its last writer closes.
    bool stream = false;
};
// Opens the file for reading without waiting for a FIFO's writer. StandardInputPath() names
// standard input.
InputFile OpenInput(const std::string& path);
// The name under which OpenInput and InputExists find standard input.
const std::string& StandardInputPath();
// The path names something that can be opened as data: it exists and is no folder.
bool InputExists(const std::string& path);

enum class ReadOutcome {
    Data,       // count bytes were read
    End,        // the text has ended: the end of the file, a stream's writers gone, or an error
    NoDataYet,  // a stream has nothing for now
};
ReadOutcome ReadSome(FileHandle file, char* buffer, std::size_t size, std::size_t& count);
// On a stream: waits at most timeoutMs for data, or for its writers to have come and gone. False
// when the time ran out first. A FIFO that never had a writer keeps waiting.
bool WaitForData(FileHandle file, int timeoutMs);
void CloseFile(FileHandle file);

// --- Writing files whole ---

// Writes to an open file; returns the bytes written, or -1. A seam so that tests can stand in
// for a full disk.
using WriteFunction = std::int64_t (*)(FileHandle file, const void* data, std::size_t size);
std::int64_t Write(FileHandle file, const void* data, std::size_t size);

enum class PathKind { Missing, RegularFile, Other };
PathKind KindOf(const std::string& path);
// The file a symbolic link leads to, else the path itself.
std::string FollowLinks(const std::string& path);

// A new, empty file beside target (in its folder, with a name of its own), made with the
// permissions that target has or that a new file would get (on Windows, where a file's rights
// are its folder's until ReplaceWith gives it the target's). NoFile when it cannot be made.
struct NewFile {
    FileHandle file = NoFile;
    std::string path;
};
NewFile CreateFileBeside(const std::string& target);
// Makes sure what was written has reached the disk: a full disk may show only there.
bool FlushToDisk(FileHandle file);
// Closes a file written to; false when the close reports that data was lost.
bool CloseWritten(FileHandle file);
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
