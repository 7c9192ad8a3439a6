/*
 * Turns one item's definition and its current state into tooltip lines, added from top to bottom.
 * The definition found by item id supplies the fixed facts, the body struct what varies, and the
 * text builder the name and attribute lines. The equip position then decides which sections
 * appear. The id checks come before the first line is added, so an unknown item leaves the tooltip
 * untouched. Gem sockets go in last, as separate entries rather than lines.
 */
#include "client/windows/items/item_tooltip_body.h"

#include <cstdio>
#include <string>

#include "client/core/game.h"
#include "client/render/rgba_word.h"
#include "client/windows/items/equip_position_name.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_texts.h"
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
// Position 7 counts here although category_line can word it as a weapon, so such an item shows
// defence and not damage.
bool defended(int p) { return between(p, 1, 5) || p == 7 || p == 12 || p == 13; }
bool socketed(int p) { return between(p, 1, 5) || between(p, 7, 9) || p == 12 || p == 13; }

// The category is tested before the position, so category 2 at position 8 reads as armour, not as
// a weapon. An empty result means no case fits, and the caller then adds no line.
std::string category_line(const CItem& d) {
  const int p = d.equip_position;
  const std::string where = equip_position_name(p);
  if (d.category == 1) return fill(recovery_text::kClothing, {where});
  if (d.category == 2) return fill(recovery_text::kArmour, {p == 2 ? recovery_text::kChest : where});
  if (p == 6 || p == 10 || p == 11) return fill(recovery_text::kAccessory, {where});
  if (between(p, 7, 9)) return fill(recovery_text::kWeapon, {where});
  return {};
}

}  // namespace

const CItem* add_item_tooltip_body(const CGame& game, const ItemTooltipBody& body, ItemTooltip& tip,
                                   const char* unknown_gem) {
  if (body.item_id < 0) return nullptr;
  const CItem* d = game.get_item_config(body.item_id);
  if (d == nullptr) return nullptr;
  const int p = d->equip_position;
  const ItemNameText name = ItemTextBuilder::instance().describe_attributes(body.item_id, body.attributes);
  // Epic wins when a name is both epic and highlighted.
  tip.add_line(name.text, name.epic ? kEpic : name.highlighted ? kHighlighted : kWhite);
  if (const std::string category = category_line(*d); !category.empty()) tip.add_line(category, kGrey);
  if (p == 8 || p == 9) {
    const auto [low, high] = d->damage_range();
    tip.add_line(std::string(d->item_kind == kWandKind ? recovery_text::kMagicDamage : recovery_text::kDamage) +
                     format_range(low, high),
                 kGrey);
  } else if (defended(p)) {
    tip.add_line(fill(recovery_text::kDefenseRatio, {std::to_string(d->effect_value[0])}), kGrey);
    if (d->effect_value[1] >= 1) {
      tip.add_line(fill(recovery_text::kAbsorption, {std::to_string(d->effect_value[1])}), kGrey);
    }
  }
  // Lines of a kind other than gauge or plain are passed over.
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
  tip.add_stat_requirements(d, body.requirement_reduction, game.player, game.accessory_bonuses);
  if (d->weight != 0) {
    char weight[48];
    // A stored weight of 1500 is formatted as 1.5. A result longer than the buffer is cut short,
    // not written past its end.
    std::snprintf(weight, sizeof weight, recovery_text::kWeight, static_cast<double>(d->weight) / 1000.0);
    tip.add_line(weight, kGrey);
  }
  if (between(p, 1, 13)) {
    // With a maximum of 40, a durability of 25 shows 25 and 40, while 0 shows 40 and 40.
    const int shown = body.durability <= 0 ? d->max_durability : body.durability;
    tip.add_line(fill(recovery_text::kDurability, {std::to_string(shown), std::to_string(d->max_durability)}), kGrey);
  }
  if (socketed(p)) {
    std::array<std::uint16_t, 3> ids{};
    for (std::size_t i = 0; i < ids.size(); ++i) {
      // A negative id from the server names no gem the tables know; it stays
      // an unknown gem rather than wrapping into another item's id.
      const std::int16_t id = body.gem_ids[i];
      // Zero stays 0 and 300 stays 300, while -5 becomes 0xFFFF where a plain cast would give
      // 65531.
      ids[i] = id == 0 ? 0 : id < 0 ? 0xFFFF : static_cast<std::uint16_t>(id);
    }
    tip.set_extra_entries(gem_socket_entries(game, ids, body.gem_levels, unknown_gem));
  }
  return d;
}
