/*
 * Owns the smoke slots and the puff textures shared by the monster looks. `load_smoke_texture`
 * fills one texture record with a computed puff and, if the file is usable, a strip of frames. The
 * two succeed or fail separately, so users must check each ready flag.
 */
#include "client/effects/sprite_fx/mob_fx.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "client/assets/data_file.h"
#include "client/base/log_fmt.h"
#include "client/windows/hud/mob_smoke.h"

namespace {

constexpr const char* kStripPath = "sprites/effects/smoke_puff.png";

MobSmokeTexture& texture_storage() {
  static MobSmokeTexture record;
  return record;
}

bool g_load_tried = false;

}  // namespace

// Defined here because the header only forward-declares `sf::Texture`, and the unique pointers
// need the full type to destroy it.
MobSmokeTexture::MobSmokeTexture() = default;
MobSmokeTexture::~MobSmokeTexture() = default;

namespace MobFx {

MobSmokeSlot& slot(int i) {
  // The lambda runs once, on the first call, so both slots are initialised before a reference
  // leaves.
  static std::array<MobSmokeSlot, 2> slots = [] {
    std::array<MobSmokeSlot, 2> made;
    for (MobSmokeSlot& s : made) mob_smoke_slot_init(s);
    return made;
  }();
  return slots[i == 0 ? 0 : 1];
}

MobSmokeTexture& smoke_texture() { return texture_storage(); }

void load_smoke_texture() {
  if (g_load_tried) return;
  // Set before the work: a failed load is not tried again, so the GL context must exist at the
  // first call.
  g_load_tried = true;
  MobSmokeTexture& record = texture_storage();

  const std::vector<std::uint8_t> pixels = make_puff_pixels(kMobPuffSide);
  auto generated = std::make_unique<sf::Texture>();
  if (generated->create(kMobPuffSide, kMobPuffSide)) {
    generated->update(pixels.data());
    generated->setSmooth(true);
    record.generated = std::move(generated);
    record.generated_ready = true;
  } else {
    qm::logger::warn_fmt("[MobFx] no se pudo crear la textura del humo: sin humo");
  }

  std::vector<std::uint8_t> bytes;
  auto strip = std::make_unique<sf::Texture>();
  if (qm::shared::data::read_data_file(kStripPath, bytes) && !bytes.empty() &&
      strip->loadFromMemory(bytes.data(), bytes.size())) {
    const auto size = strip->getSize();
    // Frames are squares as tall as the strip: 256 x 64 gives 4 frames of 64. The width check
    // guarantees at least one.
    if (size.y > 0 && size.x >= size.y) {
      strip->setSmooth(true);
      record.frame_side = static_cast<int>(size.y);
      record.frame_count = static_cast<int>(size.x / size.y);
      record.strip = std::move(strip);
      record.strip_loaded = true;
    } else {
      qm::logger::warn_fmt("[MobFx] smoke_puff.png no es una tira de cuadros: se usa el humo generado");
    }
  }
}

}  // namespace MobFx

// The side is clamped to 1..1024, so the result's size follows the clamped value. All bytes start
// at 255 and only alpha is rewritten, which leaves the colour white.
std::vector<std::uint8_t> make_puff_pixels(int side) {
  side = std::clamp(side, 1, 1024);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(side) * side * 4, 255);
  const float c = (side - 1) * 0.5f;
  const float radius = side * 0.5f;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const float d = std::hypot(x - c, y - c) / radius;
      const float fall = std::clamp(1.0f - d, 0.0f, 1.0f);
      // Smooth at the rim, dense in the middle.
      const float alpha = fall * fall * (3.0f - 2.0f * fall);
      out[(static_cast<std::size_t>(y) * side + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
    }
  }
  return out;
}

sf::RenderStates mob_fx_projection(float, float, float) { return sf::RenderStates::Default; }
