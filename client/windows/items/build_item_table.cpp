// The recipe file is cut into tokens at five separators; a carriage return is
// not one of them and stays inside its token. The server's list may arrive in
// several messages and counts as new only once its last record is in.
#include "client/windows/items/build_item_table.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <limits>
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
#include "common/message_reader.h"

namespace {

constexpr const char* kRecipeFile = "contents/bitemcfg.txt";
constexpr std::string_view kOpening = "BuildItem";
constexpr std::string_view kSeparators = "= ,\t\n";
constexpr std::string_view kNoCount = "xxx";
constexpr int kTokensPerRecipe = 17;
constexpr std::size_t kNameCompared = 41;
constexpr std::size_t kServerNameBytes = 40;
constexpr int kFirstNoItemId = 7000;
constexpr int kManufactureSkill = 13;

bool same_name(std::string_view a, std::string_view b) {
  return a.substr(0, std::min(a.size(), kNameCompared)) == b.substr(0, std::min(b.size(), kNameCompared));
}

bool opens_recipe(std::string_view token) { return token.starts_with(kOpening); }

// Counts 5 and 6 may be written "xxx" for none.
std::int32_t material_count(std::string_view token, bool may_be_none) {
  if (may_be_none && token == kNoCount) return 0;
  return recipe_number(token);
}

// Token `n` (0 the name) of a recipe into its field.
void put_token(build_item& r, int n, std::string_view token) {
  if (n == 0) {
    r.name = std::string(token);
  } else if (n == 1) {
    r.required_skill = recipe_number(token);
  } else if (n <= 13) {
    const auto m = static_cast<std::size_t>((n - 2) / 2);
    if ((n - 2) % 2 == 0) {
      r.material_names[m] = std::string(token);
    } else {
      r.material_counts[m] = material_count(token, m >= 4);
    }
  } else if (n == 14) {
    r.value1 = recipe_number(token);
  } else if (n == 15) {
    r.value2 = recipe_number(token);
  } else {
    r.max_skill = recipe_number(token);
  }
}

void log_line(const std::string& line) {
  if (qm::logger::is_enabled(qm::logger::error)) qm::logger::write(0, qm::logger::error, line);
}

const std::string* definition_name(const CGame* game, const CItem* item) {
  if (game == nullptr || item == nullptr) return nullptr;
  const CItem* definition = game->get_item_config(item->id);
  return definition != nullptr ? &definition->name : nullptr;
}

}  // namespace

std::int32_t recipe_number(std::string_view token) {
  std::size_t at = 0;
  while (at < token.size() && (token[at] == ' ' || token[at] == '\t' || token[at] == '\r' ||
                               token[at] == '\v' || token[at] == '\f' || token[at] == '\n')) {
    ++at;
  }
  bool negative = false;
  if (at < token.size() && (token[at] == '+' || token[at] == '-')) negative = token[at++] == '-';
  std::int64_t value = 0;
  bool digits = false;
  for (; at < token.size() && token[at] >= '0' && token[at] <= '9'; ++at) {
    digits = true;
    value = value * 10 + (token[at] - '0');
    if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) return 0;
  }
  if (!digits) return 0;
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(value);
}

BuildItemTable& BuildItemTable::instance() {
  static BuildItemTable table;
  return table;
}

bool BuildItemTable::load() {
  for (auto& r : recipes) r.reset();
  const auto in = qm::shared::data::open_data_stream(kRecipeFile, true);
  if (!*in) {
    log_line(recipe_text::kLogFileMissing);
    return false;
  }
  const std::string text{std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>()};
  return load_text(text);
}

bool BuildItemTable::load_text(std::string_view text) {
  for (auto& r : recipes) r.reset();
  std::unique_ptr<build_item> open;
  int next_token = 0;
  std::size_t stored = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find_first_of(kSeparators, at), text.size());
    const std::string_view token = text.substr(at, end - at);
    at = end + 1;
    if (token.empty()) continue;
    if (open == nullptr) {
      if (!opens_recipe(token)) continue;
      if (stored >= kRecipeSlots) {
        log_line(recipe_text::kLogTooMany);
        return true;
      }
      open = std::make_unique<build_item>();
      next_token = 0;
      continue;
    }
    put_token(*open, next_token++, token);
    if (next_token == kTokensPerRecipe) recipes[stored++] = std::move(open);
  }
  if (open != nullptr) {
    log_line(recipe_text::kLogUnfinished);
    return false;
  }
  return true;
}

void BuildItemTable::set_from_server(const std::uint8_t* bytes, std::size_t length) {
  const qm::common::MessageReader m(bytes, length);
  if (!m.has(0, kFirstRecord)) {
    char line[128];
    std::snprintf(line, sizeof line, recipe_text::kLogShortList, m.length());
    log_line(line);
    return;
  }
  if (m.i16(8) == 0) {
    for (auto& r : recipes) r.reset();
    expected = static_cast<std::uint16_t>(std::max<std::int16_t>(m.i16(6), 0));
    received = 0;
  }
  // Only records received whole are read, whatever the count says.
  const std::size_t announced = m.u16(10);
  const std::size_t whole = (m.length() - kFirstRecord) / kRecordSize;
  const std::size_t count = std::min(announced, whole);
  if (count < announced) {
    char line[160];
    std::snprintf(line, sizeof line, recipe_text::kLogCutList, static_cast<unsigned>(announced), whole);
    log_line(line);
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t r = kFirstRecord + i * kRecordSize;
    const std::uint16_t index = m.u16(r + 2);
    if (index >= kRecipeSlots) continue;
    auto recipe = std::make_unique<build_item>();
    recipe->name = m.text(r + 34, kServerNameBytes);
    recipe->required_skill = m.i16(r + 4);
    recipe->max_skill = m.i16(r + 6);
    for (std::size_t k = 0; k < kRecipeMaterials; ++k) {
      const std::int16_t item_id = m.i16(r + 10 + 2 * k);
      if (item_id <= 0) continue;
      if (item_id < kFirstNoItemId && game_ != nullptr) {
        if (const CItem* definition = game_->get_item_config(item_id)) recipe->material_names[k] = definition->name;
      }
      recipe->material_counts[k] = m.i16(r + 22 + 2 * k);
      recipe->material_ids[k] = item_id;
    }
    recipes[index] = std::move(recipe);
    ++received;
  }
  if (received < expected) return;
  if (game_ != nullptr && game_->player != nullptr) refresh_available();
  ++version;
  expected = 0;
  received = 0;
}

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
      if (needed == 0) {
        copy->material_present[k] = true;
        ++present;
        continue;
      }
      for (std::size_t s = 0; s < kInventorySlots; ++s) {
        const CItem* item = p->inventory[s].get();
        const std::string* name = definition_name(game_, item);
        if (name == nullptr || !same_name(*name, copy->material_names[k])) continue;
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
      if (taken[i] || name == nullptr || !same_name(*name, recipe->material_names[k])) continue;
      if (static_cast<std::int64_t>(placed[i]->count) < needed || remaining[i] <= 0) continue;
      taken[i] = true;
      remaining[i] -= needed;
      ++matched;
      break;
    }
  }
  return matched == static_cast<int>(kRecipeMaterials) && set == needed_materials;
}
