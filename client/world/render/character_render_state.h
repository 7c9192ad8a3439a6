// What the character drawing keeps on the game object: the object being
// drawn and where its body landed. Each block belongs to the code named in
// its heading.
#pragma once

#include <cstdint>
#include <unordered_set>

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

  // monster body and object overlays
  // Advanced by the object drawing; status icons animate with it.
  std::uint32_t object_frame_counter = 0;
  // Objects that have something to hand in: their quest marker shows "!".
  std::unordered_set<std::uint16_t> quest_marker_ids;
  // The last blink: start tile (x -1 = none), landing tile (x -1 = not yet
  // taken) and the time of the start, then of the landing.
  std::int16_t blink_start_x = -1;
  std::int16_t blink_start_y = -1;
  std::int16_t blink_landing_x = -1;
  std::int16_t blink_landing_y = -1;
  std::uint32_t blink_ms = 0;
};
