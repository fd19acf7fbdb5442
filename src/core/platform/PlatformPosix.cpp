// The platform layer on POSIX systems (Linux, and macOS by the same calls).
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "Platform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#endif

namespace kelvane::platform {

namespace {

// The process's umask, read without changing it: umask() can only read it by setting it, and
// for that moment another thread's new file would get mode 0666. Linux shows it in
// /proc/self/status from 4.7 on; elsewhere the umask() pair is all there is.
mode_t CurrentUmask() {
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        unsigned int mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found) return static_cast<mode_t>(mask);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The permissions a newly created file gets: 0666 less the umask.
mode_t NewFileMode() { return 0666 & ~CurrentUmask(); }

}  // namespace

InputFile OpenInput(const std::string& path) {
    // Non-blocking: a blocking open of a FIFO would wait for a writer where nothing can stop it.
    // A terminal opened here never becomes the program's controlling terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return {};
    }
    return {fd, S_ISFIFO(info.st_mode) || ::isatty(fd)};
}

void InputFile::Close(SystemFile file) { ::close(static_cast<int>(file)); }

const std::string& StandardInputPath() {
    static const std::string path = "/dev/stdin";
    return path;
}

bool InputExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

ReadOutcome ReadSome(InputFile& file, char* buffer, std::size_t size, std::size_t& count) {
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(file.file_), buffer, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return ReadOutcome::NoDataYet;
        // A read error counts as the end; on a stream a read of nothing comes only once its last
        // writer has closed.
        if (n <= 0) return ReadOutcome::End;
        count = static_cast<std::size_t>(n);
        return ReadOutcome::Data;
    }
}

bool WaitForData(InputFile& file, int timeoutMs) {
    pollfd ready{static_cast<int>(file.file_), POLLIN, 0};
    const int answer = ::poll(&ready, 1, timeoutMs);
    // Data, a hang-up once writers have come and gone, or an error for the read to meet. A FIFO
    // that never had a writer reports nothing.
    return answer > 0 || (answer < 0 && errno != EINTR);
}

std::int64_t Write(OutputFile& file, const void* data, std::size_t size) {
    for (;;) {
        const ssize_t written = ::write(static_cast<int>(file.file_), data, size);
        if (written < 0 && errno == EINTR) continue;
        return written;
    }
}

PathKind KindOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return PathKind::Missing;
    return S_ISREG(info.st_mode) ? PathKind::RegularFile : PathKind::Other;
}

std::string FollowLinks(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string target = real;
    std::free(real);
    return target;
}

NewFile CreateFileBeside(const std::string& target) {
    std::string name = target + ".XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return {};
    struct stat info {};
    const mode_t mode = ::stat(target.c_str(), &info) == 0 ? (info.st_mode & 07777) : NewFileMode();
    ::fchmod(fd, mode);
    return {OutputFile(fd), name};
}

bool FlushToDisk(OutputFile& file) {
    // Files that cannot be synchronised (EINVAL) have nothing to flush.
    return ::fsync(static_cast<int>(file.file_)) == 0 || errno == EINVAL;
}

bool OutputFile::Close(SystemFile file) { return ::close(static_cast<int>(file)) == 0; }

bool CloseWritten(OutputFile& file) {
    return file.IsOpen() && OutputFile::Close(std::exchange(file.file_, NoFile));
}

bool ReplaceWith(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

std::uint64_t AvailableMemoryBytes() {
#ifdef __EMSCRIPTEN__
    // A browser's module has the memory it may grow to, less what its heap has taken so far.
    const auto top = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    const std::size_t max = emscripten_get_heap_max();
    return max > top ? max - top : 1;  // 1, not 0: nothing is left, which is known
#else
    // MemAvailable: what the system can hand out without swapping others out.
    if (std::FILE* meminfo = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        unsigned long long kib = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, meminfo))
            found = std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1;
        std::fclose(meminfo);
        if (found) return kib * 1024;
    }
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
#endif
}

std::int64_t CoarseMilliseconds() {
#ifdef CLOCK_MONOTONIC_COARSE
    constexpr clockid_t clock = CLOCK_MONOTONIC_COARSE;
#else
    constexpr clockid_t clock = CLOCK_MONOTONIC;
#endif
    timespec now{};
    ::clock_gettime(clock, &now);
    return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO); }

void ShowUtf8OnConsole() {}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace kelvane::platform
