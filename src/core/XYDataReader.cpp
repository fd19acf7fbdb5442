#include "XYDataReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace kelvane {

namespace {

constexpr std::size_t BufferSize = 1 << 16;
constexpr char CtrlZ = 0x1A;

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsWhiteSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Rounds to single precision; beyond the largest float the result is an infinity, not
// undefined behaviour.
float ToSingle(double d) {
    constexpr double overflow = 0x1.ffffffp127;  // halfway above the largest float
    if (std::fabs(d) >= overflow) return std::copysign(std::numeric_limits<float>::infinity(), d);
    return static_cast<float>(d);
}

}  // namespace

XYDataReader::XYDataReader(const std::string& path) {
    // Non-blocking, so that a FIFO without a writer cannot hang the program.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info{};
    if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode))) Close();
    if (fd_ < 0) {
        readFailed_ = true;
        return;
    }
    buffer_.resize(BufferSize);
    pos_ = end_ = buffer_.data();
}

XYDataReader::~XYDataReader() { Close(); }

void XYDataReader::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    textEnded_ = true;
    pos_ = end_;
}

bool XYDataReader::Refill() {
    if (textEnded_) return false;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n < 0 && errno == EINTR) continue;
        // A read error counts as the end of the text.
        if (n <= 0) {
            textEnded_ = true;
            return false;
        }
        pos_ = buffer_.data();
        end_ = pos_ + n;
        if (const void* z = std::memchr(pos_, CtrlZ, static_cast<std::size_t>(n))) {
            end_ = static_cast<const char*>(z);
            textEnded_ = true;
        }
        return pos_ != end_;
    }
}

void XYDataReader::AddIntegerDigit(int c) {
    if (digitCount_ == 0 && c == '0') return;  // leading zeros carry no value
    if (digitCount_ < MaxDigits)
        text_[2 + digitCount_++] = static_cast<char>(c);
    else if (c != '0')
        sticky_ = true;
    ++pointExponent_;
}

void XYDataReader::AddFractionDigit(int c) {
    if (digitCount_ == 0 && c == '0') {
        --pointExponent_;
        return;
    }
    if (digitCount_ < MaxDigits)
        text_[2 + digitCount_++] = static_cast<char>(c);
    else if (c != '0')
        sticky_ = true;
}

bool XYDataReader::ReadNumber(float& v) {
    if (endOfData_ || readFailed_) {
        readFailed_ = true;
        return false;
    }

    int c;
    for (;;) {
        c = Peek();
        if (c < 0) {
            endOfData_ = readFailed_ = true;
            return false;
        }
        if (!IsWhiteSpace(c)) break;
        // CR LF, LF and CR each end one line.
        if (c == '\r' || (c == '\n' && !lastWasCarriageReturn_)) ++line_;
        lastWasCarriageReturn_ = c == '\r';
        Advance();
    }
    lastWasCarriageReturn_ = false;

    rawLength_ = 0;
    digitCount_ = 0;
    sticky_ = false;
    pointExponent_ = 0;
    writtenExponent_ = 0;
    negative_ = false;
    bool anyDigit = false;
    bool bad = false;

    if (c == '+' || c == '-') {
        negative_ = c == '-';
        Take(c);
        c = Peek();
    }
    for (; IsDigit(c); c = Peek()) {
        anyDigit = true;
        AddIntegerDigit(c);
        Take(c);
    }
    if (c == '.') {
        Take(c);
        for (c = Peek(); IsDigit(c); c = Peek()) {
            anyDigit = true;
            AddFractionDigit(c);
            Take(c);
        }
    }
    if (!anyDigit) {
        bad = true;
    } else if (c == 'e' || c == 'E') {
        Take(c);
        c = Peek();
        bool exponentNegative = false;
        if (c == '+' || c == '-') {
            exponentNegative = c == '-';
            Take(c);
            c = Peek();
        }
        bool exponentDigit = false;
        std::int64_t exponent = 0;
        for (; IsDigit(c); c = Peek()) {
            exponentDigit = true;
            // Past a trillion the value is an infinity or a zero anyway.
            if (exponent < 1'000'000'000'000) exponent = exponent * 10 + (c - '0');
            Take(c);
        }
        // An exponent mark without digits is ignored in the value and makes the number bad.
        if (exponentDigit)
            writtenExponent_ = exponentNegative ? -exponent : exponent;
        else
            bad = true;
    }

    v = anyDigit ? ValueOfScan() : 0.0f;
    if (c < 0) endOfData_ = true;
    if (bad) {
        readFailed_ = true;
        RecordBadText(c);
    }
    return !bad;
}

float XYDataReader::ValueOfScan() {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    if (sticky_) text_[2 + digitCount_++] = '1';
    const float sign = negative_ ? -1.0f : 1.0f;
    if (digitCount_ == 0) return sign * 0.0f;
    // The value is 0.<digits> x 10^exponent; far outside double range the answer is plain.
    const std::int64_t exponent = pointExponent_ + writtenExponent_;
    if (exponent > 400) return sign * infinity;
    if (exponent < -400) return sign * 0.0f;

    char* const first = text_.data();
    char* last = first + 2 + digitCount_;
    *last++ = 'e';
    last = std::to_chars(last, first + text_.size(), exponent).ptr;
    double d = 0;
    const auto [end, error] = std::from_chars(first, last, d);
    if (error == std::errc::result_out_of_range) d = exponent > 0 ? HUGE_VAL : 0.0;
    return sign * ToSingle(d);
}

void XYDataReader::RecordBadText(int next) {
    std::string raw(raw_.data(), static_cast<std::size_t>(rawLength_));
    // The reader is finished, so the rest of the word may be consumed to name it in full.
    for (int c = next; c >= 0 && !IsWhiteSpace(c) && raw.size() < RawMax; c = Peek()) {
        raw += static_cast<char>(c);
        Advance();
    }
    static constexpr char hex[] = "0123456789ABCDEF";
    for (unsigned char c : raw) {
        if (c >= 0x20 && c < 0x7F) {
            badText_ += static_cast<char>(c);
        } else {
            badText_ += "\\x";
            badText_ += hex[c >> 4];
            badText_ += hex[c & 0xF];
        }
    }
    badLine_ = line_;
}

}  // namespace kelvane
