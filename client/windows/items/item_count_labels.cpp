// The stack counts drawn over item icons and the inventory's count of an
// item id: the parts of the item texts that read the game and the player.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "client/core/game.h"
#include "client/render/text/styled_text.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/player/player_record.h"

namespace {

constexpr std::int16_t kGold = 90;
constexpr int kDefaultFont = 0;
constexpr std::int32_t kShadowEffect = 3;
constexpr qm::shared::render::RgbaColor kWhite{255, 255, 255, 255};
constexpr qm::shared::render::RgbaColor kGreen{0, 255, 0, 255};
// Items of one id this close to each other in the bag look like one stack.
constexpr int kStackReach = 10;

// The reach is inclusive and per axis, a box rather than a circle. It does not chain: with x at 0,
// 10 and 20 and equal y, the middle item matches both others, but the outer two do not match each
// other.
bool same_stack(const CItem& a, const CItem& b) {
  return a.id == b.id && std::abs(a.x - b.x) <= kStackReach &&
         std::abs(a.y - b.y) <= kStackReach;
}

// Compares before adding, since an unsigned sum would wrap to a small number; max - b itself
// cannot wrap.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max()
                                                           : a + b;
}

}  // namespace

void draw_count_label(const CGame* game, int x, int y, std::uint64_t count, bool show, bool white) {
  if (game == nullptr || !show || count <= 1) return;
  qm::shared::text::TextStyle style;
  style.color = white ? kWhite : kGreen;
  style.opacity = 1.0f;
  style.effect = kShadowEffect;
  const std::string label = format_short_number(game, count);
  qm::shared::text::draw_text(kDefaultFont, x, y, label.c_str(), &style);
}

void draw_item_count(const CGame* game, int x, int y, const CItem* item) {
  if (game == nullptr || item == nullptr || item->id <= 0) return;
  const CItem* def = game->get_item_config(item->id);
  if (def == nullptr) return;
  draw_count_label(game, x, y, item->count, def->stackable != 0, item->id == kGold);
}

// One label per pile: an item stays silent when an earlier slot holds a match, so the lowest slot
// draws the sum for the rest.
void draw_stack_count(const CGame* game, int x, int y, const CItem* item, int slot_index) {
  if (game == nullptr || item == nullptr || game->player == nullptr || item->id <= 0) return;
  const CItem* def = game->get_item_config(item->id);
  if (def == nullptr) return;
  const auto& slots = game->player->inventory;
  // A negative index checks no earlier slots. One past the end checks the whole bag, where a
  // carried item matches itself and draws nothing.
  const int earlier = std::clamp(slot_index, 0, static_cast<int>(slots.size()));
  for (int i = 0; i < earlier; ++i) {
    const CItem* other = slots[static_cast<std::size_t>(i)].get();
    if (other != nullptr && same_stack(*other, *item)) return;
  }
  int items = 0;
  std::uint64_t total = 0;
  for (const auto& slot : slots) {
    if (slot == nullptr || !same_stack(*slot, *item)) continue;
    ++items;
    total = saturating_add(total, slot->count);
  }
  // Two unstackable items of count 1 lying together show 2, while a lone unstackable item shows
  // nothing whatever its count.
  if (total > 1 && (items != 1 || def->stackable != 0)) {
    draw_count_label(game, x, y, total, true, item->id == kGold);
  }
}

// Unlike the pile label this ignores position, and a total too large for 64 bits stays at the
// maximum.
std::uint64_t count_item_in_inventory(const CGame* game, std::int16_t id) {
  if (game == nullptr || game->player == nullptr || id <= 0) return 0;
  std::uint64_t total = 0;
  for (const auto& slot : game->player->inventory) {
    if (slot != nullptr && slot->id == id) total = saturating_add(total, slot->count);
  }
  return total;
}
