#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "ClusterRow.h"
#include "RenderHost.h"
#include "RenderOptions.h"

// Many clusters at once: one cluster a seed with the same options, on several threads.
namespace kelvane::render {

// Sets a host's fields and seed as kelvane-render dla does for options and seed, so that a
// cluster of an ensemble is the one that dla --seed grows.
void SetDlaFields(RenderHost& host, const RenderOptions& options, std::uint32_t seed);

// Grows the cluster of one seed on a host of its own and measures it. None when `stop` was set
// before it was finished.
std::optional<ClusterRow> GrowClusterRow(const RenderOptions& options, std::uint32_t seed,
                                         const std::atomic<bool>& stop);

struct EnsembleResult {
    std::vector<ClusterRow> rows;  // the clusters finished, in the seeds' order
    bool stopped = false;          // some were left out or cut short by `stop`
};

// Grows options.seeds on `jobs` threads, each thread a run at a time with a host of its own,
// taking the next seed as it finishes one: only the rows are kept. Calls `progress` with the
// clusters done, from the calling thread, about every tenth of a second and once at the end.
// `stop` stops every run at its next particle or pause (its rows are dropped) and starts no
// more. After a run throws no more are started; the first exception is thrown here once the
// runs under way have ended.
EnsembleResult GrowEnsemble(const RenderOptions& options, int jobs, const std::atomic<bool>& stop,
                            const std::function<void(std::size_t done)>& progress = {});

}  // namespace kelvane::render
