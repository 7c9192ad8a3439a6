// The table owns the recipes read from the file or sent by the server, and
// the copies the bag can make now; a server list counts as new only once its
// last record is in.
#include "client/windows/items/build_item_table.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "client/assets/data_file.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/recipe_texts.h"
#include "client/windows/items/workbench_windows.h"
#include "client/world/player/player_record.h"

namespace {

constexpr const char* kRecipeFile = "contents/bitemcfg.txt";
constexpr std::size_t kNameCompared = 41;
constexpr int kFirstNoItemId = 7000;
constexpr int kManufactureSkill = 13;

// Names are equal when their first 41 characters are. Two longer names that differ only at
// character 43 match, while a short name must match in full, so "Iron" and "Iron Ore" differ.
bool same_name(std::string_view a, std::string_view b) {
  return a.substr(0, std::min(a.size(), kNameCompared)) == b.substr(0, std::min(b.size(), kNameCompared));
}

// The pointer leads into the game's own item definition, so it is not to be freed or kept. Null
// covers an empty slot as well as an unknown id.
const std::string* definition_name(const CGame* game, const CItem* item) {
  if (game == nullptr || item == nullptr) return nullptr;
  const CItem* definition = game->get_item_config(item->id);
  return definition != nullptr ? &definition->name : nullptr;
}

}  // namespace

BuildItemTable& BuildItemTable::instance() {
  static BuildItemTable table;
  return table;
}

bool BuildItemTable::load() {
  // The old recipes go before the file is opened, so a failed load leaves an empty list. Loading
  // touches neither `available` nor `version`.
  for (auto& r : recipes) r.reset();
  const auto in = qm::shared::data::open_data_stream(kRecipeFile, true);
  if (!*in) {
    if (qm::logger::is_enabled(qm::logger::error)) qm::logger::write(0, qm::logger::error, recipe_text::kLogFileMissing);
    return false;
  }
  const std::string text{std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>()};
  return load_text(text);
}

bool BuildItemTable::load_text(std::string_view text) { return read_recipe_text(text, recipes); }

// The list may come in several messages. The one numbered 0 clears the table and sets the expected
// total, and later ones add to it. A message without a complete header changes nothing.
void BuildItemTable::set_from_server(const std::uint8_t* bytes, std::size_t length) {
  const RecipeListPart part = read_recipe_list(bytes, length);
  if (!part.complete_header) return;
  if (part.first_message == 0) {
    for (auto& r : recipes) r.reset();
    // A negative total becomes 0 before the unsigned cast; cast directly, -1 would turn into 65535
    // and the list would go on waiting.
    expected = static_cast<std::uint16_t>(std::max<std::int16_t>(part.announced_total, 0));
    received = 0;
  }
  for (const RecipeRecord& record : part.records) {
    if (record.index >= kRecipeSlots) continue;
    auto recipe = std::make_unique<build_item>();
    recipe->name = record.name;
    recipe->required_skill = record.required_skill;
    recipe->max_skill = record.max_skill;
    for (std::size_t k = 0; k < kRecipeMaterials; ++k) {
      const std::int16_t item_id = record.item_ids[k];
      if (item_id <= 0) continue;
      // Ids from 7000 up, or ids without a definition, keep their id and count but get no name
      // from here, and names are what the bag is later matched by.
      if (item_id < kFirstNoItemId && game_ != nullptr) {
        if (const CItem* definition = game_->get_item_config(item_id)) recipe->material_names[k] = definition->name;
      }
      recipe->material_counts[k] = record.counts[k];
      recipe->material_ids[k] = item_id;
    }
    recipes[record.index] = std::move(recipe);
    ++received;
  }
  // With 120 records announced in messages of 40, the calls return here at 40 and 80. At 120
  // `available` is rebuilt before `version` grows, so code that watches the version finds the new
  // copies ready.
  if (received < expected) return;
  if (game_ != nullptr && game_->player != nullptr) refresh_available();
  ++version;
  expected = 0;
  received = 0;
}

