// The crafting recipes: the file's or the server's list, and the copies the
// player can make now, each marked with the materials the bag holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "client/core/game_link.h"
#include "client/windows/items/recipe_reader.h"

class BuildItemTable : public GameLink {
 public:
  static constexpr std::uint16_t kNotifyCode = 3178;
  static constexpr std::size_t kRecordSize = kRecipeRecordSize;
  static constexpr std::size_t kFirstRecord = kRecipeListHeader;

  static BuildItemTable& instance();

  // Reads "contents/bitemcfg.txt"; false when it cannot be opened or its last
  // recipe is unfinished.
  bool load();
  // The same over text already read.
  bool load_text(std::string_view text);
  // One message of the server's list (the whole notification message).
  void set_from_server(const std::uint8_t* bytes, std::size_t length);
  // Rebuilds `available` from `recipes` and the bag; always true.
  bool refresh_available();
  // The crafting window's placed items against its selected recipe.
  bool placed_items_match() const;

  RecipeList recipes;
  RecipeList available;
  // Grows by one with each completed server list.
  std::int32_t version = 0;
  std::uint16_t expected = 0;
  std::uint16_t received = 0;

 private:
  BuildItemTable() = default;
};
