// The 3D minimap's image cache. Only the map_read record is shared with the
// worker; the cache, its texture and `pending_` stay on the main thread.
#include "client/windows/minimap/minimap3d/minimap_images.h"

#include <chrono>
#include <filesystem>

#include <SFML/Graphics/Texture.hpp>
#include <system_error>

#include "client/assets/data_file.h"
#include "client/assets/install_layout.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/map3d/view/switch_state.h"
#include "client/world/map/map_data.h"

namespace qm::client::minimap3d {

namespace {

std::int64_t steady_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::int64_t minimap_file_time(std::string_view key) {
  const std::filesystem::path path = qm::shared::data::data_file_path(
      qm::shared::data::resolve_data_path(frontend::map_image_path(key)));
  // With the error code, a missing file gives kNoFileTime instead of an exception.
  std::error_code error;
  const auto time = std::filesystem::last_write_time(path, error);
  if (error) return kNoFileTime;
  return static_cast<std::int64_t>(time.time_since_epoch().count());
}

// Reading the time before the picture means that a file rewritten during the read ends up with a
// newer time than the job, and reload then refuses the job. The release store comes last: it
// publishes the other fields to the thread that sees `done` with acquire.
void load_minimap_image(map_read& job) {
  job.file_time = minimap_file_time(job.name);
  job.ok = job.file_time != kNoFileTime && frontend::read_map_image(job.name, job.image);
  job.done.store(true, std::memory_order_release);
}

MinimapImageCache::MinimapImageCache() { reset(); }

// texture_ and generation_ are kept: the counter goes on rising, so a drawing made before the
// reset can't match a later upload. A worker still running holds its own reference to its record,
// and its result is dropped.
void MinimapImageCache::reset() {
  cached_name_.clear();
  cached_file_time_ = 0;
  next_check_ = 0;
  loaded_ = false;
  image_width_ = 0;
  image_height_ = 0;
  pending_.reset();
  start_thread_ = frontend::start_detached_thread;
  upload_ = nullptr;
  clock_ = steady_ns;
}

bool MinimapImageCache::upload(const RgbaImage& image) {
  if (image.width < 1 || image.height < 1) return false;
  image_width_ = image.width;
  image_height_ = image.height;
  ++generation_;
  if (upload_) return upload_(image);
  if (!texture_) texture_ = std::make_unique<sf::Texture>();
  const sf::Vector2u size(static_cast<unsigned>(image.width), static_cast<unsigned>(image.height));
  if (texture_->getSize() != size && !texture_->create(size.x, size.y)) return false;
  texture_->update(image.pixels.data());
  texture_->setSmooth(true);
  // SFML's mipmap goes stale when the base image is updated, so this has to follow each update.
  texture_->generateMipmap();
  return true;
}

// Name, check time and file time are stored before the attempt, so a failed load is not repeated
// on every frame: refresh tries again once the file's time differs, as when a missing file
// appears.
void MinimapImageCache::reload(const std::string& key, std::int64_t now) {
  cached_name_ = key;
  next_check_ = now + kFileCheckNs;
  cached_file_time_ = minimap_file_time(key);
  std::shared_ptr<map_read> job;
  if (pending_ && pending_->name == key && pending_->done.load(std::memory_order_acquire)) {
    job = std::move(pending_);
    pending_.reset();
  }
  if (job && job->ok && job->file_time == cached_file_time_) {
    loaded_ = upload(job->image);
    return;
  }
  // No worker ran for this map, it failed, or the file changed after its
  // read: the main thread reads the file itself.
  RgbaImage image;
  loaded_ = frontend::read_map_image(key, image) && upload(image);
}

bool MinimapImageCache::refresh(std::string_view map) {
  const std::string key = frontend::lower_map_key(map);
  // The name comes from the server and becomes a path.
  if (!frontend::is_safe_map_key(key)) return false;
  const std::int64_t now = clock_();
  if (key != cached_name_) {
    // cached_name_ is left alone here, so the next call comes back to this branch and picks up the
    // job once it is done.
    if (load_pending(key)) return false;
    reload(key, now);
  } else if (now >= next_check_) {
    next_check_ = now + kFileCheckNs;
    const std::int64_t time = minimap_file_time(key);
    // An unreadable time keeps the picture already loaded, so a file briefly absent while being
    // replaced doesn't blank the minimap.
    if (time != kNoFileTime && time != cached_file_time_) reload(key, now);
  }
  return loaded_;
}

void MinimapImageCache::start_loader(std::string_view map) {
  if (map.empty()) return;
  const std::string key = frontend::lower_map_key(map);
  if (!frontend::is_safe_map_key(key)) return;
  // A finished job still waiting for reload also counts, so it isn't decoded twice.
  if (key == cached_name_ || (pending_ && pending_->name == key)) return;
  auto job = std::make_shared<map_read>();
  job->name = key;
  pending_ = job;
  // The lambda's copy of the pointer keeps the record alive if another map replaces pending_ or
  // the cache is reset.
  if (!start_thread_([job] { load_minimap_image(*job); })) {
    // The job ends as failed, so the main thread reads the image itself.
    qm::logger::write(0, qm::logger::warn, "minimap loader could not start for " + key);
    // Without this, load_pending would stay true and refresh would go on answering false for this
    // map.
    job->done.store(true, std::memory_order_release);
  }
}

bool MinimapImageCache::load_pending(std::string_view key) const {
  return pending_ && pending_->name == key && !pending_->done.load(std::memory_order_acquire);
}

MinimapImageCache& minimap_image_cache() {
  static MinimapImageCache cache;
  return cache;
}

namespace {
[[maybe_unused]] const bool kCacheReset =
    qm::shared::register_static_reset([] { minimap_image_cache().reset(); });
}  // namespace

const sf::Texture* minimap_texture(const CGame& game) {
  MinimapImageCache& cache = minimap_image_cache();
  return cache.refresh(game.map_key) ? cache.texture() : nullptr;
}

bool has_minimap_texture(const CGame& game) { return minimap_image_cache().refresh(game.map_key); }

void start_minimap3d_loader(const std::string& map_name) { minimap_image_cache().start_loader(map_name); }

bool minimap_load_pending(const std::string& key) { return minimap_image_cache().load_pending(key); }

bool has_minimap_image(const CGame& game) {
  const bool loading = map3d::is_loading();
  if (!map3d::is_on() && !loading) return false;
  if (game.map_data == nullptr || game.map_data->map_size_x <= 0) return false;
  // This goes first because refresh may take over a finished job; during loading, a decode still
  // in flight then counts as an image.
  if (has_minimap_texture(game)) return true;
  return loading && minimap_load_pending(frontend::lower_map_key(game.map_key));
}

}  // namespace qm::client::minimap3d