// Skill alone decides which recipes are copied; missing materials only leave their flags false.
// The copies are packed from the front, so an index into `available` is not an index into
// `recipes`.
bool BuildItemTable::refresh_available() {
  for (auto& a : available) a.reset();
  const CPlayer* p = game_ != nullptr ? game_->player : nullptr;
  if (p == nullptr) return true;
  const int mastery = p->skill_levels[kManufactureSkill];
  std::size_t next = 0;
  for (const auto& recipe : recipes) {
    if (recipe == nullptr || recipe->required_skill > mastery) continue;
    auto copy = std::make_unique<build_item>(*recipe);
    copy->all_present = false;
    copy->material_present.fill(false);
    std::array<std::int64_t, kInventorySlots> working{};
    for (std::size_t s = 0; s < kInventorySlots; ++s) {
      if (p->inventory[s] != nullptr) working[s] = static_cast<std::int64_t>(p->inventory[s]->count);
    }
    int present = 0;
    for (std::size_t k = 0; k < kRecipeMaterials; ++k) {
      const std::int32_t needed = copy->material_counts[k];
      // An unused material counts as present. That lets a recipe of two materials reach
      // kRecipeMaterials like a full one.
      if (needed == 0) {
        copy->material_present[k] = true;
        ++present;
        continue;
      }
      for (std::size_t s = 0; s < kInventorySlots; ++s) {
        const CItem* item = p->inventory[s].get();
        const std::string* name = definition_name(game_, item);
        if (name == nullptr || !same_name(*name, copy->material_names[k])) continue;
        // One stack must cover the whole amount, as counts are not added up across slots: two
        // stacks of 3 do not meet a need of 5.
        if (static_cast<std::int64_t>(item->count) < needed || working[s] <= 0) continue;
        working[s] -= needed;
        copy->material_present[k] = true;
        ++present;
        break;
      }
    }
    copy->all_present = present == static_cast<int>(kRecipeMaterials);
    available[next++] = std::move(copy);
  }
  return true;
}

bool BuildItemTable::placed_items_match() const {
  DialogManager* windows = get_dialog_manager();
  const auto* window = windows != nullptr
                           ? dynamic_cast<const DialogBox_Manufacture*>(windows->get_dialog(kManufactureWindowId))
                           : nullptr;
  if (window == nullptr || window->selected < 0 || window->selected >= static_cast<int>(kRecipeSlots)) return false;
  // The window's selection is an index into `available`, so rebuilding that list can put another
  // recipe under the same number.
  const build_item* recipe = available[static_cast<std::size_t>(window->selected)].get();
  const CPlayer* p = game_ != nullptr ? game_->player : nullptr;
  if (recipe == nullptr || p == nullptr) return false;

  std::array<const CItem*, kRecipeMaterials> placed{};
  std::array<std::int64_t, kRecipeMaterials> remaining{};
  std::array<bool, kRecipeMaterials> taken{};
  int set = 0;
  for (std::size_t i = 0; i < kRecipeMaterials; ++i) {
    const int slot = window->placed_slots[i];
    if (slot < 0) continue;
    // Counted before the range check, so a slot number past the bag still counts as placed. It can
    // match nothing, and the final comparison then fails.
    ++set;
    if (slot >= kInventorySlots) continue;
    placed[i] = p->inventory[static_cast<std::size_t>(slot)].get();
    if (placed[i] != nullptr) remaining[i] = static_cast<std::int64_t>(placed[i]->count);
  }
  int matched = 0;
  int needed_materials = 0;
  for (std::size_t k = 0; k < kRecipeMaterials; ++k) {
    const std::int32_t needed = recipe->material_counts[k];
    if (needed == 0) {
      ++matched;
      continue;
    }
    ++needed_materials;
    for (std::size_t i = 0; i < kRecipeMaterials; ++i) {
      const std::string* name = definition_name(game_, placed[i]);
      // `taken` lets each placed entry serve one material only, so a recipe that names the same
      // material twice needs two entries.
      if (taken[i] || name == nullptr || !same_name(*name, recipe->material_names[k])) continue;
      if (static_cast<std::int64_t>(placed[i]->count) < needed || remaining[i] <= 0) continue;
      taken[i] = true;
      remaining[i] -= needed;
      ++matched;
      break;
    }
  }
  // The first test asks that every material is met, the second that nothing extra lies there:
  // three placed items fail a recipe of two materials even when both are met.
  return matched == static_cast<int>(kRecipeMaterials) && set == needed_materials;
}
