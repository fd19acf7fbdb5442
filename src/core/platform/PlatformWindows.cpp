// The platform layer on Windows. Files are opened by their UTF-16 names, so that Chinese names
// and spaces work whatever the system's code page. A data file may be standard input or a named
// pipe (\\.\pipe\NAME); those are streams like a FIFO on Linux: read as their writer writes, with
// the same short waits, until the writer closes its end.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "Platform.h"

namespace kelvane::platform {

namespace {

std::wstring Wide(const std::string& text) {
    if (text.empty()) return {};
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                          size);
    return wide;
}

std::string Utf8(const wchar_t* text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string narrow(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    narrow.pop_back();  // the terminating NUL
    return narrow;
}

bool IsPipePath(const std::string& path) {
    constexpr std::string_view prefix = R"(\\.\pipe\)";
    return path.size() > prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), path.begin(), [](char a, char b) {
               // Through unsigned char: a byte of a Chinese name is a negative char, which the
               // character classes must not be given.
               return a == (b == '/' ? '\\'
                                     : static_cast<char>(std::tolower(static_cast<unsigned char>(b))));
           });
}

// What an input handle is, since each kind is waited for in its own way.
enum class InputKind {
    Disk,        // a file: reads until its end
    Pipe,        // a pipe with a writer (standard input, or a named pipe another program made)
    PipeServer,  // a named pipe made here, waiting for a writer to connect
    Console,     // a console: lines as they are typed
};

// An input handle and what it is; owns the handle, so it is never copied.
struct Input {
    HANDLE handle = INVALID_HANDLE_VALUE;
    InputKind kind = InputKind::Disk;
    // For a named pipe made here: the wait for its writer to connect.
    OVERLAPPED connect{};
    bool connected = false;

    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input() {
        if (connect.hEvent) {
            if (!connected && ::CancelIoEx(handle, &connect)) {
                // The system writes into the OVERLAPPED until the cancelled wait has ended:
                // it must outlive that.
                DWORD ignored = 0;
                ::GetOverlappedResult(handle, &connect, &ignored, TRUE);
            }
            ::CloseHandle(connect.hEvent);
        }
        if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    }
};

// An input file holds an Input; an output file holds its plain handle.
Input* InputOf(SystemFile file) { return reinterpret_cast<Input*>(file); }
HANDLE HandleOf(SystemFile file) { return reinterpret_cast<HANDLE>(file); }

InputKind KindOfHandle(HANDLE handle) {
    switch (::GetFileType(handle)) {
        case FILE_TYPE_PIPE:
            return InputKind::Pipe;
        case FILE_TYPE_CHAR: {
            DWORD mode = 0;
            return ::GetConsoleMode(handle, &mode) ? InputKind::Console : InputKind::Disk;
        }
        default:
            return InputKind::Disk;
    }
}

// Security that admits the user this program runs as, and nobody else: the token's user gets
// full access, no one else any. Empty when it cannot be made, and then no pipe is made.
class OwnerOnlySecurity {
  public:
    OwnerOnlySecurity() {
        HANDLE token = nullptr;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return;
        DWORD size = 0;
        ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        user_.resize(size);
        const bool haveUser =
            size != 0 && ::GetTokenInformation(token, TokenUser, user_.data(), size, &size);
        ::CloseHandle(token);
        if (!haveUser) return;
        PSID sid = reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid;
        const DWORD aclSize =
            sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + ::GetLengthSid(sid);
        acl_.resize(aclSize);
        auto* acl = reinterpret_cast<ACL*>(acl_.data());
        if (!::InitializeAcl(acl, aclSize, ACL_REVISION) ||
            !::AddAccessAllowedAce(acl, ACL_REVISION, GENERIC_ALL, sid) ||
            !::InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
            !::SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE))
            return;
        attributes_.nLength = sizeof attributes_;
        attributes_.lpSecurityDescriptor = &descriptor_;
        attributes_.bInheritHandle = FALSE;
        made_ = true;
    }
    OwnerOnlySecurity(const OwnerOnlySecurity&) = delete;
    OwnerOnlySecurity& operator=(const OwnerOnlySecurity&) = delete;
    SECURITY_ATTRIBUTES* Attributes() { return made_ ? &attributes_ : nullptr; }

  private:
    std::vector<unsigned char> user_;
    std::vector<unsigned char> acl_;
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
    bool made_ = false;
};

