// The character selection screen's picture of a character's last map: decoded
// and shrunk on a worker thread, uploaded once per map on the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sf {
class Texture;
}

namespace qm::client::frontend {

// Pixels in red, green, blue, alpha order, row after row.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

inline constexpr int kPreviewSideLimit = 512;

// Box-filter reduction by a whole factor so that the longer side is at most
// `limit`; an image that needs no reduction comes back unchanged.
RgbaImage downscale_image(const RgbaImage& image, int limit);

// Map keys come from the server's character records and become file names;
// only ASCII letters, digits, '_' and '-' may do so.
bool is_safe_map_key(std::string_view key);

// Byte-wise ASCII lower case.
std::string lower_map_key(std::string_view key);

// The map size of "MAPDATA/<map>.amd" from the first 63 bytes of its header.
bool read_map_size(const char* map, int& width, int& height);
// The same rule on header text already read (at most 63 bytes are looked at;
// fewer than 32 fail).
bool parse_map_size_header(std::string_view header, int& width, int& height);

// One picture job; the worker writes everything but `map`, then `done` last.
struct last_seen_read {
  std::string map;
  RgbaImage image;
  int width_tiles = 0;
  int height_tiles = 0;
  bool ok = false;
  std::atomic<bool> done{false};
};

// The relative path of a map's picture, "mapdata/<key>.mm.jpg"; the key must
// already be safe and lower case.
std::string map_image_path(std::string_view key);
// Reads and decodes a map's picture at full size; the step every picture
// worker shares. False, with `out` untouched, when missing or undecodable.
bool read_map_image(std::string_view key, RgbaImage& out);
// Any picture file of the data folder decoded to RGBA; false when missing,
// unreadable or empty.
bool decode_image_file(const std::string& path, RgbaImage& out);

// The worker body: reads and decodes "mapdata/<map>.mm.jpg".
void load_map_preview(last_seen_read& job);

// Starts `body` on its own thread; false when no thread could be started.
using ThreadStarter = std::function<bool(std::function<void()> body)>;
// Turns a finished picture into the cached texture; false on failure.
using TextureUpload = std::function<bool(const RgbaImage& image)>;
// A detached thread; a thread that cannot start (std::system_error) is false.
bool start_detached_thread(std::function<void()> body);

class MapPreviewCache {
 public:
  using ThreadStarter = frontend::ThreadStarter;
  using TextureUpload = frontend::TextureUpload;

  MapPreviewCache();
  ~MapPreviewCache();
  MapPreviewCache(const MapPreviewCache&) = delete;
  MapPreviewCache& operator=(const MapPreviewCache&) = delete;

  // The picture of `map` when it is cached, with the map size in tiles; null
  // otherwise. `pending` is true while the cache does not yet hold `map`.
  const sf::Texture* get_map_preview(std::string_view map, int& width_tiles, int& height_tiles,
                                     bool& pending);

  // Seams for tests: how workers start and how pictures become textures.
  void set_thread_starter(ThreadStarter starter) { start_thread_ = std::move(starter); }
  void set_texture_upload(TextureUpload upload) { upload_ = std::move(upload); }

  const std::string& cached_map() const { return cached_map_; }
  bool cached_valid() const { return cached_valid_; }
  bool job_in_flight() const { return pending_job_ != nullptr; }

 private:
  bool upload_texture(const RgbaImage& image);

  std::string cached_map_;
  std::unique_ptr<sf::Texture> cached_texture_;
  bool cached_valid_ = false;
  int cached_width_tiles_ = 0;
  int cached_height_tiles_ = 0;
  std::shared_ptr<last_seen_read> pending_job_;
  ThreadStarter start_thread_;
  TextureUpload upload_;
};

// The process-wide cache the selection screen uses.
MapPreviewCache& map_preview_cache();

inline const sf::Texture* get_map_preview(std::string_view map, int& width_tiles,
                                          int& height_tiles, bool& pending) {
  return map_preview_cache().get_map_preview(map, width_tiles, height_tiles, pending);
}

}  // namespace qm::client::frontend
