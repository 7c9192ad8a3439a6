// Feeds arbitrary bytes to both recipe readers: as the text of the recipe
// file and as one message of the server's recipe list, copied to a buffer
// exactly as long as the input so any read past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "client/windows/items/recipe_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto copy = std::make_unique<std::uint8_t[]>(size == 0 ? 1 : size);
  if (size > 0) std::memcpy(copy.get(), data, size);

  RecipeList recipes;
  read_recipe_text(std::string_view(reinterpret_cast<const char*>(copy.get()), size), recipes);
  bool gap = false;
  for (const auto& r : recipes) {
    if (r == nullptr) {
      gap = true;
      continue;
    }
    if (gap) __builtin_trap();  // recipes fill consecutive slots
    if (r->name.find_first_of("= ,\t\n") != std::string::npos) __builtin_trap();
  }

  const RecipeListPart part = read_recipe_list(copy.get(), size);
  if (!part.complete_header && !part.records.empty()) __builtin_trap();
  if (part.records.size() > part.announced_records) __builtin_trap();
  if (kRecipeListHeader + part.records.size() * kRecipeRecordSize > size && !part.records.empty()) __builtin_trap();
  for (const RecipeRecord& record : part.records) {
    if (record.name.size() > 40 || record.name.find('\0') != std::string::npos) __builtin_trap();
  }
  return 0;
}
