/*
 * Turns points into lines of decimal text through one fixed buffer, which is passed on whenever
 * the next line might not fit. One routine makes the plain lines and another the CSV's, and the
 * functions at the end pair either of them with a string or a file. Each line goes through Line,
 * Number and Ended in that order, and a last Flush has to follow, since nothing else passes on the
 * remainder.
 */
#include "ClusterCoords.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>
#include <vector>

namespace kelvane::render {

namespace {

using PutPiece = std::function<void(std::string_view)>;

// Gathers the lines into pieces of CoordsPieceBytes at most, each handed to `put` whole, so that
// the text and the file are made by the same lines.
class Pieces {
  public:
    explicit Pieces(const PutPiece& put) : put_(put), buffer_(CoordsPieceBytes) {}
    Pieces(const Pieces&) = delete;
    Pieces& operator=(const Pieces&) = delete;

    // Where the next line goes: room for the longest line, four 20-character numbers and their
    // separators.
    char* Line() {
        // Flushes as soon as fewer than 84 bytes are left, so a line is never split between two
        // pieces.
        if (buffer_.size() - used_ < LongestLine) Flush();
        return buffer_.data() + used_;
    }
    // A text no longer than a line.
    void Text(std::string_view text) { Ended(std::copy(text.begin(), text.end(), Line())); }
    // Returns the place after the last digit, where the separator goes. No terminating zero is
    // written, and the room that Line made holds even the 20 characters of the lowest value.
    char* Number(char* at, std::int64_t value) {
        return std::to_chars(at, buffer_.data() + buffer_.size(), value).ptr;
    }
    // Until this call the line's bytes are not counted, and a flush would leave them out.
    void Ended(char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }
    void Flush() {
        if (used_ > 0) put_(std::string_view(buffer_.data(), used_));
        used_ = 0;
    }

  private:
    static constexpr std::size_t LongestLine = 4 * 21;
    // Only a reference: the function that Into makes lives until the call it is passed to returns,
    // which is longer than the Pieces inside that call.
    const PutPiece& put_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

void PutCoordsText(std::span<const LatticePoint> stuck, const PutPiece& put) {
    Pieces pieces(put);
    for (const LatticePoint& p : stuck) {
        char* at = pieces.Number(pieces.Line(), p.x);
        *at++ = ' ';
        at = pieces.Number(at, p.y);
        *at++ = '\n';
        pieces.Ended(at);
    }
    pieces.Flush();
}

void PutCoordsCsv(std::span<const LatticePoint> stuck, std::span<const std::int64_t> walkerSteps,
                  const PutPiece& put) {
    Pieces pieces(put);
    pieces.Text("order,x,y,steps\n");
    for (std::size_t i = 0; i < stuck.size(); ++i) {
        char* at = pieces.Number(pieces.Line(), static_cast<std::int64_t>(i + 1));
        *at++ = ',';
        at = pieces.Number(at, stuck[i].x);
        *at++ = ',';
        at = pieces.Number(at, stuck[i].y);
        *at++ = ',';
        // Read by the particle's index, so walkerSteps must be at least as long as stuck.
        at = pieces.Number(at, walkerSteps[i]);
        *at++ = '\n';
        pieces.Ended(at);
    }
    pieces.Flush();
}

PutPiece Into(std::string& text) {
    return [&text](std::string_view piece) { text += piece; };
}

PutPiece Into(ReplacingFile& file) {
    return [&file](std::string_view piece) { file.Write(piece.data(), piece.size()); };
}

}  // namespace

std::string CoordsText(std::span<const LatticePoint> stuck) {
    std::string coords;
    PutCoordsText(stuck, Into(coords));
    return coords;
}

std::string CoordsCsv(std::span<const LatticePoint> stuck,
                      std::span<const std::int64_t> walkerSteps) {
    std::string csv;
    PutCoordsCsv(stuck, walkerSteps, Into(csv));
    return csv;
}

void SaveCoordsText(const std::string& path, std::span<const LatticePoint> stuck,
                    WriteFunction write) {
    ReplacingFile file(path, write);
    PutCoordsText(stuck, Into(file));
    // Comes last, when every piece has been written; an exception on the way skips it.
    file.Commit();
}

void SaveCoordsCsv(const std::string& path, std::span<const LatticePoint> stuck,
                   std::span<const std::int64_t> walkerSteps, WriteFunction write) {
    ReplacingFile file(path, write);
    PutCoordsCsv(stuck, walkerSteps, Into(file));
    file.Commit();
}

}  // namespace kelvane::render
