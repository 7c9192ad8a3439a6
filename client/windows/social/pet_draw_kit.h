// The text and button pieces the pet window's files share, and its palette.
#pragma once

#include <string>

#include "client/render/render_types.h"
#include "client/windows/social/pet_tables.h"

namespace pet_draw {

using qm::shared::render::RgbaColor;

inline constexpr RgbaColor kName = pet_colour(0xf0ece2);
inline constexpr RgbaColor kDim = pet_colour(0x8c8678);
inline constexpr RgbaColor kLabel = pet_colour(0xacb2ba);
inline constexpr RgbaColor kValue = pet_colour(0xdcdee2);
inline constexpr RgbaColor kGold = pet_colour(0xd4a64a);
inline constexpr RgbaColor kGreen = pet_colour(0x3ad558);
inline constexpr RgbaColor kFrame = pet_colour(0x54462e, 230);
inline constexpr RgbaColor kLine = pet_colour(0x544634, 217);
inline constexpr RgbaColor kBonusNow = pet_colour(0x4accd9);
inline constexpr RgbaColor kBonusNext = pet_colour(0x7dff8e);

inline constexpr int kButtonFont = -3;

// The small font's size: the interface size - 4, 8..26.
int small_size();
// Buttons' label size: the interface size - 2, 9..28.
int button_size();
// The combat-mode labels' size: the interface size - 3, at least 9.
int mode_size();

// Font 0; a size of 0 draws at the default size.
void text(int x, int y, const std::string& s, RgbaColor colour, int size = 0, int font = 0);
// Centred on (left .. left + width), or right-aligned in it; 16 px high.
void text_centred(int left, int y, int width, const std::string& s, RgbaColor colour, int size = 0);
void text_right(int left, int y, int width, const std::string& s, RgbaColor colour, int size = 0);
int text_width(const std::string& s, int size, int font = 0);

// A button label, upper-cased and centred in the rectangle, starting at
// `size` and shrunk while wider than `max_width` and above 7.
void button_label(const qm::shared::render::IntRect& rect, const char* label, RgbaColor colour, int size,
                  int max_width);

bool inside(int px, int py, int left, int top, int width, int height);

}  // namespace pet_draw

// Green from 61, yellow from 31, red at 30 and below.
qm::shared::render::RgbaColor pet_hunger_colour(int hunger);
