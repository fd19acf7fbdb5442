#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvane {

// Reads an XY data file one single-precision number at a time: numbers separated by white
// space, a Ctrl-Z or the end of the file ending the text. It streams the file through a fixed
// buffer, so memory stays constant however large the file is. It never throws; it reports
// through two sticky flags, EndOfData and ReadFailed, whose exact moments decide how many points
// a file gives.
class XYDataReader {
public:
    // Opens the file read-only without blocking (a FIFO with no writer reads as empty). A file
    // that cannot be opened leaves ReadFailed set from the start.
    explicit XYDataReader(const std::string& path);
    ~XYDataReader();
    XYDataReader(const XYDataReader&) = delete;
    XYDataReader& operator=(const XYDataReader&) = delete;

    // One read. Returns true when it stored the value of a well-formed number in v. A bad number
    // stores what its text says (0 without a digit) and sets ReadFailed; a read after either
    // flag is set changes nothing but ReadFailed.
    bool ReadNumber(float& v);
    bool AtEndOfData() const { return endOfData_; }
    bool ReadFailed() const { return readFailed_; }
    void Close();

    // Set by a read that met text which is not a number; the text and its line name it.
    bool MetBadNumber() const { return !badText_.empty(); }
    const std::string& BadText() const { return badText_; }
    std::int64_t BadLine() const { return badLine_; }
    // The 1-based line of the reading position.
    std::int64_t Line() const { return line_; }

private:
    // Next byte of the text, or -1 at its end (end of file, Ctrl-Z or a read error).
    int Peek() {
        if (pos_ == end_ && !Refill()) return -1;
        return static_cast<unsigned char>(*pos_);
    }
    void Advance() { ++pos_; }
    // Consumes c as part of the number, keeping the first characters for an error message.
    void Take(int c) {
        if (rawLength_ < RawMax) raw_[rawLength_++] = static_cast<char>(c);
        Advance();
    }
    bool Refill();
    void AddIntegerDigit(int c);
    void AddFractionDigit(int c);
    // The value of a scanned number: digits kept, decimal exponent and sign, then double and
    // single precision.
    float ValueOfScan();
    void RecordBadText(int next);

    int fd_ = -1;
    bool textEnded_ = false;
    bool endOfData_ = false;
    bool readFailed_ = false;
    std::int64_t line_ = 1;
    bool lastWasCarriageReturn_ = false;

    std::vector<char> buffer_;
    const char* pos_ = nullptr;
    const char* end_ = nullptr;

    // The scan in progress: significant digits (the first MaxDigits, then one sticky digit for
    // any non-zero rest, which keeps the rounding exact), the power of ten of the first digit,
    // the sign and the written exponent.
    // Kept as the text "0.<digits>e<exponent>" for std::from_chars; the digits start at index 2.
    static constexpr int MaxDigits = 800;
    std::array<char, 2 + MaxDigits + 1 + 24> text_{'0', '.'};
    int digitCount_ = 0;
    bool sticky_ = false;
    std::int64_t pointExponent_ = 0;
    std::int64_t writtenExponent_ = 0;
    bool negative_ = false;

    static constexpr int RawMax = 40;
    std::array<char, RawMax> raw_{};
    int rawLength_ = 0;

    std::string badText_;
    std::int64_t badLine_ = 0;
};

}  // namespace kelvane
