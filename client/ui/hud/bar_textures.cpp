/*
 * Decodes hotbar images and tells whether a point on a piece hits solid art. Textures and the
 * coarse masks made from their alpha channel are cached by image name for the whole process, and
 * failures are cached too, so a bad name costs one read. A piece remembers its texture after the
 * first lookup, while hit tests go by image name through the mask cache, which in turn fills the
 * texture cache.
 */
#include "client/ui/hud/bar_textures.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cmath>
#include <map>

#include "client/assets/bounded_image.h"
#include "client/assets/data_file.h"
#include "client/ui/hud/bar_pieces.h"
#include "client/ui/hud/bar_texture_gpu.h"

namespace qm::hud {

// Defined here because Gpu is complete in this file, which its owning pointer needs for deletion.
BarTexture::BarTexture() = default;
BarTexture::~BarTexture() = default;

namespace {

struct Caches {
  std::map<std::string, std::unique_ptr<BarTexture>, std::less<>> textures;
  std::map<std::string, BarMask, std::less<>> masks;
  std::size_t reads = 0;
};

Caches& caches() {
  static Caches instance;
  return instance;
}

std::unique_ptr<BarTexture> decode(std::string_view image_name) {
  if (image_name.empty()) return nullptr;
  std::string path = std::string(kButtonBarFolder) + std::string(image_name);
  std::vector<std::uint8_t> bytes;
  ++caches().reads;
  if (!qm::shared::data::read_data_file(path, bytes) || bytes.empty()) return nullptr;
  sf::Image image;
  if (!qm::shared::image::decode_image(bytes, image)) return nullptr;
  const sf::Vector2u size = image.getSize();
  if (size.x == 0 || size.y == 0) return nullptr;
  auto texture = std::make_unique<BarTexture>();
  texture->path = std::move(path);
  texture->width = static_cast<int>(size.x);
  texture->height = static_cast<int>(size.y);
  const std::uint8_t* pixels = image.getPixelsPtr();
  texture->rgba.assign(pixels, pixels + static_cast<std::size_t>(size.x) * size.y * 4);
  return texture;
}

}  // namespace

const BarTexture* bar_texture(std::string_view image_name) {
  auto& textures = caches().textures;
  if (const auto it = textures.find(image_name); it != textures.end()) return it->second.get();
  auto decoded = decode(image_name);
  // Taken before the move; the map owns the heap object, so the address stays the same as more
  // images are added.
  const BarTexture* result = decoded.get();
  textures.emplace(std::string(image_name), std::move(decoded));
  return result;
}

const BarTexture* bar_piece_texture(const BarPiece& piece) {
  if (!piece.texture_looked_up) {
    piece.texture = piece.img.empty() ? nullptr : bar_texture(piece.img);
    piece.texture_looked_up = true;
  }
  return piece.texture;
}

BarMask build_bar_mask(const std::uint8_t* rgba, int width, int height, int scale) {
  BarMask mask;
  if (rgba == nullptr || width <= 0 || height <= 0 || scale <= 0) return mask;
  mask.width = width / scale;
  mask.height = height / scale;
  mask.solid.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height), 0);
  for (int j = 0; j < mask.height; ++j) {
    for (int i = 0; i < mask.width; ++i) {
      // Samples the middle pixel of each cell: at scale 3, cell 2 covers pixels 6 to 8 and reads
      // pixel 7. Leftover pixels at the right and bottom edges belong to no cell.
      const std::size_t px = static_cast<std::size_t>(i * scale + scale / 2);
      const std::size_t py = static_cast<std::size_t>(j * scale + scale / 2);
      const std::uint8_t alpha = rgba[(py * static_cast<std::size_t>(width) + px) * 4 + 3];
      mask.solid[static_cast<std::size_t>(j) * static_cast<std::size_t>(mask.width) + static_cast<std::size_t>(i)] =
          alpha > 24 ? 1 : 0;
    }
  }
  return mask;
}

const BarMask& bar_mask(std::string_view image_name) {
  auto& masks = caches().masks;
  if (const auto it = masks.find(image_name); it != masks.end()) return it->second;
  BarMask mask;
  if (const BarTexture* texture = bar_texture(image_name)) {
    mask = build_bar_mask(texture->rgba.data(), texture->width, texture->height, bar_art_scale());
  }
  return masks.emplace(std::string(image_name), std::move(mask)).first->second;
}

bool bar_piece_hit(const BarPiece& piece, float ax, float ay) {
  if (piece.img.empty()) return false;
  // Written negated so that a NaN misses. The point is within one cell, so a piece with several
  // frames is tested against its first one.
  if (!(ax >= 0.0f && ay >= 0.0f && ax < piece.w && ay < piece.h)) return false;
  const int scale = bar_art_scale();
  const BarMask& mask = bar_mask(piece.img);
  // At scale 3, ax 20.5 becomes 20 and then mask column 6.
  return mask.at(static_cast<int>(ax) / scale, static_cast<int>(ay) / scale);
}

std::size_t bar_image_reads() { return caches().reads; }

// Frees the textures that looked-up pieces point at, so a piece kept from before this call must
// not be drawn afterwards. reset_bar_art drops its own pieces first.
void reset_bar_image_caches() {
  caches().masks.clear();
  caches().textures.clear();
  caches().reads = 0;
}

}  // namespace qm::hud
