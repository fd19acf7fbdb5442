#pragma once

#include "RenderOptions.h"

namespace kelvane::render {

// kelvane-render dla --model witten-sander: grows the cluster, writes the fitted picture and
// the other outputs asked for, prints the seed, the summary and the measures. Ctrl-C stops the
// growth and writes what has grown, marked stopped. Returns the exit status: 0, or 130 when
// stopped.
int RenderWittenSander(const RenderOptions& options);

}  // namespace kelvane::render
