/*
 * Loads pictures from the data files on demand and keeps the decoded image, and later its texture,
 * in one of two maps keyed by path. The image and texture getters both go through look_up, so
 * either kind of call can be the one that reads the file. texture_of then uploads the kept image
 * at most once. The scene and icon maps share nothing: a path asked for through both is decoded
 * twice.
 */
#include "client/ui/frontend/login_look/login_textures.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/bounded_image.h"
#include "client/assets/data_file.h"
#include "client/base/logger.h"

namespace {

struct Entry {
  std::unique_ptr<sf::Image> image;      // null: absent for good
  std::unique_ptr<sf::Texture> texture;  // made on first draw
  bool upload_failed = false;
};

using Cache = std::map<std::string, Entry>;

// Never freed: a texture released after the GL context is gone would touch a
// dead context at process exit.
Cache& scene_cache() {
  static Cache* cache = new Cache;
  return *cache;
}
Cache& icon_cache() {
  static Cache* cache = new Cache;
  return *cache;
}

// Returned pointers stay valid while other paths are added, because std::map does not move its
// elements; clearing the cache ends them.
Entry* look_up(Cache& cache, const char* path) {
  if (path == nullptr || *path == '\0') return nullptr;
  auto found = cache.find(path);
  if (found != cache.end()) return &found->second;
  // The entry is inserted before the file is read, so a failed read or decode leaves an entry with
  // a null image and the next call returns it at once.
  Entry& entry = cache[path];
  std::vector<std::uint8_t> bytes;
  if (!qm::shared::data::read_data_file(path, bytes) || bytes.empty()) return &entry;
  auto image = std::make_unique<sf::Image>();
  if (!qm::shared::image::decode_image(bytes, *image) || image->getSize().x == 0 ||
      image->getSize().y == 0) {
    qm::logger::write(0, qm::logger::warn, std::string("[login] imagen ilegible: ") + path);
    return &entry;
  }
  entry.image = std::move(image);
  return &entry;
}

const sf::Texture* texture_of(Cache& cache, const char* path) {
  Entry* entry = look_up(cache, path);
  if (entry == nullptr || !entry->image) return nullptr;
  if (!entry->texture && !entry->upload_failed) {
    auto texture = std::make_unique<sf::Texture>();
    if (texture->loadFromImage(*entry->image)) {
      texture->setSmooth(true);
      entry->texture = std::move(texture);
    } else {
      // One failed upload marks the entry, so later draws get null without trying again.
      entry->upload_failed = true;
    }
  }
  return entry->texture.get();
}

}  // namespace

const sf::Image* login_scene_image(const char* path) {
  Entry* entry = look_up(scene_cache(), path);
  return entry != nullptr ? entry->image.get() : nullptr;
}

const sf::Image* login_icon_image(const char* path) {
  Entry* entry = look_up(icon_cache(), path);
  return entry != nullptr ? entry->image.get() : nullptr;
}

const sf::Texture* login_scene_texture(const char* path) { return texture_of(scene_cache(), path); }

const sf::Texture* login_icon_texture(const char* path) { return texture_of(icon_cache(), path); }

void reset_login_textures() {
  // Textures are kept alive on purpose (see above); only the lookups go.
  for (Cache* cache : {&scene_cache(), &icon_cache()}) {
    // release() gives up ownership without destroying, so clear() frees the images but texture
    // pointers handed out earlier stay valid.
    for (auto& [path, entry] : *cache) entry.texture.release();
    cache->clear();
  }
}
