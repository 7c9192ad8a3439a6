// What the character drawing keeps on the game object: the object being
// drawn and where its body landed. Each block belongs to the code named in
// its heading.
#pragma once

#include <cstdint>

#include "client/world/render/entity_render_state.h"

struct DrawnRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

struct CharacterRenderState {
  // the object being drawn (world pass)
  CEntityRenderState current_object;

  // body layer
  DrawnRect last_drawn_rect;

  // companions: the drawn object's cell in the object window (0..80 each),
  // read for its frame phase and its pet's action parameters
  std::int32_t current_cell_x = -1;
  std::int32_t current_cell_y = -1;
};
