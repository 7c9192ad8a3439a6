/*
 * Provides the puff texture, the particle placement and the slot storage for the mob smoke, and
 * passes spawning, stepping and drawing on to the smoke core. The texture record and the two slots
 * are function-local statics, made on first use and put back by registered reset callbacks.
 * puff_texture computes a noisy puff and uploads it, then tries a sprite strip from the data
 * folder; either can fail by itself, and its ok flag tells the outcome. The ice entry points tie
 * slot 1 to the ice profile.
 */
#include "client/effects/shaders/mob_fx.h"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "client/assets/data_file.h"
#include "client/base/log_fmt.h"
#include "client/base/static_reset.h"
#include "client/render/view_projection.h"
#include "client/effects/world_fx/mob_smoke.h"

namespace {

constexpr const char* kSheetPath = "sprites/effects/smoke_puff.png";

MobFx::PuffTexture& texture_storage() {
  static MobFx::PuffTexture record;
  return record;
}

// Releases both textures and clears built, so the next puff_texture call runs the whole build
// again.
void reset_texture() {
  MobFx::PuffTexture& record = texture_storage();
  record.generated.reset();
  record.sheet.reset();
  record.built = false;
  record.generated_ok = false;
  record.sheet_ok = false;
  record.frame_size = 0;
  record.frame_count = 0;
}

[[maybe_unused]] const bool kResetTexture = qm::shared::register_static_reset(reset_texture);

// The hash and noise run in double: the hash multiplies sin() of arguments
// in the tens of thousands, where float rounding would scramble the pattern.
double fract(double v) { return v - std::floor(v); }

// Gives an integer corner a repeatable value from 0 up to 1. Neighbouring cells ask for the same
// corner and must get the same answer, or the noise would show seams.
double lattice(double i, double j) { return fract(std::sin(127.1 * i + 311.7 * j) * 43758.547); }

double value_noise(double x, double y) {
  const double ix = std::floor(x);
  const double iy = std::floor(y);
  const double fx = x - ix;
  const double fy = y - iy;
  // The eased weights have zero slope at both cell edges, so no grid lines show: fx = 0.25 gives
  // 0.0625 * 2.5 = 0.15625, while 0.5 stays 0.5.
  const double sx = fx * fx * (3.0 - 2.0 * fx);
  const double sy = fy * fy * (3.0 - 2.0 * fy);
  const double top = lattice(ix, iy) * (1.0 - sx) + lattice(ix + 1.0, iy) * sx;
  const double bottom = lattice(ix, iy + 1.0) * (1.0 - sx) + lattice(ix + 1.0, iy + 1.0) * sx;
  return top * (1.0 - sy) + bottom * sy;
}

// The weights 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375, so the sum stays below 1 without a
// division.
double octave_noise(double x, double y) {
  double sum = 0.0;
  double scale = 1.0;
  double weight = 0.5;
  for (int k = 0; k < 4; ++k) {
    sum += value_noise(x * scale, y * scale) * weight;
    scale *= 2.0;
    weight *= 0.5;
  }
  return sum;
}

void build_generated(MobFx::PuffTexture& record) {
  const std::vector<std::uint8_t> pixels = MobFx::puff_alpha_pixels();
  auto texture = std::make_unique<sf::Texture>();
  if (!texture->create(MobFx::kPuffSide, MobFx::kPuffSide)) {
    qm::logger::warn_fmt("[MobFx] no se pudo crear la textura del humo: sin humo");
    return;
  }
  texture->update(pixels.data());
  texture->setSmooth(true);
  record.generated = std::move(texture);
  record.generated_ok = true;
}

void load_sheet(MobFx::PuffTexture& record) {
  // On failure frame_count stays 1 while sheet_ok stays false, so sheet_ok is the flag that tells
  // whether a strip exists.
  record.frame_count = 1;  // tried
  std::vector<std::uint8_t> bytes;
  auto sheet = std::make_unique<sf::Texture>();
  if (qm::shared::data::read_data_file(kSheetPath, bytes) && !bytes.empty() &&
      sheet->loadFromMemory(bytes.data(), bytes.size())) {
    const sf::Vector2u size = sheet->getSize();
    // A width of at least the height guarantees one whole frame, and the zero check protects the
    // division. A 256 x 64 strip gives 4 frames of 64; 200 x 64 gives 3 and leaves 8 columns
    // unused.
    if (size.y != 0 && size.x >= size.y) {
      sheet->setSmooth(true);
      record.frame_size = static_cast<int>(size.y);
      record.frame_count = static_cast<int>(size.x / size.y);
      record.sheet_ok = record.frame_count != 0;
      record.sheet = std::move(sheet);
      return;
    }
  }
  qm::logger::warn_fmt("[MobFx] falta sprites/effects/smoke_puff.png: humo degradado");
}

}  // namespace

