// What the arena banner and the news panel keep between frames.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The appearance block of a figure as the server sends it, with the 32-bit
// value that follows it.
inline constexpr std::size_t kArenaLookSize = 68;
inline constexpr std::size_t kArenaFightersMin = 2;
inline constexpr std::size_t kArenaFightersMax = 4;

struct ArenaFighter {
  std::string name;
  // 1..6 player types; anything else has a name but no figure.
  std::uint8_t kind = 0;
  // 1 first town, 2 second town, other neutral.
  std::uint8_t side = 0;
  // 0 left team, any other value right team.
  std::uint8_t team = 0;
  std::array<std::uint8_t, kArenaLookSize> look{};
};

struct ArenaHudState {
  // Written by the arena roster notice; kept until the next one.
  std::vector<ArenaFighter> arena_fighters;
  // 0 match title, 1 round banner, 2 victory.
  std::uint8_t arena_banner_state = 0;
  std::uint8_t arena_round = 0;
  // 0 left team, 1 right team.
  std::uint8_t arena_winner = 0;
  std::uint8_t arena_left_score = 0;
  std::uint8_t arena_right_score = 0;
  std::uint32_t arena_received_ms = 0;
  std::uint8_t arena_hidden = 0;
  // Milliseconds on screen without the mouse over it.
  float arena_shown_ms = 0.0f;
  // 0: no frame drawn yet.
  std::uint64_t arena_last_frame_ms = 0;

  // Where the banner was drawn this frame; width and bottom 0 when it was not.
  float arena_panel_x = 0.0f;
  float arena_panel_y = 0.0f;
  float arena_panel_width = 0.0f;
  float arena_panel_height = 0.0f;
  std::int32_t arena_close_x = 0;
  std::int32_t arena_close_y = 0;
  std::int32_t arena_panel_bottom = 0;

  // The news panel's hit rectangle top (its x, width and close box sit with
  // the other news fields of the screen).
  std::int32_t news_panel_y = 0;
};
