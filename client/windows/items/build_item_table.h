// The crafting recipes: the file's or the server's list, and the copies the
// player can make now, each marked with the materials the bag holds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "client/core/game_link.h"

inline constexpr std::size_t kRecipeSlots = 300;
inline constexpr std::size_t kRecipeMaterials = 6;

class build_item {
 public:
  virtual ~build_item() = default;

  // Set on the available copies only.
  bool all_present = false;
  std::string name;
  std::int32_t required_skill = 0;
  std::int32_t max_skill = 0;
  // Read from the file and kept; nothing shows them.
  std::int32_t value1 = 0;
  std::int32_t value2 = 0;
  std::array<std::string, kRecipeMaterials> material_names;
  // 0 = no material in that position.
  std::array<std::int32_t, kRecipeMaterials> material_counts{};
  std::array<bool, kRecipeMaterials> material_present{};
  // Only the server's recipes carry ids.
  std::array<std::int32_t, kRecipeMaterials> material_ids{};
};

using RecipeList = std::array<std::unique_ptr<build_item>, kRecipeSlots>;

class BuildItemTable : public GameLink {
 public:
  static constexpr std::uint16_t kNotifyCode = 3178;
  static constexpr std::size_t kRecordSize = 74;
  static constexpr std::size_t kFirstRecord = 12;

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

// A decimal number token: leading blanks and a sign, then digits up to the
// first other character; 0 for a token that does not start as a number or
// leaves the 32-bit range.
std::int32_t recipe_number(std::string_view token);
