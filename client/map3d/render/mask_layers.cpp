// The abyss haze: seven stacked planes of dark, slowly drifting noise below
// the ground, seen only where the abyss mask marks a chasm. Drawn deepest
// first, since each layer is laid over the ones beneath it.
#include "client/map3d/render/mask_layers.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <memory>
#include <utility>
#include <vector>

#include "client/base/static_reset.h"
#include "client/map3d/file/image_bounds.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/gl/uniform_groups.h"
#include "client/map3d/gl/uniforms.h"
#include "client/map3d/render/grid_quads.h"
#include "client/map3d/render/later_passes.h"
#include "client/map3d/render/noise_texture.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

// Tiles are 32 map pixels, centred on multiples of 32.
constexpr float kTileSize = 32.0f;
constexpr float kHalfTile = 16.0f;

constexpr std::array<mask_layer_row, kMaskLayers> kTable{{
    {0.8f, 0.62f, {0.02f, 0.6f}, {0.48f, 0.78f}, {0.07f, 0.06f, 0.08f}, {0.32f, 0.29f, 0.36f}},
    {1.8f, 0.52f, {0.12f, 0.72f}, {0.42f, 0.76f}, {0.05f, 0.045f, 0.06f}, {0.25f, 0.22f, 0.29f}},
    {3.2f, 0.44f, {0.32f, 0.84f}, {0.38f, 0.76f}, {0.03f, 0.027f, 0.038f}, {0.17f, 0.15f, 0.2f}},
    {5.0f, 0.37f, {0.52f, 0.9f}, {0.36f, 0.78f}, {0.016f, 0.014f, 0.02f}, {0.1f, 0.088f, 0.12f}},
    {7.5f, 0.31f, {0.74f, 0.95f}, {0.35f, 0.8f}, {0.008f, 0.007f, 0.011f}, {0.05f, 0.045f, 0.06f}},
    {10.5f, 0.27f, {0.9f, 0.98f}, {0.35f, 0.8f}, {0.003f, 0.003f, 0.005f}, {0.025f, 0.022f, 0.03f}},
    {14.5f, 0.23f, {0.99f, 0.995f}, {0.35f, 0.8f}, {0.0f, 0.0f, 0.0f}, {0.012f, 0.01f, 0.016f}},
}};

mask_layer_hook& hook() {
  static mask_layer_hook h;
  return h;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { hook() = nullptr; });

sf::Glsl::Vec2 vec2(const std::array<float, 2>& v) { return {v[0], v[1]}; }
sf::Glsl::Vec3 vec3(const std::array<float, 3>& v) { return {v[0], v[1], v[2]}; }

void release_mask_data(ground_t& g) {
  std::vector<std::uint8_t>().swap(g.abyss_image);
  g.abyss_decoded.reset();
}

// The abyss mask on the card, made on the first frame that needs it; after
// the attempt the image and bytes are gone, so a mask that would not load
// leaves the map without haze rather than being decoded every frame.
sf::Texture* abyss_mask(ground_t& g) {
  if (g.abyss_mask) return g.abyss_mask.get();
  if (g.abyss_decoded.empty() && g.abyss_image.empty()) return nullptr;
  auto made = std::make_unique<sf::Texture>();
  made->setSrgb(false);
  bool loaded = false;
  if (!g.abyss_decoded.empty()) {
    loaded = made->loadFromImage(*g.abyss_decoded);
  } else {
    sf::Image decoded;
    loaded = decode_bounded_image(g.abyss_image.data(), g.abyss_image.size(), decoded) && made->loadFromImage(decoded);
  }
  release_mask_data(g);
  if (!loaded) return nullptr;
  made->setSmooth(true);
  g.abyss_mask = std::move(made);
  return g.abyss_mask.get();
}

float pixels_per_metre(const scene_t& scene) { return 1.0f / (scene.scale > 0.0f ? scene.scale : kDefaultScale); }

}  // namespace

const std::array<mask_layer_row, kMaskLayers>& mask_layer_table() { return kTable; }

void set_mask_layer_hook_for_tests(mask_layer_hook h) { hook() = std::move(h); }

void draw_mask_layers(scene_t& scene, float time) {
  if (!scene.ground.abyss_on) return;
  sf::Shader* program = shaders().get(kMaskLayer);
  if (program == nullptr) return;
  sf::Texture* mask = abyss_mask(scene.ground);
  if (mask == nullptr) return;
  sf::Texture* noise = noise_texture();
  if (noise == nullptr) return;

  set_view_uniforms(*program, scene, false, time);
  set_uniform(*program, "mask", *mask);
  set_uniform(*program, "noise_tex", *noise);
  set_uniform(*program, "map_size",
              sf::Glsl::Vec2(static_cast<float>(scene.grid_width), static_cast<float>(scene.grid_height)));

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // The program writes premultiplied colour.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  const float e = pixels_per_metre(scene);
  const float right = kTileSize * static_cast<float>(scene.grid_width) - kHalfTile;
  const float bottom = kTileSize * static_cast<float>(scene.grid_height) - kHalfTile;
  for (int n = kMaskLayers - 1; n >= 0; --n) {
    const mask_layer_row& row = kTable[static_cast<std::size_t>(n)];
    set_uniform(*program, "layer", static_cast<float>(n));
    set_uniform(*program, "sc", row.sc);
    set_uniform(*program, "alpha", vec2(row.alpha));
    set_uniform(*program, "lohi", vec2(row.lohi));
    set_uniform(*program, "c0", vec3(row.c0));
    set_uniform(*program, "c1", vec3(row.c1));
    sf::Shader::bind(program);
    const float z = -row.depth_m * e;
    if (const mask_layer_hook& h = hook()) h(n, z);
    draw_grid_quad(-kHalfTile, -kHalfTile, right, bottom, z, 0.0f, 0.0f);
  }

  sf::Shader::bind(nullptr);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace map3d