// Makes the named pipe and starts waiting for a writer, as reading a FIFO waits on Linux. On a
// shared lab machine the name could be someone else's: the pipe is made only if no instance of
// it exists yet, for local writers only, and only the student's own programs may write to it.
std::unique_ptr<Input> ServePipe(const std::wstring& name) {
    OwnerOnlySecurity security;
    if (!security.Attributes()) return nullptr;
    auto input = std::make_unique<Input>();
    input->handle = ::CreateNamedPipeW(
        name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, 1 << 16,
        0, security.Attributes());
    if (input->handle == INVALID_HANDLE_VALUE) return nullptr;
    input->kind = InputKind::PipeServer;
    input->connect.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!input->connect.hEvent) return nullptr;
    if (::ConnectNamedPipe(input->handle, &input->connect)) {
        input->connected = true;
    } else {
        const DWORD error = ::GetLastError();
        if (error == ERROR_PIPE_CONNECTED)
            input->connected = true;
        else if (error != ERROR_IO_PENDING)
            return nullptr;
    }
    return input;
}

// Whether a named pipe made here has its writer now; waits at most timeoutMs for it.
bool Connected(Input& input, DWORD timeoutMs) {
    if (input.connected) return true;
    if (::WaitForSingleObject(input.connect.hEvent, timeoutMs) != WAIT_OBJECT_0) return false;
    DWORD ignored = 0;
    input.connected = true;
    // A failed connection shows as a broken pipe at the next read.
    ::GetOverlappedResult(input.handle, &input.connect, &ignored, FALSE);
    return true;
}

constexpr long long WriterGone = -1;
constexpr long long CannotTell = -2;

// Bytes waiting in a pipe; WriterGone once its writer has gone (or on an error), CannotTell for a
// pipe that cannot be looked into (Wine's stand-in for a Unix pipe), whose reads then wait.
long long PipeBytesWaiting(HANDLE pipe) {
    DWORD waiting = 0;
    if (::PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr)) return waiting;
    return ::GetLastError() == ERROR_NOT_SUPPORTED ? CannotTell : WriterGone;
}

}  // namespace

InputFile OpenInput(const std::string& path) {
    auto input = std::make_unique<Input>();
    if (path == StandardInputPath()) {
        HANDLE own = ::GetStdHandle(STD_INPUT_HANDLE);
        if (own == nullptr || own == INVALID_HANDLE_VALUE ||
            !::DuplicateHandle(::GetCurrentProcess(), own, ::GetCurrentProcess(), &input->handle, 0,
                               FALSE, DUPLICATE_SAME_ACCESS))
            return {};
        input->kind = KindOfHandle(input->handle);
    } else {
        const std::wstring name = Wide(path);
        // Without backup semantics a folder cannot be opened, which is what is wanted. A pipe
        // that another program made may only identify the student, not act as them.
        input->handle = ::CreateFileW(name.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | SECURITY_SQOS_PRESENT |
                                          SECURITY_IDENTIFICATION,
                                      nullptr);
        if (input->handle == INVALID_HANDLE_VALUE) {
            // A named pipe that no program has made yet: made here, its writer waited for.
            if (!IsPipePath(path) || !(input = ServePipe(name))) return {};
        } else {
            input->kind = KindOfHandle(input->handle);
        }
    }
    const bool stream = input->kind != InputKind::Disk;
    return {reinterpret_cast<SystemFile>(input.release()), stream};
}

void InputFile::Close(SystemFile file) { delete InputOf(file); }

const std::string& StandardInputPath() {
    static const std::string path = "-";
    return path;
}

bool InputExists(const std::string& path) {
    if (path.empty()) return false;
    if (path == StandardInputPath() || IsPipePath(path)) return true;
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

ReadOutcome ReadSome(InputFile& file, char* buffer, std::size_t size, std::size_t& count) {
    Input& input = *InputOf(file.file_);
    DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    switch (input.kind) {
        case InputKind::PipeServer:
            if (!Connected(input, 0)) return ReadOutcome::NoDataYet;
            [[fallthrough]];
        case InputKind::Pipe: {
            const long long waiting = PipeBytesWaiting(input.handle);
            if (waiting == WriterGone) return ReadOutcome::End;
            if (waiting == 0) return ReadOutcome::NoDataYet;
            if (waiting > 0) want = static_cast<DWORD>(std::min<long long>(want, waiting));
            break;
        }
        case InputKind::Console:
            if (::WaitForSingleObject(input.handle, 0) != WAIT_OBJECT_0)
                return ReadOutcome::NoDataYet;
            break;
        case InputKind::Disk:
            break;
    }
    DWORD got = 0;
    if (input.kind == InputKind::PipeServer) {
        // A handle opened for overlapped reads needs an OVERLAPPED; the bytes are there already.
        OVERLAPPED read{};
        read.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        const bool done = ::ReadFile(input.handle, buffer, want, &got, &read) ||
                          (::GetLastError() == ERROR_IO_PENDING &&
                           ::GetOverlappedResult(input.handle, &read, &got, TRUE));
        ::CloseHandle(read.hEvent);
        if (!done) return ReadOutcome::End;
    } else if (!::ReadFile(input.handle, buffer, want, &got, nullptr)) {
        return ReadOutcome::End;
    }
    if (got == 0) return ReadOutcome::End;
    count = got;
    return ReadOutcome::Data;
}

bool WaitForData(InputFile& file, int timeoutMs) {
    Input& input = *InputOf(file.file_);
    const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    switch (input.kind) {
        case InputKind::Disk:
            return true;
        case InputKind::Console:
            return ::WaitForSingleObject(input.handle, static_cast<DWORD>(timeoutMs)) ==
                   WAIT_OBJECT_0;
        case InputKind::PipeServer:
            if (!Connected(input, static_cast<DWORD>(timeoutMs))) return false;
            [[fallthrough]];
        case InputKind::Pipe:
            // Pipes signal nothing when data comes: they are looked at every millisecond.
            for (;;) {
                if (PipeBytesWaiting(input.handle) != 0) return true;
                if (::GetTickCount64() >= deadline) return false;
                ::Sleep(1);
            }
    }
    return true;
}

std::int64_t Write(OutputFile& file, const void* data, std::size_t size) {
    DWORD written = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!::WriteFile(HandleOf(file.file_), data, want, &written, nullptr)) return -1;
    return written;
}

