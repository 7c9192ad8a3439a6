// Map keys reach here from server replies, so only safe keys are ever turned
// into a path; a picture is decoded on the CPU before any texture exists, so
// broken bytes never reach the graphics driver.
#include "client/gm/notices/minimap_picture.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <array>
#include <memory>
#include <utility>

#include "client/assets/data_file.h"
#include "client/assets/install_layout.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/ui/frontend/map_preview.h"

namespace gm_notices {
namespace {

struct PictureEntry {
  std::string key;
  std::unique_ptr<sf::Texture> texture;
};

struct PictureCache {
  std::array<PictureEntry, 2> entries;
  int next_slot = 0;
  MinimapPictureReader reader;
};

PictureCache& cache() {
  static PictureCache c;
  return c;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  PictureCache& c = cache();
  for (PictureEntry& e : c.entries) {
    e.key.clear();
    e.texture.reset();
  }
  c.next_slot = 0;
  c.reader = nullptr;
});

bool read_from_disk(const std::string& resolved_path, std::vector<std::uint8_t>& out) {
  if (!qm::shared::data::path_exists(resolved_path)) return false;
  return qm::shared::data::read_file_bytes(resolved_path, out);
}

std::unique_ptr<sf::Texture> make_texture(const std::string& key,
                                          const std::vector<std::uint8_t>& bytes) {
  sf::Image image;
  if (bytes.empty() || !image.loadFromMemory(bytes.data(), bytes.size())) {
    qm::logger::write(0, qm::logger::warn, "[Minimap] picture of " + key + " is unreadable");
    return nullptr;
  }
  auto texture = std::make_unique<sf::Texture>();
  if (!texture->loadFromImage(image)) return nullptr;
  texture->setSmooth(true);
  texture->generateMipmap();
  return texture;
}

}  // namespace

void set_minimap_picture_reader(MinimapPictureReader reader) { cache().reader = std::move(reader); }

const sf::Texture* load_minimap_picture(const std::string& map_key) {
  const std::string key = qm::client::frontend::lower_map_key(map_key);
  if (key.empty() || !qm::client::frontend::is_safe_map_key(key)) return nullptr;
  PictureCache& c = cache();
  for (const PictureEntry& e : c.entries) {
    if (e.key == key) return e.texture.get();
  }
  PictureEntry& entry = c.entries[static_cast<std::size_t>(c.next_slot)];
  c.next_slot = 1 - c.next_slot;
  entry.key = key;
  entry.texture.reset();
  const std::string path = qm::shared::data::resolve_data_path(qm::client::frontend::map_image_path(key));
  std::vector<std::uint8_t> bytes;
  const bool read = c.reader ? c.reader(path, bytes) : read_from_disk(path, bytes);
  if (read && !bytes.empty()) entry.texture = make_texture(key, bytes);
  return entry.texture.get();
}

}  // namespace gm_notices
