// The decode worker pool, the pending-sprite list, the main-thread hand-over
// and the load statistics.
#include "client/assets/bounded_image.h"
#include "client/assets/sprite_decode_pool.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <thread>

#include <SFML/Window/Context.hpp>

#include "client/assets/clock.h"
#include "client/assets/sfml_sprite.h"
#include "client/assets/sprite_archive.h"
#include "client/assets/sprite_pixels.h"

namespace qm::shared::sprite {
namespace {

std::atomic<std::uint64_t> g_dropped{0};
std::atomic<std::uint64_t> g_decoded{0};
std::atomic<std::uint64_t> g_context_seen{0};

// Jobs move from queue_ through a worker to finished_, and the main thread collects them from
// there. A worker never holds mutex_ together with a job's mutex, so pushing a job waits neither
// for a decode nor for a job's owner.
class SpriteDecodePool {
 public:
  // The threads use this object before the constructor returns. That works because the default
  // member initializers have all run before the body starts.
  SpriteDecodePool() {
    const int count = decode_worker_count(std::thread::hardware_concurrency());
    for (int i = 0; i < count; ++i) {
      // Workers live as long as the process; they are never joined.
      std::thread([this] { worker_loop(); }).detach();
    }
  }

  void set_paused(bool paused) {
    {
      // Changed under the mutex so that a worker between testing its wait condition and falling
      // asleep cannot miss the wake-up.
      std::lock_guard<std::mutex> lock(mutex_);
      paused_ = paused;
    }
    // Wakes all workers, since several jobs may have queued up during a pause; a push adds one job
    // and wakes one.
    work_ready_.notify_all();
  }

  // Moves the jobs finished since the last call to the back of `out`.
  void take_finished(std::deque<std::shared_ptr<sprite_decode_job>>& out) {
    std::lock_guard<std::mutex> lock(finished_mutex_);
    for (auto& job : finished_) out.push_back(std::move(job));
    finished_.clear();
  }

  void push(std::shared_ptr<sprite_decode_job> job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(std::move(job));
    }
    work_ready_.notify_one();
  }

 private:
  void worker_loop() {
    for (;;) {
      std::shared_ptr<sprite_decode_job> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        // A pause holds back only jobs still in the queue. One already taken runs to its end, and
        // pushes are still accepted.
        work_ready_.wait(lock, [this] { return !queue_.empty() && !paused_; });
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      {
        std::unique_lock<std::mutex> lock(job->mutex);
        // A claimed job is dropped undecoded: it is not marked done, not listed as finished, and
        // nobody is notified.
        if (job->claimed) {
          ++g_dropped;
          continue;
        }
        // Set under the same lock that read claimed, so whoever takes the job's mutex sees either
        // a job not yet started or one that will be decoded.
        job->started = true;
      }
      if (sf::Context::getActiveContextId() != 0) ++g_context_seen;
      // Decoding holds no lock: each worker decodes its own job.
      run_sprite_decode_job(*job);
      ++g_decoded;
      {
        // Listed for the hand-over in the same step that marks it done, so a
        // job seen done is always there to be picked up.
        std::lock_guard<std::mutex> lock(job->mutex);
        job->done = true;
        std::lock_guard<std::mutex> finished_lock(finished_mutex_);
        finished_.push_back(job);
      }
      // Notified after both locks are released, so a woken waiter can take the job's mutex at
      // once. The local pointer keeps the job alive until then.
      job->finished.notify_all();
    }
  }

  // Guards queue_ and paused_.
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::deque<std::shared_ptr<sprite_decode_job>> queue_;
  bool paused_ = false;
  // Done jobs in finishing order; taken after a job's mutex, never before.
  std::mutex finished_mutex_;
  std::vector<std::shared_ptr<sprite_decode_job>> finished_;
};

SpriteDecodePool& pool() {
  // Never destroyed: detached workers may still wait on it at exit.
  static SpriteDecodePool* instance = new SpriteDecodePool();
  return *instance;
}

}  // namespace

