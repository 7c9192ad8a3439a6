// The fishing sheets' description file and the cell of a frame a draw takes:
// pure reading and arithmetic, kept apart from the textures so bad content
// can be tried without a graphics context.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "client/effects/character/fishing_sheets.h"

namespace fishing {

// One member of the file as read: whether it was an object, its image name
// and its numbers (in a sheet's fields; `valid` and `texture` untouched).
struct fx_member {
  bool present = false;
  // False when a key held another type than the table gives.
  bool typed = true;
  std::string file;
  fx_sheet values;
};

struct fx_file {
  bool object = false;  // false: missing, malformed or not an object
  fx_member boya;
  fx_member onda;
  fx_member salpica;
  fx_member cana;
};

// Never throws.
fx_file parse_fx_file(std::string_view text);

// Positive sizes, columns, count, speed and divisor.
bool fx_values_valid(const fx_sheet& sheet);

// An image name that stays inside "sprites/effects/": no separator, no "..".
bool fx_file_name_safe(std::string_view name);

// What draw_fx_frame puts on the target: the texture rectangle (its lower
// rows cut at the water line), the scale and the top-left corner.
struct fx_cell {
  bool drawn = false;
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  float scale = 0.0f;
  float x = 0.0f;
  float y = 0.0f;
};
// A NaN water line keeps every row. Nothing for an invalid sheet or a frame
// outside 0..count-1.
fx_cell fx_cell_for(const fx_sheet& sheet, int frame, float x, float y, float scale, float water_line);

// The frame shown `age_ms` after the start; -1 once the last one has run.
int fx_frame_at_age(const fx_sheet& sheet, std::uint32_t age_ms);
// The bobber's frame at the clock time, looping; 0 when it does not move.
int fx_bobber_frame(const fx_sheet& sheet, std::uint32_t now_ms, bool animate);

// trunc(brightness x 255) held to a channel's range.
std::uint8_t fx_channel(float brightness);

}  // namespace fishing