PathKind KindOf(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return IsPipePath(path) ? PathKind::Other : PathKind::Missing;
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return PathKind::Other;
    return PathKind::RegularFile;
}

std::string FollowLinks(const std::string& path) { return path; }

NewFile CreateFileBeside(const std::string& target) {
    // A name of its own beside the target: the process and a counter make it unique here, and
    // CREATE_NEW refuses a name that is taken.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = target + "." + std::to_string(::GetCurrentProcessId()) + "-" +
                                 std::to_string(counter++) + ".tmp";
        HANDLE handle = ::CreateFileW(Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            return {OutputFile(reinterpret_cast<SystemFile>(handle)), name};
        if (::GetLastError() != ERROR_FILE_EXISTS) return {};
    }
    return {};
}

bool FlushToDisk(OutputFile& file) { return ::FlushFileBuffers(HandleOf(file.file_)) != 0; }

bool OutputFile::Close(SystemFile file) { return ::CloseHandle(HandleOf(file)) != 0; }

bool CloseWritten(OutputFile& file) {
    return file.IsOpen() && OutputFile::Close(std::exchange(file.file_, NoFile));
}

bool ReplaceWith(const std::string& from, const std::string& to) {
    // A target that another program holds open is refused and stays as it was; so is a
    // read-only one, which Windows refuses too, said here for the systems that would replace it.
    const std::wstring source = Wide(from);
    const std::wstring target = Wide(to);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    // An existing target is replaced by the system's own call, which keeps its access rights,
    // attributes, hard links and the file a symbolic link leads to.
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        ::ReplaceFileW(target.c_str(), source.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                       nullptr, nullptr))
        return true;
    // Otherwise (no target yet, or a file system that cannot replace): one move, on the disk
    // before it returns.
    return ::MoveFileExW(source.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void RemoveFile(const std::string& path) { ::DeleteFileW(Wide(path).c_str()); }

std::uint64_t AvailableMemoryBytes() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!::GlobalMemoryStatusEx(&status)) return 0;
    return status.ullAvailPhys;
}

std::int64_t CoarseMilliseconds() { return static_cast<std::int64_t>(::GetTickCount64()); }

bool StandardErrorIsTerminal() {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

void ShowUtf8OnConsole() {
    // The console's own code page (437, 936, ...) would show UTF-8 bytes as other characters.
    // It is the console's, shared with the command prompt: given back when the program ends.
    static const UINT before = ::GetConsoleOutputCP();
    bool console = false;
    for (FILE* stream : {stdout, stderr}) {
        DWORD mode = 0;
        if (!::GetConsoleMode(reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream))),
                              &mode))
            continue;
        // In text mode the C library turns each byte into a character of its own locale before
        // the console sees it; raw, the bytes reach the console's UTF-8. Files and pipes keep
        // text mode and the bytes they always had.
        ::_setmode(::_fileno(stream), _O_BINARY);
        // Unbuffered, the C library hands the console a byte at a time, and a character's
        // bytes, apart, are no character: a buffer keeps each write whole (the streams flush it).
        std::setvbuf(stream, nullptr, _IOFBF, 1 << 12);
        console = true;
    }
    if (!console || before == 0 || before == CP_UTF8 || !::SetConsoleOutputCP(CP_UTF8)) return;
    std::atexit([] { ::SetConsoleOutputCP(before); });
}

std::vector<std::string> ProgramArguments(int, char**) {
    // The command line as the system holds it, in UTF-16: the narrow argv has lost what the
    // code page cannot show.
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(Utf8(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

}  // namespace kelvane::platform
