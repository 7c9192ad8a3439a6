// The bag's per-character settings file: window rectangle, the three menu
// switches and the preferred item position, one line of ten numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct BagLayout {
  std::int16_t x = 540;
  std::int16_t y = 210;
  std::int16_t w = 225;
  std::int16_t h = 200;
  bool lock_window = false;
  bool title_at_bottom = false;
  bool resize_enabled = false;
  bool custom_position_set = false;
  std::int16_t custom_x = 40;
  std::int16_t custom_y = 30;
};

// Takes what the text holds over `layout`: the rectangle and switches when
// the first seven numbers read, the item position when the next three do
// too. Numbers are clamped to 16 bits and the size to the bag's limits; anything else changes nothing.
// Answers how many of the ten were taken (0, 7 or 10).
int parse_bag_layout(std::string_view text, BagLayout& layout);
std::string format_bag_layout(const BagLayout& layout);

// "save/layouts/<name>_inventory.cfg" with the name reduced to letters,
// digits and '_', or "save/layouts/default_inventory.cfg" when nothing is left.
std::string bag_layout_path(std::string_view character_name);

// Reads the character's file (the old shared file when it has none) over
// `layout`. Without a save/layouts folder nothing is read: the defaults stay.
void load_bag_layout(std::string_view character_name, BagLayout& layout);
// False when the folder or the file could not be written.
bool save_bag_layout(std::string_view character_name, const BagLayout& layout);
