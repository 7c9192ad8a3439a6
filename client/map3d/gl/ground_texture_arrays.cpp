// The splat ground's and the real-texture ground's texture arrays, made on
// their first use and tried once. Whatever the outcome, the pictures leave
// the processor afterwards; on a failure the ground is drawn without them.
// Bytes still compressed here are decoded under the same size bounds as on
// the loading thread.
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "client/map3d/file/image_bounds.h"
#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/gl/texture_arrays.h"
#include "client/map3d/map3d_log.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

constexpr int kSplatFirstWeight = kSplatLayerSlots;  // slots 11..13
constexpr int kSplatWeights = kSplatImageSlots - kSplatLayerSlots;
constexpr int kPisoWeightA = kPisoLayers;  // slots 5 and 6
constexpr int kPisoWeightB = kPisoLayers + 1;

std::string splat_ground_line(const std::string& map, int layers, unsigned width, unsigned height) {
  return "[map3d] " + map + ": suelo de Vover2 (" + std::to_string(layers) + " texturas, pesos " +
         std::to_string(width) + "x" + std::to_string(height) + ")";
}

std::string real_ground_line(const std::string& map, int materials) {
  return "[map3d] " + map + ": piso con texturas reales (" + std::to_string(materials) + " materiales)";
}

// Written once per scene when its real-texture ground cannot be made: the
// tile ground it lies over is drawn alone.
std::string real_ground_off_line(const std::string& map, const char* reason) {
  return "[map3d] " + map + ": piso con texturas reales apagado (" + reason + "), se dibuja el suelo de baldosas";
}

template <std::size_t N>
void free_pictures(std::array<std::vector<std::uint8_t>, N>& bytes, std::array<image_slot, N>& images) {
  for (std::vector<std::uint8_t>& data : bytes) std::vector<std::uint8_t>().swap(data);
  for (image_slot& image : images) image.reset();
}

// The slot's picture, decoded from its bytes when the loading thread left
// it undecoded; false when there is neither.
bool ensure_decoded(std::vector<std::uint8_t>& bytes, image_slot& image) {
  if (!image.empty()) return true;
  if (bytes.empty()) return false;
  return decode_bounded_image(bytes.data(), bytes.size(), image.get()) && !image.empty();
}

void release_splat(splat_t& splat) {
  free_pictures(splat.images, splat.decoded);
  splat.present = false;
}

void release_piso(piso_t& piso) {
  free_pictures(piso.images, piso.decoded);
  piso.weight_a.reset();
  piso.weight_b.reset();
  piso.present = false;
}

// Weights are data, not colour: linear, smooth.
std::unique_ptr<sf::Texture> weight_texture(image_slot& image) {
  auto made = std::make_unique<sf::Texture>();
  made->setSrgb(false);
  if (!made->loadFromImage(*image)) return nullptr;
  made->setSmooth(true);
  return made;
}

bool make_splat_arrays(scene_t& scene) {
  splat_t& splat = scene.splat;
  const gl_api_t& gl = gl_api();
  if (gl.glTexImage3D == nullptr || gl.glTexSubImage3D == nullptr || gl.glGenerateMipmap == nullptr ||
      gl.glActiveTexture == nullptr) {
    return false;
  }
  const int layers = splat.layer_count;
  if (layers < 1 || layers > kSplatLayerSlots) return false;
  std::array<const sf::Image*, kSplatLayerSlots> layer_images{};
  for (int i = 0; i < layers; ++i) {
    if (!ensure_decoded(splat.images[i], splat.decoded[i])) return false;
    layer_images[i] = splat.decoded[i].peek();
  }
  std::array<const sf::Image*, kSplatWeights> weight_images{};
  for (int i = 0; i < kSplatWeights; ++i) {
    const int slot = kSplatFirstWeight + i;
    if (!ensure_decoded(splat.images[slot], splat.decoded[slot])) return false;
    weight_images[i] = splat.decoded[slot].peek();
  }
  for (int i = 1; i < layers; ++i) {
    if (layer_images[i]->getSize() != layer_images[0]->getSize()) return false;
  }
  for (int i = 1; i < kSplatWeights; ++i) {
    if (weight_images[i]->getSize() != weight_images[0]->getSize()) return false;
  }
  splat.layer_array = make_texture_array(layer_images.data(), layers, GL_SRGB8_ALPHA8, GL_REPEAT);
  splat.weight_array = make_texture_array(weight_images.data(), kSplatWeights, GL_RGBA8, GL_CLAMP_TO_EDGE);
  const sf::Vector2u weight_size = weight_images[0]->getSize();
  free_pictures(splat.images, splat.decoded);
  log_line(splat_ground_line(scene.name, layers, weight_size.x, weight_size.y));
  return true;
}

// Null on success, else why the arrays were not made.
const char* make_piso_arrays(scene_t& scene) {
  piso_t& piso = scene.piso;
  for (int i = 0; i < kPisoImages; ++i) {
    if (!ensure_decoded(piso.images[i], piso.decoded[i])) return "una imagen no se decodifica";
  }
  std::array<const sf::Image*, kPisoLayers> materials{};
  for (int i = 0; i < kPisoLayers; ++i) materials[i] = piso.decoded[i].peek();
  for (int i = 1; i < kPisoLayers; ++i) {
    if (materials[i]->getSize() != materials[0]->getSize()) return "materiales de tamanos distintos";
  }
  const gl_api_t& gl = gl_api();
  if (gl.glTexImage3D == nullptr || gl.glTexSubImage3D == nullptr || gl.glGenerateMipmap == nullptr) {
    return "sin texturas de capas";
  }
  piso.weight_a = weight_texture(piso.decoded[kPisoWeightA]);
  piso.weight_b = weight_texture(piso.decoded[kPisoWeightB]);
  if (!piso.weight_a || !piso.weight_b) return "los pesos no suben a la tarjeta";
  piso.material_array = make_texture_array(materials.data(), kPisoLayers, GL_SRGB8_ALPHA8, GL_REPEAT);
  free_pictures(piso.images, piso.decoded);
  log_line(real_ground_line(scene.name, kPisoLayers));
  return nullptr;
}

}  // namespace

bool scene_t::prepare_splat_ground() {
  if (!splat.present || shaders().get(kSplat) == nullptr) return false;
  if (!splat.tried) {
    splat.tried = true;
    if (!make_splat_arrays(*this)) {
      release_splat(splat);
      return false;
    }
  }
  return splat.layer_array != 0u && splat.weight_array != 0u;
}

bool scene_t::prepare_real_ground() {
  if (!piso.present) return false;
  if (!piso.tried) {
    piso.tried = true;
    if (const char* reason = make_piso_arrays(*this)) {
      release_piso(piso);
      log_line(real_ground_off_line(name, reason));
      return false;
    }
  }
  return piso.material_array != 0u && piso.weight_a && piso.weight_b;
}

}  // namespace map3d
