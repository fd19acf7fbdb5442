#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

// The renderer's lines on the console, shared by its commands.
namespace kelvane::render {

// A run's seconds so far, for its summary and its progress line's rate.
inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Standard error is fully buffered on a Windows console, where the progress line, drawn over
// itself with \r, would come only when the buffer fills: each drawing of it is flushed, so that
// it moves as the run goes.
inline void FlushProgress() { std::fflush(stderr); }

// Clears the progress line however the run ends, so that a message starts a line of its own.
// columns: the longest line it may have drawn.
struct ProgressLine {
    explicit ProgressLine(bool show, int columns = 60) : shown(show), columns_(columns) {}
    ~ProgressLine() {
        if (!shown) return;
        std::fprintf(stderr, "\r%*s\r", columns_, "");
        FlushProgress();
    }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    const bool shown;

  private:
    const int columns_;
};

// The files written, as the summary names them: "a", "a and b", "a, b and c".
inline std::string Listed(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

}  // namespace kelvane::render
