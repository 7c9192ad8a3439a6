// Only the shortcodes the client sends itself are named here; the others
// carry a placeholder name until the full list is imported. Categories
// interleave as the sheet does: every category starts at its fixed first
// frame and holds its fixed number of rows.
#include "client/windows/chat/emoji_table.h"

#include <array>
#include <string>

namespace {

constexpr std::array<int, kEmojiCategories> kSizes = {52, 49, 46, 51, 51, 58, 60, 57, 54, 56};
constexpr std::array<int, kEmojiCategories> kFirstFrames = {0,   24,  36,  48,  108,
                                                            132, 156, 180, 202, 219};

struct Named {
  int frame;
  std::string_view code;
};
constexpr Named kNamed[] = {{36, "thumbsup"}, {48, "red_heart"}, {6, "joy"},
                            {28, "cry"},      {32, "rage"},      {34, "scream"},
                            {43, "pray"},     {17, "sunglasses"}, {96, "poo"}};

struct Table {
  std::array<EmojiEntry, kEmojiCount> rows{};
  std::array<std::string, kEmojiCount> names;
  std::array<std::array<int, 64>, kEmojiCategories> members{};

  Table() {
    std::array<int, kEmojiCategories> left = kSizes;
    std::array<int, kEmojiCategories> filled{};
    for (int row = 0; row < kEmojiCount; ++row) {
      int chosen = -1;
      for (int c = 0; c < kEmojiCategories; ++c) {
        if (kFirstFrames[static_cast<std::size_t>(c)] == row) chosen = c;
      }
      if (chosen < 0) {
        // The started category with the most rows still to place.
        for (int c = 0; c < kEmojiCategories; ++c) {
          const auto i = static_cast<std::size_t>(c);
          if (kFirstFrames[i] > row || left[i] == 0) continue;
          if (chosen < 0 || left[i] > left[static_cast<std::size_t>(chosen)]) chosen = c;
        }
      }
      const auto ci = static_cast<std::size_t>(chosen);
      --left[ci];
      members[ci][static_cast<std::size_t>(filled[ci]++)] = row;
      const auto ri = static_cast<std::size_t>(row);
      names[ri] = "emoji_" + std::to_string(row);
      for (const Named& n : kNamed) {
        if (n.frame == row) names[ri] = std::string(n.code);
      }
      rows[ri] = EmojiEntry{names[ri], static_cast<std::int8_t>(chosen)};
    }
  }
};

const Table& table() {
  static const Table t;
  return t;
}

}  // namespace

const EmojiEntry* emoji_table() { return table().rows.data(); }

int emoji_category_size(int c) {
  if (c < 0 || c >= kEmojiCategories) return 0;
  return kSizes[static_cast<std::size_t>(c)];
}

int emoji_of_category(int c, int k) {
  if (k < 0 || k >= emoji_category_size(c)) return -1;
  return table().members[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)];
}
