// The last-seen map picture cache and its worker. Only the job record is
// shared with the worker; the cache and its texture stay on the main thread.
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstring>
#include <system_error>
#include <thread>

#include "client/assets/bounded_image.h"
#include "client/assets/data_file.h"
#include "client/base/logger.h"
#include "client/ui/frontend/map_preview.h"

namespace qm::client::frontend {

namespace {

// Scale of the full-size picture, used to turn its pixel size into a map size in tiles.
constexpr int kPixelsPerTile = 10;

}  // namespace

// Nobody joins the thread, so the body must own or share everything it touches.
bool start_detached_thread(std::function<void()> body) {
  try {
    std::thread(std::move(body)).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

std::string map_image_path(std::string_view key) {
  std::string path = "mapdata/";
  path += key;
  path += ".mm.jpg";
  return path;
}

bool read_map_image(std::string_view key, RgbaImage& out) { return decode_image_file(map_image_path(key), out); }

bool decode_image_file(const std::string& path, RgbaImage& out) {
  std::vector<std::uint8_t> bytes;
  if (!qm::shared::data::read_data_file(path, bytes) || bytes.empty()) return false;
  sf::Image decoded;
  if (!qm::shared::image::decode_image(bytes, decoded)) return false;
  const sf::Vector2u size = decoded.getSize();
  if (size.x == 0 || size.y == 0) return false;
  // The output is written only from here on, after every check has passed, so a failure leaves the
  // caller's image as it was.
  out.width = static_cast<int>(size.x);
  out.height = static_cast<int>(size.y);
  // Widening the first factor makes the product a std::size_t calculation rather than one in
  // unsigned int.
  const std::size_t length = static_cast<std::size_t>(size.x) * size.y * 4;
  out.pixels.resize(length);
  std::memcpy(out.pixels.data(), decoded.getPixelsPtr(), length);
  return true;
}

void load_map_preview(last_seen_read& job) {
  RgbaImage full;
  if (read_map_image(job.map, full)) {
    // Tiles are counted before the reduction: a 2000 by 1500 picture is 200 by 150 tiles, while
    // its 500 by 375 preview would give 50 by 37.
    job.width_tiles = full.width / kPixelsPerTile;
    job.height_tiles = full.height / kPixelsPerTile;
    job.image = downscale_image(full, kPreviewSideLimit);
    job.ok = true;
  }
  // The release store pairs with the acquire load in get_map_preview, so a reader that sees the
  // flag also sees the finished fields.
  job.done.store(true, std::memory_order_release);
}

MapPreviewCache::MapPreviewCache() : start_thread_(start_detached_thread) {}

// Defined here because the header only forward declares sf::Texture, and deleting it needs the
// full type.
MapPreviewCache::~MapPreviewCache() = default;

bool MapPreviewCache::upload_texture(const RgbaImage& image) {
  if (upload_) return upload_(image);
  if (!cached_texture_) cached_texture_ = std::make_unique<sf::Texture>();
  if (image.width < 1 || image.height < 1 ||
      !cached_texture_->create(static_cast<unsigned>(image.width), static_cast<unsigned>(image.height))) {
    return false;
  }
  cached_texture_->update(image.pixels.data());
  cached_texture_->setSmooth(true);
  // Mipmaps are derived from the current pixels, so this follows the update.
  cached_texture_->generateMipmap();
  return true;
}

const sf::Texture* MapPreviewCache::get_map_preview(std::string_view map, int& width_tiles,
                                                    int& height_tiles, bool& pending) {
  const std::string key = lower_map_key(map);

  // A finished job is collected whichever map is now asked for, which frees the single job slot. A
  // failed one is cached as invalid, so its map is not tried again until another map replaces it.
  if (pending_job_ && pending_job_->done.load(std::memory_order_acquire)) {
    const std::shared_ptr<last_seen_read> job = std::move(pending_job_);
    pending_job_.reset();
    cached_map_ = job->map;
    cached_width_tiles_ = job->width_tiles;
    cached_height_tiles_ = job->height_tiles;
    cached_valid_ = job->ok && upload_texture(job->image);
  }

  // A key that may not become a file name has no picture.
  if (!is_safe_map_key(key)) {
    pending = false;
    return nullptr;
  }

  // One job runs at a time; a request for another map stays pending until a later call collects
  // the running one.
  if (cached_map_ != key && !pending_job_) {
    auto job = std::make_shared<last_seen_read>();
    job->map = key;
    pending_job_ = job;
    // The lambda holds its own share of the job, so the record outlives the cache if need be.
    if (!start_thread_([job] { load_map_preview(*job); })) {
      // Without a worker the job ends as failed so that later maps still load.
      qm::logger::write(0, qm::logger::warn, "map preview worker could not start for " + key);
      job->done.store(true, std::memory_order_release);
    }
  }

  if (cached_map_ == key) {
    pending = false;
    if (!cached_valid_) return nullptr;
    width_tiles = cached_width_tiles_;
    height_tiles = cached_height_tiles_;
    // With a replacement upload no texture is built here, so the result is null even for a valid
    // picture.
    return upload_ ? nullptr : cached_texture_.get();
  }
  pending = true;
  return nullptr;
}

MapPreviewCache& map_preview_cache() {
  static MapPreviewCache cache;
  return cache;
}

}  // namespace qm::client::frontend
