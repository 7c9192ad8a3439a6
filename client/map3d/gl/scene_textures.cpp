// The scene's file textures and mask textures, each made on its first use
// and tried once; the processor-side bytes go after the attempt either way.
// Undecoded bytes pass the same size check as on the loading thread, so a
// header claiming a huge picture is refused before anything is decoded.
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <memory>
#include <vector>

#include "client/map3d/file/image_bounds.h"
#include "client/map3d/gl/gl_textures.h"
#include "client/map3d/scene/scene.h"

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#endif
#ifndef GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif

namespace map3d {

namespace {

// Bits of a texture entry's flags. With flags 0 a picture is sRGB and repeats; with 6 both bits
// are set, so it is linear and clamped.
constexpr std::uint8_t kLinearColourFlag = 2;
constexpr std::uint8_t kClampFlag = 4;

// From the decoded image when there is one, else from the bytes.
bool load_texture(sf::Texture& texture, image_slot& image, const std::vector<std::uint8_t>& bytes) {
  if (!image.empty()) return texture.loadFromImage(*image);
  if (bytes.empty()) return false;
  sf::Image decoded;
  return decode_bounded_image(bytes.data(), bytes.size(), decoded) && texture.loadFromImage(decoded);
}

// Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
void free_bytes(std::vector<std::uint8_t>& bytes) { std::vector<std::uint8_t>().swap(bytes); }

// The water and lava masks: linear, smooth, made once.
sf::Texture* mask_texture(bool& has_feature, std::unique_ptr<sf::Texture>& owned, image_slot& image,
                          std::vector<std::uint8_t>& bytes) {
  // The flag is also an output: a mask that cannot be made clears it below, so later calls stop
  // here and other readers see the feature as absent.
  if (!has_feature) return nullptr;
  if (!owned && (!bytes.empty() || !image.empty())) {
    auto made = std::make_unique<sf::Texture>();
    // Set before loading, because SFML picks the texture's internal format when it creates the
    // storage.
    made->setSrgb(false);
    if (load_texture(*made, image, bytes)) {
      made->setSmooth(true);
      owned = std::move(made);
    }
    free_bytes(bytes);
    image.reset();
  }
  if (!owned) has_feature = false;
  return owned.get();
}

}  // namespace

void clear_gl_errors() {
  // Each glGetError call returns one pending error, so one call may not empty the queue.
  for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

float max_anisotropy() {
  clear_gl_errors();
  GLfloat value = 0.0f;
  glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &value);
  // The earlier clearing makes an error here belong to this query. The negated comparison also
  // turns a NaN into 0.
  if (glGetError() != GL_NO_ERROR || !(value > 1.0f)) return 0.0f;
  return value;
}

void set_anisotropy(const sf::Texture& texture, float amount) {
  if (!(amount > 0.0f)) return;
  // The caller's 2D binding on the active unit is saved and put back, so this can run between
  // other texture work.
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glBindTexture(GL_TEXTURE_2D, texture.getNativeHandle());
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, amount);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

sf::Texture* scene_t::texture(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= textures.size()) return nullptr;
  texture_t& entry = textures[static_cast<std::size_t>(index)];
  if (entry.uploaded) return entry.texture.get();
  // Marked before the attempt, so a picture that fails to load gives null from then on without
  // another try.
  entry.uploaded = true;
  auto made = std::make_unique<sf::Texture>();
  made->setSrgb((entry.flags & kLinearColourFlag) == 0);
  if (load_texture(*made, entry.image, entry.data)) {
    made->setRepeated((entry.flags & kClampFlag) == 0);
    made->setSmooth(true);
    // Mipmaps come from the loaded pixels, so this must follow the load.
    made->generateMipmap();
    // Here the name means the scene's own stored value, which hides the free function above; 0
    // leaves the texture unchanged.
    set_anisotropy(*made, max_anisotropy);
    entry.texture = std::move(made);
  }
  free_bytes(entry.data);
  entry.image.reset();
  return entry.texture.get();
}

sf::Texture* scene_t::water_mask_texture() {
  return mask_texture(water.has_water, water_mask_tex, water_mask_image, water.mask);
}

sf::Texture* scene_t::lava_mask_texture() {
  return mask_texture(lava.has_lava, lava.mask_texture, lava.mask_image, lava.mask);
}

sf::Texture* scene_t::chasm_texture() {
  // These checks precede the cached texture, so switching the abyss off hides even one already
  // made. Failing them does not count as the one attempt.
  if (!ground.abyss_on || grid_width <= 0 || grid_height <= 0) return nullptr;
  const auto width = static_cast<std::size_t>(grid_width);
  const auto height = static_cast<std::size_t>(grid_height);
  if (ground.chasm_mask.size() != width * height) return nullptr;
  if (chasm_tex || chasm_tried) return chasm_tex.get();
  chasm_tried = true;
  // One mask byte per cell grows to an opaque grey RGBA pixel. On a 2 by 2 grid, 4 bytes become
  // 16, and a value of 200 in cell 1 fills bytes 4 to 6, with 255 in byte 7.
  std::vector<std::uint8_t> pixels(width * height * 4);
  for (std::size_t i = 0; i < width * height; ++i) {
    const std::uint8_t v = ground.chasm_mask[i];
    pixels[i * 4] = v;
    pixels[i * 4 + 1] = v;
    pixels[i * 4 + 2] = v;
    pixels[i * 4 + 3] = 255;
  }
  sf::Image image;
  image.create(static_cast<unsigned>(width), static_cast<unsigned>(height), pixels.data());
  auto made = std::make_unique<sf::Texture>();
  made->setSrgb(false);
  // A failed upload leaves the pointer null, and chasm_tried stops a second attempt.
  if (made->loadFromImage(image)) chasm_tex = std::move(made);
  return chasm_tex.get();
}

}  // namespace map3d
