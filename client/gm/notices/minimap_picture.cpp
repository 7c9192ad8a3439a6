// Map keys reach here from server replies, so only safe keys are ever turned
// into a path; a picture is decoded on the CPU before any texture exists, so
// broken bytes never reach the graphics driver.
#include "client/gm/notices/minimap_picture.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <array>
#include <memory>
#include <utility>

#include "client/assets/bounded_image.h"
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

// Pictures come from downloaded files: the frame header's size is checked
// before decoding, so a picture claiming a huge size never allocates it.
constexpr int kMaxPictureSide = 4096;
constexpr const char* kUnreadableLog = "[Minimap] unreadable picture for map ";

int u16_be(const std::vector<std::uint8_t>& b, std::size_t at) { return (b[at] << 8) | b[at + 1]; }

// The size in a JPEG's frame header; false for anything that is not a JPEG
// with a frame header before its scan.
bool jpeg_size(const std::vector<std::uint8_t>& b, int& width, int& height) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
  std::size_t at = 2;
  while (at + 1 < b.size()) {
    if (b[at] != 0xFF) return false;
    const std::uint8_t marker = b[at + 1];
    at += 2;
    if (marker == 0xFF) {
      --at;  // fill byte
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
    if (marker == 0xD9 || marker == 0xDA || at + 2 > b.size()) return false;
    const int length = u16_be(b, at);
    if (length < 2) return false;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                       marker != 0xCC;
    if (frame) {
      if (length < 7 || at + 7 > b.size()) return false;
      height = u16_be(b, at + 3);
      width = u16_be(b, at + 5);
      return true;
    }
    at += static_cast<std::size_t>(length);
  }
  return false;
}

bool read_from_disk(const std::string& resolved_path, std::vector<std::uint8_t>& out) {
  if (!qm::shared::data::path_exists(resolved_path)) return false;
  return qm::shared::data::read_file_bytes(resolved_path, out);
}

std::unique_ptr<sf::Texture> make_texture(const std::string& key,
                                          const std::vector<std::uint8_t>& bytes) {
  int width = 0, height = 0;
  sf::Image image;
  if (!jpeg_size(bytes, width, height) || width < 1 || height < 1 || width > kMaxPictureSide ||
      height > kMaxPictureSide || !qm::shared::image::decode_image(bytes, image, {kMaxPictureSide, kMaxPictureSide})) {
    qm::logger::write(0, qm::logger::warn, kUnreadableLog + key);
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
