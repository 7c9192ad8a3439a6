// Background decoding of sprite sheets: jobs handed to a few worker threads
// that read and decode images in parallel (never OpenGL), finished into
// textures on the main thread within a per-frame budget; plus the sprite load
// statistics.
#pragma once

#include <SFML/Graphics/Image.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qm::shared::sprite {

class SFMLSprite;

struct sprite_decode_job {
  std::string archive_path;
  std::int32_t index = 0;
  bool bleed = false;
  std::mutex mutex;
  std::condition_variable finished;
  bool started = false;
  bool claimed = false;
  bool done = false;
  // Written by whoever decodes, between `started`/`claimed` and `done`.
  bool ok = false;
  // Owned through a pointer so the sprite takes it over without a copy.
  std::unique_ptr<sf::Image> image;
  std::vector<std::uint8_t> bled_pixels;
  // Main thread only: the sprite that waits for this job, cleared when the
  // sprite lets the job go (finished, claimed or unloaded), so the hand-over
  // never reaches a sprite that is gone.
  SFMLSprite* owner = nullptr;
};

// Images of unloaded sprites kept for later decodes, so a decode refills
// memory that is already there instead of asking the system for more (up to
// kRecycledImageBytes of pixels; beyond that they are freed).
inline constexpr std::size_t kRecycledImageBytes = std::size_t{32} << 20;
void recycle_sprite_image(std::unique_ptr<sf::Image> image);
// A kept image (its pixels to be overwritten) or a new empty one.
std::unique_ptr<sf::Image> take_recycled_sprite_image();
// Images kept (tests).
std::size_t recycled_sprite_image_count();

// clamp(hardware threads / 4, 1, 3); 0 reported threads gives 1.
int decode_worker_count(unsigned hardware_threads);

// Reads and decodes the job's entry; sets `ok` and, when asked, the bleed.
void run_sprite_decode_job(sprite_decode_job& job);

// Appends the job to the pool's queue (starting the pool on first use).
void queue_sprite_decode_job(std::shared_ptr<sprite_decode_job> job);

// Sprites with a queued job; main thread only, not owning.
std::vector<SFMLSprite*>& pending_decode_sprites();
void remove_pending_sprite(SFMLSprite* sprite);

// Finishes sprites whose jobs are done, in the order the workers finished
// them, as long as the next upload is expected to fit in `budget_ms`; at
// least one per call when any is done.
void finish_pending_sprite_loads(float budget_ms);

struct SpriteLoadFolder {
  char name[16] = {};
  std::uint32_t count = 0;  // 0: free entry
  std::uint64_t total_us = 0;
};

struct SpriteLoadStats {
  std::uint32_t sync_count = 0;
  std::uint64_t sync_total_us = 0;
  std::uint32_t sync_max_us = 0;
  std::uint32_t background_count = 0;
  SpriteLoadFolder folders[8];
};

// Main thread only; the 30-second performance report reads and resets it.
SpriteLoadStats& sprite_load_stats();
void reset_sprite_load_stats();

// The folder an archive path counts under: the name after "sprites" or
// "graphics" and a separator, up to 15 characters; "?" when there is none.
std::string sprite_load_folder_key(const std::string& path);

void record_sprite_load_time(std::chrono::steady_clock::time_point start,
                             const std::string& path);

// Jobs workers have dropped because they were claimed first (tests).
std::uint64_t dropped_decode_job_count();
// Jobs workers have decoded (tests).
std::uint64_t worker_decoded_job_count();
// Jobs a worker began with an OpenGL context active on its thread (tests).
std::uint64_t worker_context_count();
// Holds queued jobs back from the workers (tests).
void set_decode_pool_paused(bool paused);

}  // namespace qm::shared::sprite
