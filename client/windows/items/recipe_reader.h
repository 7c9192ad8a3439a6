// The two sources of crafting recipes read without the game: the recipe
// file's text and one message of the server's recipe list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// A decimal number token: leading blanks and a sign, then digits up to the
// first other character; 0 for a token that does not start as a number or
// leaves the 32-bit range.
std::int32_t recipe_number(std::string_view token);

// Empties `recipes` and fills it from the file's text, at most 300; false
// when the last recipe is unfinished (it is dropped).
bool read_recipe_text(std::string_view text, RecipeList& recipes);

inline constexpr std::size_t kRecipeRecordSize = 74;
inline constexpr std::size_t kRecipeListHeader = 12;

struct RecipeRecord {
  std::uint16_t index = 0;
  std::int16_t required_skill = 0;
  std::int16_t max_skill = 0;
  std::array<std::int16_t, kRecipeMaterials> item_ids{};
  std::array<std::int16_t, kRecipeMaterials> counts{};
  std::string name;
};

struct RecipeListPart {
  // False when the message is too short for its header; nothing else is set.
  bool complete_header = false;
  std::int16_t announced_total = 0;
  // 0 on the first message of a list.
  std::int16_t first_message = 0;
  std::uint16_t announced_records = 0;
  // Only the records received whole, at most the announced number.
  std::vector<RecipeRecord> records;
};

// One message of the server's list (the whole notification message).
RecipeListPart read_recipe_list(const std::uint8_t* bytes, std::size_t length);
