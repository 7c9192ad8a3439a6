// What the player's commands keep on the game object between frames: the
// motion counter, the action step's choices, the target lock and the last
// object events. Each block belongs to the code named in its heading.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

struct PlayerCommandState {
  // motion requests and replies
  // Every request takes the next value; 0 is never sent.
  std::uint32_t motion_counter = 0;
  // The counter at the last entry into a map: older echoes are stale.
  std::uint32_t motion_counter_base = 0;
  std::uint32_t last_damage_ms = 0;
  std::uint8_t character_switch_pending = 0;

  // action step
  std::int32_t spell_id = 0;
  // -1: no item is being used for the cast.
  std::int16_t cast_item_slot = -1;
  std::array<std::uint8_t, 50> cast_item_flags{};
  std::uint16_t quiver_slot = 0;
  std::uint8_t reversed_controls = 0;
  std::int16_t last_attack_target_id = 0;

  // command processor
  std::uint8_t spell_readied = 0;
  std::uint8_t player_class = 0;
  std::int16_t lock_x = -1;
  std::int16_t lock_y = -1;
  std::uint16_t lock_id = 0;
  std::uint32_t lock_ms = 0;
  std::uint16_t party_marked_id = 0;
  std::string drop_amount_text;
  // The amount prompts' name for the same text.
  std::string& input_text() { return drop_amount_text; }
  const std::string& input_text() const { return drop_amount_text; }

  // click targets
  // What the NPC talk table last opened a talk for: kind, id and tile.
  std::int32_t talk_npc_kind = 0;
  std::int32_t talk_npc_id = 0;
  std::int32_t talk_npc_tile_x = 0;
  std::int32_t talk_npc_tile_y = 0;
  // The mouse position of the click that started a talk with an NPC; the
  // quest giver's menu opens beside it.
  std::int32_t npc_click_x = 0;
  std::int32_t npc_click_y = 0;
  // The tile of the last object inspection request.
  std::int32_t inspected_tile_x = 0;
  std::int32_t inspected_tile_y = 0;

  // object events
  std::uint32_t last_npc_event_ms = 0;
  // By object id: the status byte an NPC last reported, and the damage colour
  // bytes (5 and 6) of the last full appearance record.
  std::unordered_map<std::uint16_t, std::uint8_t> npc_status;
  std::unordered_map<std::uint16_t, std::uint8_t> damage_colour_a;
  std::unordered_map<std::uint16_t, std::uint8_t> damage_colour_b;

  // keys and function hotkeys
  // The item (inventory index 0..49) or spell (100 + number) used last; -1 none.
  std::int16_t last_used_hotkey_value = -1;
  // Set by the talent notification: action 16 may cast the ascended talent.
  std::uint8_t ascended_talent = 0;
  std::uint8_t player_invisible = 0;
  std::uint8_t crusade_war = 0;
  std::uint8_t gladiator_arena_open = 0;
  // The guide map walks the player along a travel route.
  std::uint8_t travel_route_active = 0;
  // The map object under the mouse, filled by the world pass each frame.
  std::uint16_t mouse_object_kind = 0;
  std::string mouse_object_name;
  std::uint8_t mouse_object_side = 0;
};