namespace {

// Spare images kept for reuse; bytes is the sum of their pixel sizes and changes only together
// with the list, under the mutex.
struct ImageBin {
  std::mutex mutex;
  std::vector<std::unique_ptr<sf::Image>> images;
  std::size_t bytes = 0;
};

ImageBin& image_bin() {
  static auto* bin = new ImageBin();
  return *bin;
}

std::size_t pixel_bytes(const sf::Image& image) {
  const sf::Vector2u size = image.getSize();
  // Widened before multiplying, so the product is formed in size_t. A 64 x 32 image counts as 8192
  // bytes.
  return static_cast<std::size_t>(size.x) * size.y * 4;
}

}  // namespace

void recycle_sprite_image(std::unique_ptr<sf::Image> image) {
  if (!image) return;
  const std::size_t bytes = pixel_bytes(*image);
  if (bytes == 0) return;
  ImageBin& bin = image_bin();
  {
    std::lock_guard<std::mutex> lock(bin.mutex);
    if (bin.bytes + bytes <= kRecycledImageBytes) {
      bin.bytes += bytes;
      bin.images.push_back(std::move(image));
      return;
    }
  }
  // Freed here, outside the lock, when the bin is full.
}

// The image comes back with its former size and pixels, so the caller must overwrite it. An empty
// bin yields a new, empty image.
std::unique_ptr<sf::Image> take_recycled_sprite_image() {
  ImageBin& bin = image_bin();
  std::lock_guard<std::mutex> lock(bin.mutex);
  if (bin.images.empty()) return std::make_unique<sf::Image>();
  std::unique_ptr<sf::Image> image = std::move(bin.images.back());
  bin.images.pop_back();
  // Subtracts what was added on entry; the two agree because an image is not altered while it lies
  // in the bin.
  bin.bytes -= pixel_bytes(*image);
  return image;
}

std::size_t recycled_sprite_image_count() {
  ImageBin& bin = image_bin();
  std::lock_guard<std::mutex> lock(bin.mutex);
  return bin.images.size();
}

int decode_worker_count(unsigned hardware_threads) {
  const int quarter = static_cast<int>(hardware_threads / 4);
  // Up to 7 threads, or 0 for unknown, give one worker, 8 to 11 give two, and 12 or more give
  // three.
  return std::clamp(quarter, 1, 3);
}

void run_sprite_decode_job(sprite_decode_job& job) {
  job.ok = false;
  try {
    // Decoded where the archive holds it: no copy of the encoded bytes.
    const ArchiveImageView view =
        view_archive_sprite_image(job.archive_path, static_cast<std::uint64_t>(job.index));
    // Taken only once the archive entry has been read, so a failed read, which throws, costs the
    // bin no image.
    job.image = take_recycled_sprite_image();
    job.ok = view.image_size > 0 && qm::shared::image::decode_image(view.image, view.image_size, *job.image);
  } catch (const std::exception&) {
    job.ok = false;
  }
  if (job.ok && job.bleed) {
    if (!bleed_transparent_pixels(*job.image, job.bled_pixels)) job.bled_pixels.clear();
  }
}

void queue_sprite_decode_job(std::shared_ptr<sprite_decode_job> job) { pool().push(std::move(job)); }

// The list has no lock of its own, so all its users must be on the same thread.
std::vector<SFMLSprite*>& pending_decode_sprites() {
  static auto* list = new std::vector<SFMLSprite*>();
  return *list;
}

void remove_pending_sprite(SFMLSprite* sprite) {
  auto& list = pending_decode_sprites();
  list.erase(std::remove(list.begin(), list.end(), sprite), list.end());
}

namespace {

// Done jobs the main thread has taken from the pool and not finished yet.
std::deque<std::shared_ptr<sprite_decode_job>>& ready_jobs() {
  static auto* ready = new std::deque<std::shared_ptr<sprite_decode_job>>();
  return *ready;
}

// What finishing one sprite (mostly its texture upload) has cost lately.
double g_finish_estimate_ms = 0.0;

}  // namespace