namespace MobFx {

PuffTexture::PuffTexture() = default;
PuffTexture::~PuffTexture() = default;

Slot& slot(int i) {
  static std::array<MobSmokeSlot, 2> slots = [] {
    std::array<MobSmokeSlot, 2> made;
    for (MobSmokeSlot& s : made) mob_smoke_slot_init(s);
    return made;
  }();
  return slots[i == 0 ? 0 : 1];
}

// A fresh process starts with both slots as made: empty, clocks unset,
// generators at their seed.
[[maybe_unused]] const bool kResetSlots = qm::shared::register_static_reset([] {
  mob_smoke_slot_init(slot(0));
  mob_smoke_slot_init(slot(1));
});

PuffTexture& puff_texture() {
  PuffTexture& record = texture_storage();
  if (!record.built) {
    // Set before building, so a failed texture is not tried again on the next call.
    record.built = true;
    build_generated(record);
    load_sheet(record);
  }
  return record;
}

void set_puff_ready_for_test(bool ready) {
  reset_texture();
  PuffTexture& record = texture_storage();
  record.built = true;
  record.generated_ok = ready;
}

std::vector<std::uint8_t> puff_alpha_pixels() {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(kPuffSide) * kPuffSide * 4, 255);
  for (int y = 0; y < kPuffSide; ++y) {
    for (int x = 0; x < kPuffSide; ++x) {
      const double dx = (x - 32) / 32.0;
      const double dy = (y - 32) / 32.0;
      const double r = std::sqrt(dx * dx + dy * dy);
      // Without the floor at 0, the corners, where r exceeds 1, would square to a positive value
      // and become visible.
      const double rim = std::max(0.0, 1.0 - r);
      const double falloff = rim * rim;
      const double noise = octave_noise(x / 9.0 + 3.1, y / 9.0 + 7.7);
      // Halfway out, r = 0.5 gives a falloff of 0.25; with noise 0.5 that makes 0.725 * 0.25 * 1.5
      // = 0.272, stored as 69. Near the middle the product can pass 1, and the clamp keeps the
      // byte conversion in range.
      const double alpha = std::clamp((noise * 0.95 + 0.25) * falloff * 1.5, 0.0, 1.0);
      out[(static_cast<std::size_t>(y) * kPuffSide + x) * 4 + 3] = static_cast<std::uint8_t>(alpha * 255.0);
    }
  }
  return out;
}

sf::RenderStates particle_states(float x, float y, float height) {
  namespace render = qm::shared::render;
  sf::RenderStates states(sf::BlendAlpha);
  if (!render::hd_sprites_enabled()) return states;
  // Pin the view to the particle's ground point: the sprite then stands at
  // its height above it, scaled as the ground there is.
  const render::SpriteDrawState saved = render::save_sprite_draw_state();
  render::ViewOptions& options = render::view_projection_state().options;
  const bool depth_refinement = options.depth_refinement;
  const float depth_bias = options.depth_bias;
  options = render::ViewOptions{};
  options.depth_refinement = depth_refinement;
  options.depth_bias = depth_bias;
  options.anchor_locked = true;
  options.anchor_x = x;
  options.anchor_y = y + height;
  render::ViewProjection map;
  const bool placed = render::project_world_point(x, y, map);
  render::restore_sprite_draw_state(saved);
  // When the projection fails, the transform stays identity and the particle keeps its plain
  // screen position.
  if (placed) states.transform = sf::Transform(map.a, map.b, map.c, map.d, map.e, map.f, 0.0f, 0.0f, 1.0f);
  return states;
}

void spawn(Slot& s, const Config& config, float world_x, float world_y, float frame_w, float frame_h,
           std::uint32_t now_ms) {
  mob_smoke_emit(s, config, world_x, world_y, frame_w, frame_h, now_ms);
}

void step(Slot& s, float dt) { mob_smoke_advance(s, dt); }

void draw_puffs(Slot& s, const Config& config, sf::RenderTarget& target, float camera_x, float camera_y,
                std::uint32_t now_ms) {
  mob_smoke_draw(s, config, target, camera_x, camera_y, now_ms);
}

void draw_glows(Slot& s, const Config& config, sf::RenderTarget& target, float camera_x, float camera_y,
                std::uint32_t now_ms) {
  mob_glow_draw(s, config, target, camera_x, camera_y, now_ms);
}

void reset_all() { mob_smoke_reset_all(); }

void draw_ice_puffs(sf::RenderTarget& target, float camera_x, float camera_y, std::uint32_t now_ms) {
  draw_puffs(slot(1), kIceSmoke, target, camera_x, camera_y, now_ms);
}

void draw_ice_glows(sf::RenderTarget& target, float camera_x, float camera_y, std::uint32_t now_ms) {
  draw_glows(slot(1), kIceSmoke, target, camera_x, camera_y, now_ms);
}

// Must use the same slot and profile as the two ice draws above, or the new particles would land
// where those draws do not look.
void spawn_ice(float world_x, float world_y, float frame_w, float frame_h, std::uint32_t now_ms) {
  spawn(slot(1), kIceSmoke, world_x, world_y, frame_w, frame_h, now_ms);
}

}  // namespace MobFx
