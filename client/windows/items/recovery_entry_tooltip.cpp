/*
 * Turns one recovery list entry into a tooltip: the entry's stored attributes are copied into an
 * item body, the shared body builder writes its lines from that, and a green buyback line closes
 * the text. Both functions read the entry without changing it.
 */
#include "client/windows/items/recovery_entry_tooltip.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "client/core/game.h"
#include "client/render/rgba_word.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_texts.h"
#include "client/windows/items/item_tooltip_body.h"
#include "client/windows/items/recovery_entry.h"
#include "client/windows/items/recovery_texts.h"
#include "client/world/tooltip/item_tooltip_builder.h"
#include "client/world/tooltip/item_tooltip_values.h"

namespace {

constexpr TooltipColour kGreen = qm::shared::render::rgba(0xFF32FF00);

}  // namespace

ItemAttributes recovery_attributes(const RecoveryEntry& e) {
  ItemAttributes a;
  // A negative count becomes 0 before the unsigned cast; -1 would otherwise turn into a huge
  // 64-bit number.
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
  ItemTooltipBody body;
  body.item_id = e.item_id;
  body.attributes = recovery_attributes(e);
  body.durability = e.durability;
  // Attribute type 6 lowers the requirements by 4 per point, so a value of 5 passes 20; other
  // types pass 0.
  body.requirement_reduction = e.primary_type == 6 ? 4 * e.primary_value : 0;
  body.gem_ids = e.gem_ids;
  body.gem_levels = e.gem_levels;
  // A null result ends the work here, so a price line never stands alone without an item above it.
  if (add_item_tooltip_body(game, body, tip, recovery_text::kUnknownGem) == nullptr) return tip;
  tip.add_line(item_text::fill(recovery_text::kBuyback, {std::to_string(e.price)}), kGreen);
  return tip;
}
