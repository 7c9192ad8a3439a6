// Where the arena set-up pane puts its cards, rows, buttons and live duels
// for a window corner, and the small label and clock helpers it draws with.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/render/render_types.h"

struct SetupPaneLayout {
  qm::shared::render::IntRect window{};
  qm::shared::render::IntRect content{};
  int card_left = 0;
  int card_width = 0;
  int card_height = 0;
  std::array<int, 3> card_tops{};
  int column_left = 0;
  int column_width = 0;
  int mode_top = 0;
  int mode_height = 0;
  int rounds_top = 0;
  int rounds_height = 0;
  int wager_caption_y = 0;
  int note_height = 0;
  int spectators_y = 0;
  int search_top = 0;
  int invite_top = 0;
  int button_height = 0;
  int live_caption_y = 0;
  int first_live_row = 0;
  int live_row_height = 0;
  int live_row_step = 0;
  int visible_live_rows = 0;
};

inline constexpr const char* kArenaWagerNote = "Wager items or gold - winner takes all";
inline constexpr int kArenaNoteWidth = 142;

// The layout with the wager note measured `note_height` pixels high (clamped
// to 13..39).
SetupPaneLayout setup_pane_layout(int x, int y, int note_height);
// The same with the note measured in font 0 at the column's width.
SetupPaneLayout setup_pane_layout(int x, int y);

// A small upper-cased caption; alignment 6 puts its right end at x.
void draw_section_label(int x, int y, const char* text, std::uint8_t alignment, int width);

// "m:ss"; negative counts as 0.
std::string format_minutes_seconds(int seconds);
