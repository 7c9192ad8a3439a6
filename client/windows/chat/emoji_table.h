// The emoji the chat knows: 534 rows in a fixed order, row i being frame i
// of the emoji sheet, each with its shortcode and one of ten categories.
#pragma once

#include <cstdint>
#include <string_view>

struct EmojiEntry {
  std::string_view shortcode;
  std::int8_t category = 0;
};

inline constexpr int kEmojiCount = 534;
inline constexpr int kEmojiCategories = 10;

// The table; `kEmojiCount` rows.
const EmojiEntry* emoji_table();
// Rows of category `c`; 0 outside 0..9.
int emoji_category_size(int c);
// The table row of the k-th emoji of category `c` (table order), or -1.
int emoji_of_category(int c, int k);
