#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "xydata/ShortNumberScan.h"
#include "platform/Platform.h"

namespace kelvane {

// Reads an XY data file one single-precision number at a time: numbers separated by white
// space, a Ctrl-Z or the end of the file ending the text. It streams the file through a fixed
// buffer, so memory stays constant however large the file is. It never throws; it reports
// through two sticky flags, EndOfData and ReadFailed, whose exact moments decide how many points
// a file gives.
//
// A FIFO or a terminal is a stream that a running program writes: a read that finds no data
// there waits for more, and the text ends only when the last writer closes (or at a Ctrl-Z).
// Regular files and other devices end where their data ends.
class XYDataReader {
  public:
    // What a read does while a stream has no data: called as soon as it runs dry and then at
    // least every WaitSliceMs; returns true to give the wait up.
    using WaitHandler = std::function<bool()>;
    static constexpr int WaitSliceMs = 20;

    // Opens the file read-only without blocking, so that a FIFO without a writer yet is waited
    // for by the reads, where the wait handler can give it up. A file that cannot be opened
    // leaves ReadFailed set from the start. Without a handler a stream is waited for as long as
    // it takes.
    explicit XYDataReader(const std::string& path, WaitHandler wait = {});
    ~XYDataReader();
    XYDataReader(const XYDataReader&) = delete;
    XYDataReader& operator=(const XYDataReader&) = delete;

    // One read. Returns true when it stored the value of a well-formed number in v. A bad number
    // stores what its text says (0 without a digit) and sets ReadFailed; a read after either
    // flag is set changes nothing but ReadFailed.
    bool ReadNumber(float& v) {
        // Inline, the common case: spaces or a line feed, then a short number that lies inside
        // the buffer. Anything else is read in full from the same place.
        char* p = pos_;
        while (*p == ' ') ++p;
        const bool lineFeed = *p == '\n';
        p += lineFeed;
        if (!(endOfData_ | readFailed_) && end_ - p >= scan::ShortNumberSpan) {
            if (char* last = scan::ScanShortNumber(p, v)) {
                pos_ = last;
                line_ += lineFeed;
                return true;
            }
        }
        return ReadNumberInFull(v);
    }
    bool AtEndOfData() const { return endOfData_; }
    bool ReadFailed() const { return readFailed_; }
    void Close();

    bool IsStream() const { return stream_; }
    // Set when the wait handler gave up a wait: that read stored nothing and set ReadFailed
    // alone, since the text has not ended.
    bool WaitGivenUp() const { return waitGivenUp_; }

    // Set by a read that met text which is not a number; the text and its line name it.
    bool MetBadNumber() const { return !badText_.empty(); }
    const std::string& BadText() const { return badText_; }
    std::int64_t BadLine() const { return badLine_; }
    // Bytes of the text consumed so far.
    std::int64_t Offset() const { return consumedBefore_ + (pos_ - buffer_.data()); }

  private:
    // Next byte of the text, or -1 at its end (end of file, Ctrl-Z or a read error). A NUL
    // follows the buffered bytes, so only a NUL needs the test for the buffer's end.
    int Peek() {
        if (*pos_ == '\0' && pos_ == end_ && !Refill()) return -1;
        return static_cast<unsigned char>(*pos_);
    }
    // Reads the next bytes into the buffer; false at the end of the text or, on a stream, when
    // the wait for them was given up.
    bool Refill();
    // Waits until the stream has data or its writers have all gone; false when the handler
    // gave the wait up.
    bool AwaitData();

    // A number's significant digits, without leading zeros: the first 19 as an integer, the
    // rest of the first MaxDigits in text_, and whether a non-zero digit came after those (one
    // sticky digit keeps the rounding exact).
    struct Digits {
        std::uint64_t mantissa = 0;
        int count = 0;
        bool sticky = false;
    };
    static constexpr int FastDigits = 19;
    static constexpr int MaxDigits = 800;
    // The read of all that the inline part leaves: white space other than spaces and a line
    // feed, numbers across the buffer's end, long or bad numbers, the end of the text and a
    // stream's waits.
    bool ReadNumberInFull(float& v);
    // Keeps a digit beyond the first 19; the cold part of a scan.
    void StoreLongDigit(const Digits& digits, int c);
    // Writes the integer mantissa's digits into text_.
    void StoreMantissa(const Digits& digits);
    // The value of 0.<digits> x 10^exponent, through double to single precision.
    float Magnitude(Digits digits, std::int64_t exponent);
    void RecordBadText(int next);

    platform::InputFile file_;
    bool stream_ = false;
    WaitHandler wait_;
    bool waitGivenUp_ = false;
    bool textEnded_ = false;
    bool endOfData_ = false;
    bool readFailed_ = false;
    std::int64_t line_ = 1;
    bool lastWasCarriageReturn_ = false;

    std::int64_t consumedBefore_ = 0;  // bytes of the buffers before the current one
    std::vector<char> buffer_ = std::vector<char>(1, '\0');
    char* pos_ = buffer_.data();
    char* end_ = buffer_.data();

    // The text "0.<digits>e<exponent>" for std::from_chars, used for long numbers only; the
    // digits start at index 2.
    std::array<char, 2 + MaxDigits + 1 + 24> text_{'0', '.'};

    // Where the number being scanned began, and its first characters from earlier buffers:
    // the text of a bad number, for the error message.
    static constexpr std::size_t RawMax = 40;
    bool scanning_ = false;
    const char* scanStart_ = nullptr;
    std::string scanCarry_;

    std::string badText_;
    std::int64_t badLine_ = 0;
};

}  // namespace kelvane
