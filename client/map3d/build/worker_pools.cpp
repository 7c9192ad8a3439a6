// The pools' threads and claims, and the ground cover pool: a step's
// results are all in place once it returns, whatever threads could start.
#include "client/map3d/build/worker_pools.h"

#include <algorithm>
#include <exception>
#include <string>
#include <system_error>
#include <thread>

#include "client/map3d/map3d_log.h"
#include "client/map3d/scene/scene_records.h"

namespace map3d {

// One instance for the whole process. The pools read it without a lock, so its hooks must be set
// while no pool runs.
pool_seam& pool_seam_for_tests() {
  static pool_seam seam;
  return seam;
}

// hardware_concurrency may return 0 when the count is unknown. The clamp lifts that to 1, so
// callers can subtract one from the limit or divide by it.
unsigned pool_worker_limit() {
  const pool_seam& seam = pool_seam_for_tests();
  const unsigned hardware = seam.hardware_threads ? seam.hardware_threads() : std::thread::hardware_concurrency();
  return std::clamp(hardware, 1u, kMaxPoolThreads);
}

// Runs work(0) on the calling thread and 1 to extra on new ones, and returns the numbers whose
// thread did not start. Work for those was not run: claim loops can ignore them, fixed shares must
// be made up by the caller. Work must let no exception out, as one leaving a thread ends the
// program.
std::vector<unsigned> run_on_workers(unsigned extra, const std::function<void(unsigned worker)>& work) {
  const pool_seam& seam = pool_seam_for_tests();
  std::vector<std::thread> threads;
  // Reserved up front, so adding a thread never has to reallocate while others already run.
  threads.reserve(extra);
  std::vector<unsigned> missing;
  for (unsigned worker = 1; worker <= extra; ++worker) {
    if (seam.start_allowed && !seam.start_allowed(worker)) {
      missing.push_back(worker);
      continue;
    }
    try {
      threads.emplace_back(work, worker);
    } catch (const std::system_error& e) {
      log_line(std::string("[map3d] worker thread not started: ") + e.what());
      missing.push_back(worker);
    }
  }
  work(0);
  // Joining also makes the workers' writes visible to the caller.
  for (std::thread& thread : threads) thread.join();
  return missing;
}

// Hands out each index once across threads: with a count of 3, the calls get 0, 1 and 2, then
// false. The counter keeps rising past the count, and item is left alone on false.
bool claim_item(std::atomic<std::uint64_t>& next, std::size_t count, std::size_t& item) {
  const std::uint64_t n = next.fetch_add(1, std::memory_order_seq_cst);
  if (n >= count) return false;
  item = static_cast<std::size_t>(n);
  return true;
}

void cover_worker(cover_context& context, unsigned worker) {
  const pool_seam& seam = pool_seam_for_tests();
  // One buffer per worker, reused from job to job.
  std::vector<float> scratch;
  std::size_t n = 0;
  while (claim_item(context.next, context.jobs.size(), n)) {
    const cover_job& job = context.jobs[n];
    if (seam.on_item) seam.on_item(worker, n, &job);
    if (job.chunk >= context.chunks.size()) continue;
    bool covered = false;
    try {
      covered = context.test(job, scratch);
    } catch (const std::exception&) {
      // A test that cannot run (its scratch too large to allocate) is no cover.
      covered = false;
    }
    context.chunks[job.chunk].covered = covered;
  }
}

// With no jobs or no test, the chunks keep the flags they had.
void mark_covered_chunks(const std::vector<cover_job>& jobs, std::vector<ground_chunk>& chunks,
                         const cover_test& test) {
  if (jobs.empty() || !test) return;
  const auto threads = static_cast<unsigned>(std::min<std::size_t>(pool_worker_limit(), jobs.size()));
  cover_context context{{}, jobs, chunks, test};
  run_on_workers(threads - 1, [&context](unsigned worker) { cover_worker(context, worker); });
}

void run_layer_ranges(std::size_t count, const std::function<void(std::size_t first, std::size_t end)>& build) {
  if (count == 0) return;
  const pool_seam& seam = pool_seam_for_tests();
  // Rounded up, so the ranges never outnumber the limit: 10 items under a limit of 4 give runs of
  // 3, starting at 0, 3, 6 and 9, the last holding one item.
  const std::size_t run = (count + pool_worker_limit() - 1) / pool_worker_limit();
  std::vector<std::size_t> starts;
  for (std::size_t s = run; s < count; s += run) starts.push_back(s);
  const auto range = [&](unsigned worker, std::size_t first) {
    const std::size_t end = std::min(first + run, count);
    if (seam.on_range) seam.on_range(worker, first, end);
    build(first, end);
  };
  const std::vector<unsigned> missing =
      run_on_workers(static_cast<unsigned>(starts.size()), [&](unsigned worker) {
        range(worker, worker == 0 ? 0 : starts[worker - 1]);
      });
  // Ranges are fixed per worker, so no other thread picks up one whose thread failed to start. The
  // caller builds it here, after the rest have finished.
  for (unsigned worker : missing) range(0, starts[worker - 1]);
}

}  // namespace map3d
