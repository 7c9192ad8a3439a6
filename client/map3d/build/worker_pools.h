// The short-lived worker pools of a map's loading thread: each step starts
// its own threads, works on the calling thread too and joins them all
// before it returns, so no pool outlives its step.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace sf {
class Image;
}

namespace map3d {

struct ground_chunk;

// More threads than this only fight over memory bandwidth on these steps.
inline constexpr unsigned kMaxPoolThreads = 8;

// What the pools ask of the machine, replaceable so a test sees which
// thread runs which work without timing anything. Process-wide: change it
// only while no map is being read.
struct pool_seam {
  // The hardware thread count; the standard library's when empty.
  std::function<unsigned()> hardware_threads;
  // Asked before each worker thread starts (workers 1, 2, ...; the calling
  // thread is worker 0); false makes that start fail.
  std::function<bool(unsigned worker)> start_allowed;
  // Told on the thread that does it: a claimed item with what it names (the
  // cover job, or the compressed bytes of an image).
  std::function<void(unsigned worker, std::size_t item, const void* what)> on_item;
  // Told on the thread that does it: a half-open range of floor layers.
  std::function<void(unsigned worker, std::size_t first, std::size_t end)> on_range;
};
pool_seam& pool_seam_for_tests();

// W: the hardware thread count held to 1..kMaxPoolThreads.
unsigned pool_worker_limit();

// Runs work(1) .. work(extra) on started threads and work(0) on the calling
// thread, then joins every started thread in start order. Returns the
// workers whose thread could not be started.
std::vector<unsigned> run_on_workers(unsigned extra, const std::function<void(unsigned worker)>& work);

// The claim shared by the item pools: the next item number, until `count`.
bool claim_item(std::atomic<std::uint64_t>& next, std::size_t count, std::size_t& item);

// A ground chunk whose cover is tested: its number, its triangles in the
// ground indices, its key and its box in map pixels.
struct cover_job {
  std::uint32_t chunk = 0;
  std::uint32_t first_index = 0;
  std::uint32_t index_count = 0;
  std::int32_t key_x = 0;
  std::int32_t key_y = 0;
  float min_x = 0.0f;
  float min_y = 0.0f;
  float max_x = 0.0f;
  float max_y = 0.0f;
};

// Whether one job's chunk is covered, with the worker's own scratch array
// (reused over its jobs). Called from several threads at once.
using cover_test = std::function<bool(const cover_job& job, std::vector<float>& scratch)>;

struct cover_context {
  std::atomic<std::uint64_t> next{0};
  const std::vector<cover_job>& jobs;
  std::vector<ground_chunk>& chunks;
  const cover_test& test;
};

// Claims jobs until none is left and stores each result in the `covered`
// flag of the chunk it names (a job naming no chunk is skipped).
void cover_worker(cover_context& context, unsigned worker);
// Every job names a different chunk, so the workers write different flags.
void mark_covered_chunks(const std::vector<cover_job>& jobs, std::vector<ground_chunk>& chunks,
                         const cover_test& test);

// An embedded image to decode: its compressed bytes and where it goes.
struct decode_item {
  std::vector<std::uint8_t>* bytes = nullptr;
  sf::Image* image = nullptr;
};

struct decode_context {
  std::atomic<std::uint64_t> next{0};
  const std::vector<decode_item>& items;
  // The read's own stop, seen before each picture; null for none.
  const std::atomic<bool>* cancel = nullptr;
};

// Claims items until none is left; a decoded item gives its bytes back,
// one that fails (or claims too large a size) keeps them.
void decode_worker(decode_context& context, unsigned worker);

// Runs build(first, end) over [0, count) in equal runs, one per worker; a
// run whose thread could not start is built by the calling thread.
void run_layer_ranges(std::size_t count, const std::function<void(std::size_t first, std::size_t end)>& build);

}  // namespace map3d
