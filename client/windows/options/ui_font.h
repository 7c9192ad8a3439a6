// The interface font settings: which system font, size and hinting the default
// TrueType renderer uses.
#pragma once

struct UiFontChoice {
  const char* name;
  int size;
  bool hinting;
};

// Index 0..4 picks the face (others count as 0); the size is clamped to
// 10..30; hinting stays off while a Korean or Chinese font is in use.
UiFontChoice ui_font_choice(int font_index, int font_size, bool alternate, bool cjk_font);

// Applies the choice to the default TrueType renderer (nothing without one).
void apply_ui_font(int font_index, int font_size, bool alternate, bool cjk_font);

