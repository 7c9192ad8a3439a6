// The level-up sheet's description file and the frame it shows at an age:
// pure reading and arithmetic, kept apart from the texture so bad content can
// be tried without a graphics context.
#pragma once

#include <cstdint>
#include <string_view>

// One frame's size, the grid's columns, the animation's length and the point
// of a frame placed on the character.
struct LevelUpSheetValues {
  int w = 0;
  int h = 0;
  int cols = 1;
  int count = 0;
  int ms = 40;
  int pivot_x = 0;
  int pivot_y = 0;
};

enum class LevelUpJson {
  kNotObject,  // a syntax error or any other value than an object
  kWrongType,  // an object with a key that is not an integer in int range
  kRead,       // every key present was an integer; absent ones keep their defaults
};

// Reads the keys w, h, cols, count, ms, pivot_x and pivot_y into `out`
// (which starts from its defaults). Never throws.
LevelUpJson read_levelup_json(std::string_view text, LevelUpSheetValues& out);

// Positive sizes, columns, count and frame time, and a grid whose far corner
// still fits an int, so no cell position can overflow.
bool levelup_values_valid(const LevelUpSheetValues& values);

// The cell drawn at `elapsed_ms`; `ended` once the last frame's time is over.
struct LevelUpCell {
  bool ended = false;
  int left = 0;
  int top = 0;
};
// For valid values only.
LevelUpCell levelup_cell_at(const LevelUpSheetValues& values, std::uint32_t elapsed_ms);