// Spends about budget_ms per call on finished jobs, in finishing order; what does not fit stays in
// the ready list for the next call.
void finish_pending_sprite_loads(float budget_ms) {
  auto& list = pending_decode_sprites();
  if (list.empty()) return;
  const auto start = std::chrono::steady_clock::now();
  auto& ready = ready_jobs();
  pool().take_finished(ready);
  bool finished_one = false;
  while (!ready.empty()) {
    SFMLSprite* sprite = ready.front()->owner;
    if (sprite == nullptr) {  // let go of since it was done
      ready.pop_front();
      continue;
    }
    const auto before = std::chrono::steady_clock::now();
    const std::chrono::duration<double, std::milli> spent = before - start;
    // The first owned sprite is handled whatever the budget, so even a budget of 0 makes progress.
    // Later ones must be expected to fit: with 3 ms spent, an estimate of 1.5 and a budget of 4,
    // the loop stops.
    if (finished_one && spent.count() + g_finish_estimate_ms > budget_ms) break;
    ready.pop_front();
    if (sprite->has_job() && sprite->finish_load()) sprite->touch();
    finished_one = true;
    const auto after = std::chrono::steady_clock::now();
    const std::chrono::duration<double, std::milli> took = after - before;
    // Zero means no sample yet, so the first cost is taken whole. After that each sample weighs
    // one eighth: an estimate of 2 ms followed by a 10 ms sprite becomes 3 ms.
    g_finish_estimate_ms = g_finish_estimate_ms == 0.0
                               ? took.count()
                               : 0.875 * g_finish_estimate_ms + 0.125 * took.count();
    const std::chrono::duration<double, std::milli> total = after - start;
    if (total.count() >= budget_ms) break;
  }
}

SpriteLoadStats& sprite_load_stats() {
  static SpriteLoadStats stats;
  return stats;
}

void reset_sprite_load_stats() { sprite_load_stats() = SpriteLoadStats{}; }

// Gives the folder right below the first mark found, cut to 15 characters:
// "data/sprites/items/a.pak" gives "items", while "sprites/a.pak" has no folder there and gives
// "?". Marks are tried in list order, not by their place in the path.
std::string sprite_load_folder_key(const std::string& path) {
  static const char* const kMarks[] = {"sprites\\", "sprites/", "graphics\\", "graphics/"};
  for (const char* mark : kMarks) {
    const std::size_t at = path.find(mark);
    if (at == std::string::npos) continue;
    const std::size_t from = at + std::strlen(mark);
    const std::size_t end = path.find_first_of("/\\", from);
    if (end == std::string::npos) return "?";
    return path.substr(from, std::min<std::size_t>(end - from, 15));
  }
  return "?";
}

void record_sprite_load_time(std::chrono::steady_clock::time_point start,
                             const std::string& path) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  const auto us = static_cast<std::uint32_t>(ns / 1000);
  SpriteLoadStats& stats = sprite_load_stats();
  ++stats.sync_count;
  stats.sync_total_us += us;
  stats.sync_max_us = std::max(stats.sync_max_us, us);
  const std::string key = sprite_load_folder_key(path);
  // Used when no slot matches and none is free; the time is then added under the name that slot
  // already has.
  SpriteLoadFolder* entry = &stats.folders[7];
  for (SpriteLoadFolder& folder : stats.folders) {
    // Slots fill from the front, so the first unused one proves the key is not stored further on.
    if (folder.count == 0 || key == folder.name) {
      entry = &folder;
      break;
    }
  }
  if (entry->count == 0) {
    std::memset(entry->name, 0, sizeof entry->name);
    // Copies at most 15 bytes over a zeroed name, so it stays terminated for the comparison above.
    std::memcpy(entry->name, key.data(), std::min<std::size_t>(key.size(), 15));
  }
  ++entry->count;
  entry->total_us += us;
}

std::uint64_t dropped_decode_job_count() { return g_dropped.load(); }
std::uint64_t worker_decoded_job_count() { return g_decoded.load(); }
std::uint64_t worker_context_count() { return g_context_seen.load(); }
void set_decode_pool_paused(bool paused) { pool().set_paused(paused); }

}  // namespace qm::shared::sprite
