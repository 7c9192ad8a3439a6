// Standing characters outside the world (character selection, guild window,
// arena portraits): the layer numbers of one figure and the scaled drawing of
// one frame.
#pragma once

#include <array>
#include <cstdint>

#include "client/assets/sprite.h"

class SpriteTable;

namespace qm::shared::sprite {
struct SpriteDrawParams;
}

// The sheet numbers of a standing figure and the dyes of its pairs; -1 marks
// an absent layer.
struct PreviewIndices {
  std::int32_t body = -1;  // first sprite of the motion; the drawn one adds direction - 1
  std::int32_t underwear = -1;
  std::int32_t hair = -1;
  // Equipment pairs 1 to 8 of the appearance block, in that order.
  std::array<std::int32_t, 8> equipment{-1, -1, -1, -1, -1, -1, -1, -1};
  std::uint8_t layer_order = 0;
  // Palette indices: entry k is the primary dye of a layer, entry k + 8 its
  // secondary dye.
  std::array<std::uint8_t, 16> dyes{};
};

// The figure a caller fills before asking for a preview.
struct PreviewObject {
  struct Pair {
    std::int16_t present = 0;
    std::int16_t appearance = 0;
  };

  // 1-3 male, 4-6 female player, 10 and above an NPC type; others draw nothing.
  std::int16_t type = 0;
  std::int16_t look = 0;
  std::uint8_t hair_style = 0;
  std::uint8_t underwear_colour = 0;
  std::uint8_t underwear_style = 0;
  std::uint8_t combat_stance = 0;
  std::uint8_t hide_armour = 0;
  // Female players only: pair 5 before pairs 4 and 3.
  std::uint8_t layer_order = 0;
  std::array<std::uint8_t, 16> colours{};
  std::array<Pair, 8> pairs{};
  std::uint8_t direction = 0;  // 1 north, clockwise to 8 north-west
  std::uint8_t animation_frame = 0;
  std::int32_t floating_text_slot = 0;
};

namespace qm::client {

// Whether a preview type draws anything at all.
bool preview_type_drawable(std::int16_t type);
// The layer numbers of a standing figure; every layer -1 for a type that draws
// nothing. `body` is the direction-1 sheet of the motion.
PreviewIndices build_preview_indices(const PreviewObject& object);

}  // namespace qm::client

// Draws one frame from `table` (the shared null sprite when the number has no
// sheet): at (x, y) for scale 1, otherwise scaled with the frame's pivot moved
// by the same factor so the figure grows about its anchor.
void draw_scaled_sprite(const SpriteTable& table, std::int64_t number, int frame,
                        const qm::shared::sprite::SpriteDrawParams& params, int x, int y,
                        float scale);
