// The data reader fed whole file contents, and the same bytes through a pipe in pieces, against
// a plain model that scans the bytes in memory exactly as the format says and converts each
// number's copied text with strtod. Checks at every read: the value and both flags match the
// model, the flags never clear, and a read either consumes text or leaves a flag set.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "xydata/XYDataReader.h"

namespace {

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsWhiteSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

float ToSingle(double d) {
    if (std::fabs(d) >= 0x1.ffffffp127)
        return std::copysign(std::numeric_limits<float>::infinity(), d);
    return static_cast<float>(d);
}

// The format, read the simplest way: the whole text in memory, one character at a time.
struct Model {
    std::string text;  // up to the first Ctrl-Z
    std::size_t pos = 0;
    bool endOfData = false, readFailed = false;

    int Peek() const { return pos < text.size() ? static_cast<unsigned char>(text[pos]) : -1; }

    void Read(float& v) {
        if (endOfData || readFailed) {
            readFailed = true;
            return;
        }
        while (Peek() >= 0 && IsWhiteSpace(Peek())) ++pos;
        if (Peek() < 0) {
            endOfData = readFailed = true;
            return;
        }
        std::string copy;
        bool bad = false, digit = false;
        if (Peek() == '+')
            ++pos;
        else if (Peek() == '-')
            copy += text[pos++];
        while (IsDigit(Peek())) copy += text[pos++], digit = true;
        if (Peek() == '.') {
            copy += text[pos++];
            while (IsDigit(Peek())) copy += text[pos++], digit = true;
        }
        if (!digit) {
            bad = true;
        } else if (Peek() == 'e' || Peek() == 'E') {
            ++pos;
            std::string exponent = "e";
            if (Peek() == '+')
                ++pos;
            else if (Peek() == '-')
                exponent += text[pos++];
            bool exponentDigit = false;
            while (IsDigit(Peek())) exponent += text[pos++], exponentDigit = true;
            if (exponentDigit)
                copy += exponent;
            else
                bad = true;
        }
        v = digit ? ToSingle(std::strtod(copy.c_str(), nullptr)) : 0.0f;
        if (bad) readFailed = true;
        if (Peek() < 0) endOfData = true;
    }
};

bool SameValue(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b)) ||
           (a == 0 && b == 0 && !std::isnan(a));
}

// Reads the whole text with the reader and the model side by side; aborts at any difference.
void CheckAgainstModel(kelvane::XYDataReader& reader, const std::uint8_t* data, std::size_t size) {
    Model model;
    model.text.assign(reinterpret_cast<const char*>(data), size);
    model.text = model.text.substr(0, model.text.find('\x1A'));
    if (reader.ReadFailed()) std::abort();
    float v = 1.5f, expected = 1.5f;
    for (int read = 0; read < 4096; ++read) {
        const bool endBefore = reader.AtEndOfData(), failedBefore = reader.ReadFailed();
        const std::int64_t offsetBefore = reader.Offset();
        reader.ReadNumber(v);
        model.Read(expected);
        if (!SameValue(v, expected)) std::abort();
        if (reader.AtEndOfData() != model.endOfData || reader.ReadFailed() != model.readFailed)
            std::abort();
        if ((endBefore && !reader.AtEndOfData()) || (failedBefore && !reader.ReadFailed()))
            std::abort();
        if (reader.Offset() == offsetBefore && !reader.AtEndOfData() && !reader.ReadFailed())
            std::abort();
        if (reader.ReadFailed() && failedBefore) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // As a file, read through the buffer in one go.
    const int fd = ::memfd_create("xy", 0);
    if (fd < 0) return 0;
    if (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
    {
        kelvane::XYDataReader reader("/proc/self/fd/" + std::to_string(fd));
        CheckAgainstModel(reader, data, size);
    }
    ::close(fd);

    // As a stream, in pieces of 1 to 64 bytes sent at each wait, so that the buffer ends
    // anywhere: in a number, in white space, a few bytes after a number starts.
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return 0;
    {
        std::size_t sent = 0;
        std::uint32_t random = 2166136261u;
        for (std::size_t i = 0; i < size; ++i) random = (random ^ data[i]) * 16777619u;
        kelvane::XYDataReader reader("/proc/self/fd/" + std::to_string(pipeEnds[0]), [&] {
            if (pipeEnds[1] < 0) std::abort();  // waited after the writer closed
            random = random * 1664525u + 1013904223u;
            const std::size_t piece = std::min<std::size_t>(size - sent, 1 + (random >> 26));
            if (piece > 0 &&
                ::write(pipeEnds[1], data + sent, piece) != static_cast<ssize_t>(piece))
                std::abort();
            sent += piece;
            if (sent == size) {
                ::close(pipeEnds[1]);
                pipeEnds[1] = -1;
            }
            return false;
        });
        if (!reader.IsStream()) std::abort();
        CheckAgainstModel(reader, data, size);
    }
    ::close(pipeEnds[0]);
    if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
    return 0;
}
