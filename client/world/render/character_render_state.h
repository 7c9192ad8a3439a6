// What the character drawing keeps on the game object: the object being
// drawn and where its body landed. Each block belongs to the code named in
// its heading.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_set>

#include "client/world/render/entity_render_state.h"
#include "client/world/render/object_labels.h"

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

  // world pass: the drawn object's text slot and two values of its cell,
  // the label offset the action drawing leaves, and the local player's
  // rectangle as last drawn (kept across frames for trees and roofs)
  std::int32_t current_text_slot = 0;
  std::array<float, 2> current_cell_values{};
  std::int32_t label_offset_x = 0;
  std::int32_t label_offset_y = 0;
  DrawnRect player_rect;

  // labels: the NPC plates drawn this frame (emptied by the world pass) and
  // the object under the cursor (0 none)
  NpcPlateFrameList npc_plates_drawn;
  std::uint16_t label_focus_id = 0;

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
