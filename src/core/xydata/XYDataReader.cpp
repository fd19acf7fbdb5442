#include "xydata/XYDataReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace kelvane {

namespace {

constexpr std::size_t BufferSize = 1 << 16;
constexpr char CtrlZ = 0x1A;

using scan::IsDigit;
using scan::IsWhiteSpace;
using scan::ToSingle;
using scan::WithSign;

}  // namespace

XYDataReader::XYDataReader(const std::string& path, WaitHandler wait) : wait_(std::move(wait)) {
    file_ = platform::OpenInput(path);
    if (!file_.IsOpen()) {
        Close();
        readFailed_ = true;
        return;
    }
    stream_ = file_.IsStream();
    buffer_.assign(BufferSize + 1, '\0');
    pos_ = end_ = buffer_.data();
}

XYDataReader::~XYDataReader() { Close(); }

void XYDataReader::Close() {
    file_ = platform::InputFile();
    textEnded_ = true;
    pos_ = end_;
}

bool XYDataReader::Refill() {
    if (textEnded_) return false;
    if (stream_ && !AwaitData()) {
        waitGivenUp_ = textEnded_ = true;
        return false;
    }
    if (scanning_ && scanCarry_.size() < RawMax)
        scanCarry_.append(scanStart_,
                          std::min<std::size_t>(static_cast<std::size_t>(end_ - scanStart_),
                                                RawMax - scanCarry_.size()));
    for (;;) {
        std::size_t n = 0;
        const platform::ReadOutcome outcome =
            platform::ReadSome(file_, buffer_.data(), BufferSize, n);
        // Someone else's read took what the wait saw coming.
        if (outcome == platform::ReadOutcome::NoDataYet && stream_) {
            if (!AwaitData()) {
                waitGivenUp_ = textEnded_ = true;
                return false;
            }
            continue;
        }
        if (outcome != platform::ReadOutcome::Data) {
            textEnded_ = true;
            return false;
        }
        consumedBefore_ += end_ - buffer_.data();
        pos_ = buffer_.data();
        scanStart_ = pos_;
        end_ = pos_ + n;
        if (void* z = std::memchr(pos_, CtrlZ, n)) {
            end_ = static_cast<char*>(z);
            textEnded_ = true;
        }
        *end_ = '\0';
        return pos_ != end_;
    }
}

bool XYDataReader::AwaitData() {
    // The first look does not wait, so that the handler runs as soon as the stream runs dry:
    // the windows then show the last point at once. A FIFO that never had a writer reports
    // nothing, so the wait goes on until one comes.
    for (int timeout = 0;; timeout = WaitSliceMs) {
        if (platform::WaitForData(file_, timeout)) return true;
        if (wait_ && wait_()) return false;
    }
}

void XYDataReader::StoreMantissa(const Digits& digits) {
    std::uint64_t m = digits.mantissa;
    for (int i = std::min(digits.count, FastDigits) - 1; i >= 0; --i, m /= 10)
        text_[2 + i] = static_cast<char>('0' + m % 10);
}

void XYDataReader::StoreLongDigit(const Digits& digits, int c) {
    if (digits.count == FastDigits) StoreMantissa(digits);
    text_[2 + digits.count] = static_cast<char>(c);
}

