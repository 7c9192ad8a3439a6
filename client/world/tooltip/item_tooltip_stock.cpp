// The lower tooltip lines: durability, torch time or uses, weight, sell
// price and how many slots hold the item.
#include <algorithm>
#include <cstdio>

#include "client/core/game.h"
#include "client/effects/world_fx/fire_torch.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_summary_lines.h"
#include "client/windows/options/format_thousands.h"
#include "client/world/tooltip/item_tooltip_blocks.h"
#include "client/world/tooltip/item_tooltip_texts.h"
#include "client/world/tooltip/item_tooltip_values.h"
#include "client/world/player/player_record.h"

namespace {

using namespace tooltip_colour;

// Upper limit for the count that goes into the weight and price products.
constexpr std::uint64_t kCountCeiling = 1000000;

// An unstackable item counts as one whatever its count field says, and a stack with count 0 still
// counts as one.
std::uint64_t counted(const CItem& item, const CItem& def) {
  if (def.stackable == 0) return 1;
  return std::clamp<std::uint64_t>(item.count, 1, kCountCeiling);
}

}  // namespace

// The equip position picks the form: 15 shows remaining time, 1 to 13 show durability, and other
// positions show uses if the effect type is 26.
void add_durability_lines(TooltipBuild& b) {
  using namespace tooltip_text;
  ItemTooltip& tip = b.tip;
  const CItem& d = b.def;
  const CItem& item = b.item;
  const int kind = d.equip_position;
  if (kind == 15) {
    tip.add_pair_line(kTimeLeft, kLabel, format_mm_ss(fire_torch_item_seconds_left(&b.game, &item)), kWhite);
    return;
  }
  if (kind >= 1 && kind <= 13) {
    tip.group = 2;
    if (b.has_durability_bonus) {
      const long long pct = item_summary::bonus_percent(b.durability_bonus);
      // Integer arithmetic on the definition's maximum: a bonus of 20 percent on 150 gives 120 *
      // 150 / 100 = 180.
      const long long raised = (pct + 100) * static_cast<long long>(d.max_durability) / 100;
      // The instance may already carry a higher maximum than the raised one, so the larger of the
      // two is shown.
      const long long max = std::max<long long>(raised, item.max_durability);
      tip.add_segments_line(
          {{kDurability, kLabel},
           {fill(kOf, {std::to_string(item.durability), std::to_string(max)}), kWhite},
           {" (" + b.durability_bonus + ")", kGreen}});
    } else {
      const int max = std::max<int>(item.max_durability, d.max_durability);
      tip.add_pair_line(kDurability, kLabel,
                        fill(kOf, {std::to_string(item.durability), std::to_string(max)}), kWhite);
    }
    return;
  }
  if (d.effect_type == 26 && d.max_durability != 0) {
    tip.add_pair_line(kUsages, kLabel,
                      fill(kOf, {std::to_string(item.durability), std::to_string(d.max_durability)}),
                      kWhite);
  }
}

void add_weight_price_entries(TooltipBuild& b) {
  using namespace tooltip_text;
  ItemTooltip& tip = b.tip;
  const CItem& d = b.def;
  const CItem& item = b.item;
  const std::uint64_t count = counted(item, d);
  // A weight of zero or less gives 0 and drops the line. The test comes before the cast because a
  // negative weight would turn into a huge unsigned number.
  const std::uint64_t total_weight = b.weight > 0 ? static_cast<std::uint64_t>(b.weight) * count : 0;
  if (total_weight > 0) {
    char text[48];
    // The total is divided by 1000 for display: weight 250 with a count of 6 gives 1500 and shows
    // as "1.5".
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(total_weight) / 1000.0);
    tip.add_segments_line({{kWeight, kLabel}, {text, kWhite}, {b.weight_group, kGreen}});
  }

  // The instance's own maximum takes precedence; the definition's is used when the instance holds
  // 0.
  const int max_durability = item.max_durability != 0 ? item.max_durability : d.max_durability;
  // A location key starting with "NONE" makes compute_sell_price halve the price.
  const bool no_town = b.game.location_key.rfind("NONE", 0) == 0;
  const SellPrice s = compute_sell_price(item, static_cast<std::uint32_t>(d.price), max_durability, item.durability, no_town,
                                         static_cast<std::int64_t>(count), sell_price_ratio(),
                                         sell_price_cap());
  // Covers both refusals, the unsellable item (1) and the one with no durability left (2), with
  // the same text.
  if (s.status != 0) {
    tip.add_pair_line(kSellPrice, kLabel, translate_or_keep(kCannotBeSold), kWarning);
  } else {
    tip.add_price_line(kSellPrice, format_thousands(static_cast<std::uint64_t>(s.price)));
  }

  // Counts inventory slots holding this id, not units, and shows the number from two slots up.
  if (d.stackable != 0 && b.game.player != nullptr) {
    int slots = 0;
    for (const auto& held : b.game.player->inventory) {
      if (held != nullptr && held->id == item.id) ++slots;
    }
    if (slots > 1) tip.add_line(fill(kEntries, {std::to_string(slots)}), kMuted);
  }
}
