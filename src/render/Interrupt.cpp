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

void CatchInterrupt() { std::signal(SIGINT, OnInterrupt); }

}  // namespace kelvane::render
