#include "Interrupt.h"

#include <csignal>

namespace kelvane::render {

namespace {

// A lock-free atomic is safe to store to from a signal handler.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) {
    interrupted.store(true);
    std::signal(SIGINT, SIG_DFL);
}

}  // namespace

const std::atomic<bool>& InterruptFlag() { return interrupted; }

// A program started with SIGINT ignored (in the background of a shell without job control, or
// under nohup) leaves it ignored, as the shells do.
void CatchInterrupt() {
    if (std::signal(SIGINT, OnInterrupt) == SIG_IGN) std::signal(SIGINT, SIG_IGN);
}

}  // namespace kelvane::render
