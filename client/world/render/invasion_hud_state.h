// What the invasion HUD keeps between frames: the groups it tracks across
// server updates (for the kill pop and finished groups), the wave's start,
// the boss's health, the collapsed choice and this frame's hit areas.
#pragma once

#include <cstdint>
#include <vector>

struct InvasionView;

struct InvasionGroup {
  std::int16_t npc_type = 0;
  std::int32_t left = 0;
  std::int32_t total = 0;
  std::uint8_t boss = 0;
  // HUD-clock ms of the last drop in `left`; 0 none.
  std::uint64_t kill_time = 0;
};

struct InvasionRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  // Right and bottom edges are outside.
  bool contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

struct InvasionFaceHit {
  InvasionRect rect;
  int npc_type = 0;
  std::int32_t left = 0;
  std::int32_t total = 0;
  std::uint8_t boss = 0;
  std::uint8_t last_wave_boss = 0;
};

struct InvasionHudState {
  std::uint64_t stamp = 0;
  std::int32_t wave = -1;
  std::uint64_t wave_change_time = 0;
  // The largest monster count seen this wave.
  std::int32_t max_left = 0;
  std::vector<InvasionGroup> groups;
  float boss_fraction = 1.0f;
  bool boss_shown = false;
  // Survives resets: the player's choice for the whole run.
  bool collapsed = false;
  InvasionRect panel_rect;
  InvasionRect header_rect;
  std::vector<InvasionFaceHit> face_hits;
};

// The one state of the HUD.
InvasionHudState& invasion_hud_state();

// Milliseconds since the HUD's first frame, on the common steady clock.
std::uint64_t invasion_hud_clock_ms();

// Takes a new server state into the tracked groups (see invasion_tracking.cpp).
void update_invasion_tracking(const InvasionView& view, std::uint64_t now);

// The most groups the HUD tracks in one wave; the server sends far fewer, so
// only a broken feed reaches it.
inline constexpr std::size_t kInvasionGroupsTracked = 12;
