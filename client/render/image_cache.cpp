/*
 * Loads image files into textures and caches them in two layers: the plain image by path, and a
 * recoloured copy by path and theme. A recolour request goes through the plain lookup first, which
 * keeps the decoded pixels beside the texture, so a new theme is built from memory and not from
 * the file. Failures are stored as null textures in both layers and are not retried. The cache
 * owns the textures behind the pointers it returns.
 */
#include "client/render/image_cache.h"

#include <cstdio>

#include "client/assets/bounded_image.h"
#include "client/assets/data_file.h"
#include "client/assets/fragment_shader.h"
#include "client/render/shader_sources.h"

namespace qm::shared::render {
namespace {

// The result may refer to `in`, to `out` or to storage of the hook's own, so callers copy it while
// both arguments still live. A null answer from the hook leaves the colour unchanged.
const RgbaColor& themed(const RgbaColor& in, ColorHook hook, RgbaColor& out) {
  const RgbaColor* mapped = hook(&out, &in);
  return mapped != nullptr ? *mapped : in;
}

std::uint32_t rgb_value(const RgbaColor& c) {
  return static_cast<std::uint32_t>(c.r) * 65536u + static_cast<std::uint32_t>(c.g) * 256u + c.b;
}

bool decode(sf::Image& image, const std::vector<std::uint8_t>& bytes) {
  return !bytes.empty() && qm::shared::image::decode_image(bytes, image);
}

}  // namespace

std::size_t Fnv1aHash::operator()(std::string_view text) const {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : text) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 1099511628211ull;
  }
  return static_cast<std::size_t>(h);
}

// A theme is told by what the hook does to the two probes, not by its address, so a hook that
// starts to map them differently gets new keys. Without a hook, a.png gives
// a.png#13150263.1643016, as 200*65536 + 168*256 + 55 = 13150263.
std::string recolor_key(std::string_view path, ColorHook hook) {
  RgbaColor out_light, out_dark;
  const RgbaColor light = hook != nullptr ? themed(kThemeProbeLight, hook, out_light) : kThemeProbeLight;
  const RgbaColor dark = hook != nullptr ? themed(kThemeProbeDark, hook, out_dark) : kThemeProbeDark;
  std::string key(path);
  key += '#';
  key += std::to_string(rgb_value(light));
  key += '.';
  key += std::to_string(rgb_value(dark));
  return key;
}

std::size_t recolor_pixels(std::uint8_t* rgba, std::size_t pixel_count, ColorHook hook) {
  if (rgba == nullptr || hook == nullptr) return 0;
  std::unordered_map<std::uint32_t, RgbaColor> seen;
  for (std::size_t i = 0; i < pixel_count; ++i) {
    std::uint8_t* p = rgba + i * 4;
    if (p[3] == 0) continue;
    const std::uint32_t triple = static_cast<std::uint32_t>(p[0]) << 16 |
                                 static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    auto it = seen.find(triple);
    if (it == seen.end()) {
      RgbaColor out;
      // The hook is given alpha 255 whatever the pixel's own, so pixels that differ only in alpha
      // share one entry.
      it = seen.emplace(triple, themed(RgbaColor{p[0], p[1], p[2], 255}, hook, out)).first;
    }
    p[0] = it->second.r;
    p[1] = it->second.g;
    p[2] = it->second.b;
  }
  return seen.size();
}

bool load_image_from_data_file(sf::Image& image, const char* path) {
  std::vector<std::uint8_t> bytes;
  if (path == nullptr || !data::read_data_file(path, bytes)) return false;
  return decode(image, bytes);
}

ImageCache::ImageCache() = default;
ImageCache::~ImageCache() = default;

sf::Texture* ImageCache::image_texture(const char* path) {
  if (path == nullptr || *path == '\0') return nullptr;
  const std::string_view key(path);
  if (auto it = images_.find(key); it != images_.end()) return it->second.texture.get();

  Entry entry;
  std::vector<std::uint8_t> bytes;
  ++file_reads_;
  if (data::read_data_file(key, bytes) && decode(entry.image, bytes)) {
    auto texture = std::make_unique<sf::Texture>();
    if (texture->loadFromImage(entry.image)) {
      texture->setSmooth(true);
      entry.texture = std::move(texture);
    }
  } else {
    entry.image = sf::Image();
  }
  if (entry.texture == nullptr) std::printf(kImageReadWarning, path);
  sf::Texture* result = entry.texture.get();
  // Stored even with a null texture, so the next call for this path ends at the lookup above.
  // Moving the entry does not move the texture itself, so `result` stays valid.
  images_.emplace(std::string(key), std::move(entry));
  return result;
}

sf::Texture* ImageCache::recolored_texture(const char* path, ColorHook hook) {
  sf::Texture* base = image_texture(path);
  if (base == nullptr || hook == nullptr) return base;
  const std::string key = recolor_key(path, hook);
  if (auto it = recolored_.find(key); it != recolored_.end()) {
    return it->second != nullptr ? it->second.get() : base;
  }
  // Cannot miss: a non-null base came from the entry under this path.
  const sf::Image& source = images_.find(std::string_view(path))->second.image;
  std::unique_ptr<sf::Texture> texture;
  const sf::Vector2u size = source.getSize();
  if (size.x > 0 && size.y > 0) {
    const std::size_t count = static_cast<std::size_t>(size.x) * size.y;
    // Works on a copy, as the stored image must keep its own colours for other themes.
    std::vector<std::uint8_t> pixels(source.getPixelsPtr(), source.getPixelsPtr() + count * 4);
    recolor_pixels(pixels.data(), count, hook);
    sf::Image copy;
    copy.create(size.x, size.y, pixels.data());
    texture = std::make_unique<sf::Texture>();
    if (texture->loadFromImage(copy)) {
      texture->setSmooth(true);
    } else {
      texture.reset();
    }
  }
  sf::Texture* result = texture.get();
  recolored_.emplace(key, std::move(texture));
  return result != nullptr ? result : base;
}

sf::Shader* ImageCache::mask_shader() {
  if (mask_state_ == 0) {
    compile_fragment_shader(mask_shader_, shader_source::mask);
    // Either outcome leaves 0, so a failed build is not repeated on later calls.
    mask_state_ = mask_shader_ != nullptr ? 1 : -1;
  }
  return mask_state_ == 1 ? mask_shader_.get() : nullptr;
}

}  // namespace qm::shared::render
