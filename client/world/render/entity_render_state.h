// How one world object looks this frame: the map model keeps one per object
// and the drawing copies it into CGame::current_object before drawing it.
#pragma once

#include <array>
#include <cstdint>

// Slot order of the colour bytes and of EquipmentIndices::colours.
enum ColourSlot : int {
  kColourRightHand = 0,
  kColourLeftHand = 1,
  kColourBody = 2,
  kColourBack = 3,
  kColourArms = 4,
  kColourLeggings = 5,
  kColourBoots = 6,
  kColourHead = 7,
};

// Order of CEntityRenderState::equipment.
enum EquipmentPairSlot : int {
  kPairHead = 0,
  kPairBody = 1,
  kPairArms = 2,
  kPairLeggings = 3,
  kPairBoots = 4,
  kPairRightHand = 5,
  kPairLeftHand = 6,
  kPairBack = 7,
};

struct EquipmentPair {
  std::int16_t item_id = 0;      // 0 or less: nothing equipped
  std::int16_t appearance = -1;  // negative: no picture
};

struct CEntityRenderState {
  std::uint16_t object_id = 0;
  // 1..6 players (4..6 female looks), 10 and up monsters, NPCs, structures.
  std::int16_t owner_type = 0;
  // 0..199; bit 15 set shows the name as "Unknown".
  std::int16_t npc_table_id = 0;
  std::uint8_t underwear_style = 0;
  std::uint8_t hair_colour = 0;
  std::uint8_t hair_style = 0;
  std::uint8_t combat_mode = 0;
  std::uint8_t right_glow_kind = 0;
  std::uint8_t left_glow_kind = 0;
  std::uint8_t hide_body_item = 0;
  std::uint8_t boots_under_leggings = 0;
  // Primary colours by ColourSlot, then the secondary ones in the same order.
  std::array<std::uint8_t, 16> colours{};
  // Owner type 64: kind_a is the crop kind; types 36..39: either set = a kit.
  std::uint8_t kind_a = 0;
  std::uint8_t kind_b = 0;
  std::array<EquipmentPair, 8> equipment{};
  std::uint64_t custom_cape_key = 0;

  // status
  std::uint8_t invisible = 0;
  std::uint8_t berserk = 0;
  std::uint8_t frozen = 0;
  // Overlay and status-icon switches of the monster overlays.
  std::uint8_t ground_circle = 0;
  std::uint8_t marker = 0;
  std::uint8_t sparkle = 0;
  // Bits of status_icon_bits (object_overlays.h).
  std::uint8_t status_icons_a = 0;
  std::uint16_t status_icons_b = 0;
  std::uint8_t quest_marker = 0;
  std::uint8_t petrified = 0;
  // The orbiting status mark above the name.
  std::uint8_t orbit_mark = 0;
  std::uint8_t ghost_form = 0;
  // 1, or 254 / 255 for hostile objects.
  std::uint8_t side = 0;
  // Bit 7 on, low 7 bits colour 1..12.
  std::uint8_t hero_aura = 0;
  // 1..9, 0 = none.
  std::uint8_t right_aura_colour = 0;
  // Companion flags: angels 1..4, then pendants 1..3; the first set is shown.
  std::array<std::uint8_t, 7> companions{};

  std::uint8_t motion = 0;
  std::int8_t direction = 1;  // 1..8
  std::int8_t frame = 0;
  // At most 11 characters, zero-terminated; a pet's first five match its
  // owner's pet table key.
  std::array<char, 12> name{};


  // monster overlays: the ground ring (kind 1 or 2, 0 none) and its frame
  // counter, and the object's floating-text slot (0 none)
  std::int32_t ring_kind = 0;
  std::int32_t ring_counter = 0;
  std::int32_t text_slot = 0;

  // appearance overrides: the status block's reveal flag (an invisible
  // object shown to everyone as a red ghost)
  std::uint8_t revealed = 0;

  // labels: the status block's fields the name labels read: a player's
  // level, guild (name up to 20 bytes, rank -1 none, role bits, mark kind),
  // town (0 none, 1 Vuzariv, 2 Zazuvi), title (kind -1 none) and its rank
  // byte, bounty; a monster's trait byte (1..8)
  std::int16_t level = 0;
  std::array<char, 20> guild_name{};
  std::int8_t guild_rank = -1;
  std::uint8_t guild_role = 0;
  std::uint8_t guild_mark_kind = 0;
  std::uint8_t town = 0;
  std::int8_t title_kind = -1;
  std::uint8_t title_rank = 0;
  std::int32_t bounty = 0;
  std::uint8_t trait = 0;

  // bodies, trails and overhead markers: the status block's corpse tint
  // (a fading corpse turns red-brown), run afterimages, the two wanted flags
  // and the guild-war flag
  std::uint8_t corpse_tint = 0;
  std::uint8_t afterimage = 0;
  std::uint8_t wanted_a = 0;
  std::uint8_t wanted_b = 0;
  std::uint8_t at_war = 0;
};
