#pragma once

#include <atomic>

// Ctrl-C for a long command: the first SIGINT sets a flag that the runs read as their stop
// request, so that what is finished can still be written; a second one ends the program as
// usual.
namespace kelvane::render {

// The flag, false until SIGINT comes after CatchInterrupt.
const std::atomic<bool>& InterruptFlag();

void CatchInterrupt();

}  // namespace kelvane::render
