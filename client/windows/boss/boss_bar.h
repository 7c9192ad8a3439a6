// The boss health bar at the top centre: the world pass offers every boss it
// draws, the nearest wins (the one already shown keeps the bar while it stays
// on screen), and CGame::draw_boss_bar updates and draws it once a frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// The boss types; a type's index is the frame of its face in the faces image.
inline constexpr std::size_t kBossBarTypes = 10;
inline constexpr std::array<std::uint16_t, kBossBarTypes> boss_bar_types{
    81, 66, 73, 101, 109, 100, 97, 105, 121, 128};

inline constexpr char kBossBarFacesImage[] = "sprites/interface/bossbar_faces.png";

struct BossBarEntry {
  std::uint16_t object_id = 0;   // 0: none
  std::int32_t index = -1;       // into boss_bar_types, -1: none
  std::uint16_t npc_id = 0xFFFF; // selects the name in the NPC table
  // -1 for the boss already shown, else the tile distance to the player.
  std::int32_t priority = 0;
};

struct BossBarShown {
  BossBarEntry entry;
  float hp = 0.0f;        // 0..1
  float trailing = 0.0f;  // the bright damage segment's end
  float flash = 0.0f;     // 0..1, set on every hit
  std::int64_t hold_until_ms = 0;
  std::int64_t appear_ms = 0;
  bool roar_played = false;
  std::string name;
  int name_font = 0;
};

struct BossBarState {
  BossBarEntry candidate;
  BossBarShown shown;
  std::int64_t last_update_ms = 0;  // 0 before the first update
  std::int64_t last_candidate_ms = 0;
};

// The one record; tests read it.
const BossBarState& boss_bar_state();
// Back to no boss at all (every static reset does this too).
void reset_boss_bar();

bool is_boss_type(int type);
// Index in boss_bar_types, -1 when not a boss type.
int boss_bar_type_index(int type);

// The world pass calls this at its start.
void reset_boss_bar_candidate();
// Per drawn boss: its Chebyshev tile distance to the player and its screen
// anchor.
void offer_boss_bar_candidate(std::uint16_t object_id, std::uint16_t type, std::uint16_t npc_id,
                              std::int32_t distance, std::int32_t screen_x,
                              std::int32_t screen_y);
// This frame's candidate and its boss type; false when there is none. The
// invasion HUD asks it (installed by the game at start-up).
bool boss_bar_candidate(int& object_id, int& type);