bool XYDataReader::ReadNumberInFull(float& v) {
    if (endOfData_ || readFailed_) {
        readFailed_ = true;
        return false;
    }

    // The scan works on a local copy of the position, which the compiler keeps in a register.
    char* p = pos_;
    auto peek = [this, &p]() -> int {
        if (*p == '\0' && p == end_) {
            pos_ = p;
            if (!Refill()) return -1;
            p = pos_;
        }
        return static_cast<unsigned char>(*p);
    };

    // The spaces between two columns, without the line count's logic.
    while (*p == ' ') ++p;
    // CR LF, LF and CR each end one line.
    std::int64_t line = line_;
    bool afterCarriageReturn = lastWasCarriageReturn_;
    int c;
    for (;; ++p) {
        c = peek();
        if (!IsWhiteSpace(c)) break;
        if (c == '\n') line += !afterCarriageReturn;
        if (c == '\r') ++line;
        afterCarriageReturn = c == '\r';
    }
    line_ = line;
    lastWasCarriageReturn_ = false;
    if (c < 0) {
        pos_ = p;
        lastWasCarriageReturn_ = afterCarriageReturn;
        endOfData_ = !waitGivenUp_;
        readFailed_ = true;
        return false;
    }
    if (end_ - p >= scan::ShortNumberSpan) {
        if (char* last = scan::ScanShortNumber(p, v)) {
            pos_ = last;
            return true;
        }
    }
    scanning_ = true;
    scanStart_ = p;
    scanCarry_.clear();

    Digits digits;
    std::int64_t pointExponent = 0;  // 0.<digits> x 10^pointExponent is the mantissa's value
    bool anyDigit = false;
    auto addDigit = [&](int digit) {
        if (digits.count < FastDigits) {
            digits.mantissa = digits.mantissa * 10 + static_cast<unsigned>(digit - '0');
            ++digits.count;
        } else if (digits.count < MaxDigits) {
            StoreLongDigit(digits, digit);
            ++digits.count;
        } else if (digit != '0') {
            digits.sticky = true;
        }
    };

    // Without a branch: half the numbers of a typical file are negative, and a guess at the sign
    // would fail as often.
    const bool negative = c == '-';
    if (negative | (c == '+')) c = (++p, peek());
    for (; IsDigit(c); ++p, c = peek()) {
        anyDigit = true;
        if (digits.count == 0 && c == '0') continue;  // leading zeros carry no value
        addDigit(c);
        ++pointExponent;
    }
    if (c == '.') {
        for (++p, c = peek(); IsDigit(c); ++p, c = peek()) {
            anyDigit = true;
            if (digits.count == 0 && c == '0')
                --pointExponent;
            else
                addDigit(c);
        }
    }

    bool bad = !anyDigit;
    std::int64_t writtenExponent = 0;
    if (anyDigit && (c == 'e' || c == 'E')) {
        ++p;
        c = peek();
        bool exponentNegative = false;
        if (c == '+' || c == '-') {
            exponentNegative = c == '-';
            ++p;
            c = peek();
        }
        bool exponentDigit = false;
        for (; IsDigit(c); ++p, c = peek()) {
            exponentDigit = true;
            // Past a trillion the value is an infinity or a zero anyway.
            if (writtenExponent < 1'000'000'000'000)
                writtenExponent = writtenExponent * 10 + (c - '0');
        }
        // An exponent mark without digits is ignored in the value and makes the number bad.
        bad = !exponentDigit;
        writtenExponent = !exponentDigit     ? 0
                          : exponentNegative ? -writtenExponent
                                             : writtenExponent;
    }

    pos_ = p;
    // A given-up wait leaves a number that may not be whole: nothing is stored.
    if (c < 0 && waitGivenUp_) {
        scanning_ = false;
        readFailed_ = true;
        return false;
    }
    v = anyDigit ? WithSign(Magnitude(digits, pointExponent + writtenExponent), negative) : 0.0f;
    if (c < 0) endOfData_ = true;
    if (bad) {
        readFailed_ = true;
        RecordBadText(c);
    }
    scanning_ = false;
    return !bad;
}

float XYDataReader::Magnitude(Digits digits, std::int64_t exponent) {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    if (digits.count == 0) return 0.0f;
    // Far outside double range the answer is plain.
    if (exponent > 400) return infinity;
    if (exponent < -400) return 0.0f;

    // The common case: an integer mantissa below 2^53 and a power of ten that double holds
    // exactly; one multiplication or division then rounds correctly.
    const std::int64_t scale = exponent - digits.count;
    if (digits.count <= FastDigits && digits.mantissa <= (std::uint64_t{1} << 53) &&
        scale >= -scan::MaxExactPower && scale <= scan::MaxExactPower) {
        const auto m = static_cast<double>(digits.mantissa);
        return ToSingle(scale < 0 ? m / scan::ExactPowersOfTen[-scale]
                                  : m * scan::ExactPowersOfTen[scale]);
    }

    if (digits.count <= FastDigits) StoreMantissa(digits);
    if (digits.sticky) text_[2 + digits.count++] = '1';
    char* const first = text_.data();
    char* last = first + 2 + digits.count;
    *last++ = 'e';
    last = std::to_chars(last, first + text_.size(), exponent).ptr;
    double d = 0;
#ifdef __EMSCRIPTEN__
    // The C++ library of the browser's compiler has no floating-point from_chars. Its C
    // library's strtod rounds correctly as well, in the "C" locale that a page always has, and
    // gives an infinity or a value far below single range where from_chars fails.
    *last = '\0';  // the text's array keeps room beyond the longest exponent
    d = std::strtod(first, nullptr);
#else
    const auto [end, error] = std::from_chars(first, last, d);
    if (error == std::errc::result_out_of_range) d = exponent > 0 ? HUGE_VAL : 0.0;
#endif
    return ToSingle(d);
}

void XYDataReader::RecordBadText(int next) {
    std::string raw = scanCarry_;
    raw.append(scanStart_,
               std::min<std::size_t>(static_cast<std::size_t>(pos_ - scanStart_), RawMax));
    scanning_ = false;
    // The reader is finished, so the rest of the word may be consumed to name it in full.
    for (int c = next; c >= 0 && !IsWhiteSpace(c) && raw.size() < RawMax; ++pos_, c = Peek())
        raw += static_cast<char>(c);
    if (raw.size() > RawMax) raw.resize(RawMax);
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
