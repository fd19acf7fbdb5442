/*
 * Grows one cluster for each seed and gathers the finished rows. GrowClusterRow does a single run
 * from its own host to its measures, and GrowEnsemble lets worker threads draw seeds from a shared
 * counter while the calling thread waits and reports progress. One mutex guards the rows, the
 * counts and the first exception, and a condition variable wakes the caller when they change. The
 * rows are read without the lock only after the workers have been joined.
 */
#include "Ensemble.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "BigCluster.h"
#include "measure/GrowthMeasures.h"
#include "runs/DlaRun.h"

namespace kelvane::render {

namespace {

// The browser's build has no threads unless its module is built for shared memory.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool ThreadsAvailable = false;
#else
constexpr bool ThreadsAvailable = true;
#endif

}  // namespace

// Fields take text, so the numbers are converted first. The width and height are not set here
// because the host gets them when it is constructed.
void SetDlaFields(RenderHost& host, const RenderOptions& options, std::uint32_t seed) {
    host.SetField(Field::Speed, "1000");  // no delay
    host.SetField(Field::XGain, std::to_string(options.xGain));
    host.SetField(Field::YGain, std::to_string(options.yGain));
    host.SetNoCentreLines(options.noCentreLines);
    host.SetField(Field::ParticleCount, std::to_string(options.particles));
    host.SetField(Field::EdgeCells, std::to_string(options.edgeCells));
    host.SetField(Field::MaxSteps, std::to_string(options.maxSteps));
    host.SetSeed(seed);
}

std::optional<ClusterRow> GrowClusterRow(const RenderOptions& options, std::uint32_t seed,
                                         const std::atomic<bool>& stop) {
    // This model is grown by GrowBigClusterRow without a RenderHost, so SetDlaFields plays no part
    // in it.
    if (options.growth.model == ModelKind::WittenSander)
        return GrowBigClusterRow(options.growth, options.measure, options.particles, seed,
                                 StopFlag(stop));
    RenderHost host(options.width, options.height);
    SetDlaFields(host, options, seed);
    host.SetStopFlag(&stop);
    PlotVariables vars;
    DlaRun run(host, vars);
    run.SetRules(options.growth);
    std::vector<LatticePoint> stuck;
    // A negative count would become a huge size when cast, so it is raised to 0 first.
    stuck.reserve(static_cast<std::size_t>(std::max(options.particles, 0)));
    // Collects the particles as the run reports them, because MeasureGrowth works from their
    // positions and the run's statistics hold only totals.
    run.OnParticleDrawn([&stuck](std::int32_t x, std::int32_t y) { stuck.push_back({x, y}); });
    const DlaStats stats = run.Run();
    // A run cut short is dropped before it is measured, so that a partial cluster cannot enter the
    // means.
    if (stats.Stopped) return std::nullopt;
    return MakeClusterRow(seed, stats,
                          MeasureGrowth(options.growth, stuck, options.edgeCells, options.measure));
}

EnsembleResult GrowEnsemble(const RenderOptions& options, int jobs, const std::atomic<bool>& stop,
                            const std::function<void(std::size_t)>& progress) {
    const std::vector<std::uint32_t>& seeds = options.seeds;
    // One slot for each seed: a worker writes to its seed's index, so the order does not depend on
    // which run ends first.
    std::vector<std::optional<ClusterRow>> rows(seeds.size());
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t done = 0, running = 0;
    std::exception_ptr failure;
    // Set on a failure: the runs fail where they start (a bad field, a lattice too large), so
    // that the others, with the same options, are let finish and no more are started.
    std::atomic<bool> failed{false};

    auto work = [&] {
        for (;;) {
            if (stop.load() || failed.load()) break;
            // The atomic add hands each index to one worker only. The counter may run past the
            // end, which the next line catches.
            const std::size_t i = next.fetch_add(1);
            if (i >= seeds.size()) break;
            std::optional<ClusterRow> row;
            try {
                // Runs outside the lock; holding it here would make the workers take turns.
                row = GrowClusterRow(options, seeds[i], stop);
            } catch (...) {
                // This lock ends with the catch block, before the next one is taken: std::mutex
                // cannot be locked twice by the same thread.
                const std::lock_guard<std::mutex> lock(mutex);
                if (!failure) failure = std::current_exception();
                failed = true;
            }
            const std::lock_guard<std::mutex> lock(mutex);
            if (row) {
                rows[i] = std::move(row);
                ++done;
            }
            changed.notify_all();
        }
        const std::lock_guard<std::mutex> lock(mutex);
        --running;
        changed.notify_all();
    };

    // Never more threads than seeds: 8 jobs for 3 seeds start 3.
    const std::size_t threads = std::min<std::size_t>(static_cast<std::size_t>(jobs), seeds.size());
    std::vector<std::thread> pool;
    // Set before any thread starts, since a worker lowers it when it ends and an early finish
    // would otherwise be overwritten.
    running = threads;
    if constexpr (!ThreadsAvailable) {
        // One after another on this thread, the progress shown at the end.
        running = 1;
        work();
        if (progress) progress(done);
    } else {
        for (std::size_t t = 0; t < threads; ++t) pool.emplace_back(work);
        using Clock = std::chrono::steady_clock;
        constexpr auto interval = std::chrono::milliseconds(100);
        auto shown = Clock::now();
        std::unique_lock<std::mutex> lock(mutex);
        while (running > 0) {
            // Gives up the lock while waiting. The time limit brings the loop round even when no
            // cluster finishes, and an early wake-up does no harm because the conditions are
            // tested again.
            changed.wait_for(lock, interval);
            if (!progress || running == 0 || Clock::now() - shown < interval) continue;
            const std::size_t now = done;
            // The callback is called without the lock, so that slow output does not hold up
            // workers that have a row to store.
            lock.unlock();
            progress(now);
            shown = Clock::now();
            lock.lock();
        }
        const std::size_t now = done;
        lock.unlock();
        if (progress) progress(now);
    }
    for (std::thread& thread : pool) thread.join();
    // Comes after the joins, as destroying a std::thread that is still joinable ends the program.
    if (failure) std::rethrow_exception(failure);

    EnsembleResult result;
    for (std::optional<ClusterRow>& row : rows)
        if (row) result.rows.push_back(std::move(*row));
    // Judged by the rows that are missing: 60 rows from 64 seeds count as stopped, while a stop
    // set after the last run finished does not.
    result.stopped = result.rows.size() < seeds.size();
    return result;
}

}  // namespace kelvane::render
