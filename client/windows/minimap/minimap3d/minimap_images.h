// The minimap image of the current 3D map: decoded ahead on a detached
// worker when the 3D map code enters a map, uploaded on the main thread, and
// reloaded in place when the file changes on disk.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "client/ui/frontend/map_preview.h"

class CGame;

namespace sf {
class Texture;
}

namespace qm::client::minimap3d {

using frontend::RgbaImage;

// The file time when the file cannot be examined.
inline constexpr std::int64_t kNoFileTime = std::numeric_limits<std::int64_t>::min();
// How often the shown image's file time is looked at.
inline constexpr std::int64_t kFileCheckNs = 500'000'000;

// One background load; the worker writes everything but `name`, then `done`
// with release ordering. Shared by the cache and its worker.
struct map_read {
  std::string name;
  std::int64_t file_time = 0;
  RgbaImage image;
  bool ok = false;
  std::atomic<bool> done{false};
};

// The last-write time of a map's image as resolved on disk.
std::int64_t minimap_file_time(std::string_view key);
// The worker body: file time first, the picture only when the time was read.
void load_minimap_image(map_read& job);

class MinimapImageCache {
 public:
  using Clock = std::function<std::int64_t()>;  // steady nanoseconds

  MinimapImageCache();
  MinimapImageCache(const MinimapImageCache&) = delete;
  MinimapImageCache& operator=(const MinimapImageCache&) = delete;

  // Whether `map`'s image is loaded, reloading it when the map changed or
  // its file did. Never waits: while a load of this map is still in flight
  // it answers false and the next frame asks again.
  bool refresh(std::string_view map);
  void start_loader(std::string_view map);
  bool load_pending(std::string_view key) const;

  // Seams for tests: how workers start, how pictures become textures, the clock.
  void set_thread_starter(frontend::ThreadStarter starter) { start_thread_ = std::move(starter); }
  void set_texture_upload(frontend::TextureUpload upload) { upload_ = std::move(upload); }
  void set_clock(Clock clock) { clock_ = std::move(clock); }
  // Back to start-up: nothing cached, nothing pending, default seams.
  void reset();

  const std::string& cached_name() const { return cached_name_; }
  bool loaded() const { return loaded_; }
  // The uploaded texture; null before the first upload or under a test upload.
  const sf::Texture* texture() const { return texture_.get(); }
  int image_width() const { return image_width_; }
  // Grows with every upload, so drawings made from the texture know it changed.
  std::uint64_t generation() const { return generation_; }
  int image_height() const { return image_height_; }

 private:
  void reload(const std::string& key, std::int64_t now);
  bool upload(const RgbaImage& image);

  std::string cached_name_;
  std::int64_t cached_file_time_ = 0;
  std::int64_t next_check_ = 0;
  bool loaded_ = false;
  int image_width_ = 0;
  int image_height_ = 0;
  std::uint64_t generation_ = 0;
  std::unique_ptr<sf::Texture> texture_;
  std::shared_ptr<map_read> pending_;
  frontend::ThreadStarter start_thread_;
  frontend::TextureUpload upload_;
  Clock clock_;
};

// The process's one cache (main thread).
MinimapImageCache& minimap_image_cache();

const sf::Texture* minimap_texture(const CGame& game);
bool has_minimap_texture(const CGame& game);
void start_minimap3d_loader(const std::string& map_name);
bool minimap_load_pending(const std::string& key);
// Whether the guide map shows the 3D minimap at all.
bool has_minimap_image(const CGame& game);

}  // namespace qm::client::minimap3d
