// The data reader fed whole file contents, against a plain model that scans the bytes in memory
// exactly as the format says and converts each number's copied text with strtod. Checks at
// every read: the value and both flags match the model, the flags never clear, and a read
// either consumes text or leaves a flag set.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "XYDataReader.h"

namespace {

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsWhiteSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

float ToSingle(double d) {
    if (std::fabs(d) >= 0x1.ffffffp127) return std::copysign(std::numeric_limits<float>::infinity(), d);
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
        if (Peek() == '+') ++pos;
        else if (Peek() == '-') copy += text[pos++];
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
            if (Peek() == '+') ++pos;
            else if (Peek() == '-') exponent += text[pos++];
            bool exponentDigit = false;
            while (IsDigit(Peek())) exponent += text[pos++], exponentDigit = true;
            if (exponentDigit) copy += exponent;
            else bad = true;
        }
        v = digit ? ToSingle(std::strtod(copy.c_str(), nullptr)) : 0.0f;
        if (bad) readFailed = true;
        if (Peek() < 0) endOfData = true;
    }
};

bool SameValue(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) ||
           (a == b && std::signbit(a) == std::signbit(b)) || (a == 0 && b == 0 && !std::isnan(a));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = ::memfd_create("xy", 0);
    if (fd < 0) return 0;
    if (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    Model model;
    model.text.assign(reinterpret_cast<const char*>(data), size);
    model.text = model.text.substr(0, model.text.find('\x1A'));
    {
        kelvane::XYDataReader reader(path);
        if (reader.ReadFailed()) std::abort();
        float v = 1.5f, expected = 1.5f;
        for (int read = 0; read < 4096; ++read) {
            const bool endBefore = reader.AtEndOfData(), failedBefore = reader.ReadFailed();
            const std::int64_t offsetBefore = reader.Offset();
            reader.ReadNumber(v);
            model.Read(expected);
            if (!SameValue(v, expected)) std::abort();
            if (reader.AtEndOfData() != model.endOfData || reader.ReadFailed() != model.readFailed) std::abort();
            if ((endBefore && !reader.AtEndOfData()) || (failedBefore && !reader.ReadFailed())) std::abort();
            if (reader.Offset() == offsetBefore && !reader.AtEndOfData() && !reader.ReadFailed()) std::abort();
            if (reader.ReadFailed() && failedBefore) break;
        }
    }
    ::close(fd);
    return 0;
}
