#include "client/windows/items/recovery_entry_tooltip.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "client/core/game.h"
#include "client/render/rgba_word.h"
#include "client/windows/items/equip_position_name.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_texts.h"
#include "client/windows/items/recovery_entry.h"
#include "client/windows/items/recovery_texts.h"
#include "client/world/tooltip/item_tooltip_builder.h"
#include "client/world/tooltip/item_tooltip_values.h"

namespace {

using qm::shared::render::rgba;
using item_text::fill;

constexpr TooltipColour kGrey = rgba(0xFFB4B4B4);
constexpr TooltipColour kGreen = rgba(0xFF32FF00);
constexpr TooltipColour kEpic = rgba(0xFFB65FEE);
constexpr TooltipColour kHighlighted = rgba(0xFF3BB9FF);
constexpr TooltipColour kWhite = rgba(0xFFFFFFFF);
constexpr int kWandKind = 7;

bool between(int v, int lo, int hi) { return v >= lo && v <= hi; }
bool defended(int p) { return between(p, 1, 5) || p == 7 || p == 12 || p == 13; }
bool socketed(int p) { return between(p, 1, 5) || between(p, 7, 9) || p == 12 || p == 13; }

std::string category_line(const CItem& d) {
  const int p = d.equip_position;
  const std::string where = equip_position_name(p);
  if (d.category == 1) return fill(recovery_text::kClothing, {where});
  if (d.category == 2) return fill(recovery_text::kArmour, {p == 2 ? recovery_text::kChest : where});
  if (p == 6 || p == 10 || p == 11) return fill(recovery_text::kAccessory, {where});
  if (between(p, 7, 9)) return fill(recovery_text::kWeapon, {where});
  return {};
}

// The weapon's range as the upgrade window shows it, without the level.
std::string damage_text(const CItem& d) {
  const auto [low, high] = d.damage_range();
  return format_range(low, high);
}

std::array<TooltipSocketEntry, 3> socket_entries(const CGame& game, const RecoveryEntry& e) {
  std::array<std::uint16_t, 3> ids{};
  for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<std::uint16_t>(e.gem_ids[i]);
  return gem_socket_entries(game, ids, e.gem_levels, recovery_text::kUnknownGem);
}

}  // namespace

ItemAttributes recovery_attributes(const RecoveryEntry& e) {
  ItemAttributes a;
  a.count = static_cast<std::uint64_t>(std::max<std::int16_t>(0, e.count));
  a.special_a = static_cast<std::uint16_t>(e.special_a);
  a.special_b = e.special_b;
  a.damage_vs_bonus = e.damage_vs_bonus;
  a.primary_type = e.primary_type;
  a.primary_value = e.primary_value;
  a.secondary_type = e.secondary_type;
  a.secondary_value = e.secondary_value;
  a.upgrade_level = e.upgrade_level;
  a.epic = e.epic;
  return a;
}

ItemTooltip build_recovery_tooltip(const CGame& game, const RecoveryEntry& e) {
  ItemTooltip tip;
  const CItem* d = game.get_item_config(e.item_id);
  if (d == nullptr) return tip;
  const int p = d->equip_position;
  const ItemNameText name = ItemTextBuilder::instance().describe_attributes(e.item_id, recovery_attributes(e));
  tip.add_line(name.text, name.epic ? kEpic : name.highlighted ? kHighlighted : kWhite);
  if (const std::string category = category_line(*d); !category.empty()) tip.add_line(category, kGrey);
  if (p == 8 || p == 9) {
    tip.add_line(std::string(d->item_kind == kWandKind ? recovery_text::kMagicDamage : recovery_text::kDamage) +
                     damage_text(*d),
                 kGrey);
  } else if (defended(p)) {
    tip.add_line(fill(recovery_text::kDefenseRatio, {std::to_string(d->effect_value[0])}), kGrey);
    if (d->effect_value[1] >= 1) {
      tip.add_line(fill(recovery_text::kAbsorption, {std::to_string(d->effect_value[1])}), kGrey);
    }
  }
  for (const ItemTextSegment& line : name.lines) {
    if (line.kind == item_line_kind::kGauge) {
      tip.add_ratio_line(line.label, line.gauge_current, line.gauge_max);
    } else if (line.kind == item_line_kind::kPlain) {
      tip.add_line(line.label + line.value, kGreen);
    }
  }
  if (d->required_level != 0) {
    tip.add_line(fill(recovery_text::kRequiredLevel, {std::to_string(d->required_level)}), kGrey);
  }
  tip.add_stat_requirements(d, e.primary_type == 6 ? 4 * e.primary_value : 0, game.player, game.accessory_bonuses);
  if (d->weight != 0) {
    char weight[48];
    std::snprintf(weight, sizeof weight, recovery_text::kWeight, static_cast<double>(d->weight) / 1000.0);
    tip.add_line(weight, kGrey);
  }
  if (between(p, 1, 13)) {
    const int shown = e.durability <= 0 ? d->max_durability : e.durability;
    tip.add_line(fill(recovery_text::kDurability, {std::to_string(shown), std::to_string(d->max_durability)}), kGrey);
  }
  tip.add_line(fill(recovery_text::kBuyback, {std::to_string(e.price)}), kGreen);
  if (socketed(p)) tip.set_extra_entries(socket_entries(game, e));
  return tip;
}
