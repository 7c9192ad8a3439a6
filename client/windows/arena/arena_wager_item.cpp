#include "client/windows/arena/arena_wager_item.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/item_lookups.h"
#include "client/render/rgba_word.h"
#include "client/windows/arena/arena_records.h"
#include "client/windows/arena/arena_room_texts.h"
#include "client/windows/items/equip_position_name.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/items/item_texts.h"
#include "client/windows/items/item_tooltip.h"
#include "client/world/tooltip/item_tooltip_builder.h"
#include "client/world/tooltip/item_tooltip_values.h"

namespace {

using qm::shared::render::rgba;
using item_text::fill;
namespace text = arena_room_text;

// Tooltip colours in the renderer's byte order (0xAABBGGRR).
constexpr TooltipColour kGrey = rgba(0xFFB4B4B4);
constexpr TooltipColour kGreen = rgba(0xFF32FF00);
constexpr TooltipColour kEpic = rgba(0xFFB65FEE);
constexpr TooltipColour kHighlighted = rgba(0xFF3BB9FF);
constexpr TooltipColour kWhite = rgba(0xFFFFFFFF);
constexpr int kMagicKind = 7;
constexpr int kItemAtlas = 2;

bool between(int v, int lo, int hi) { return v >= lo && v <= hi; }
bool defended(int p) { return between(p, 1, 5) || p == 7 || p == 12 || p == 13; }
bool socketed(int p) { return between(p, 1, 5) || between(p, 7, 9) || p == 12 || p == 13; }

std::string kind_line(const CItem& d) {
  const int p = d.equip_position;
  const std::string where = equip_position_name(p);
  if (d.category == 1) return fill(text::kClothing, {where});
  if (d.category == 2) return fill(text::kArmour, {p == 2 ? text::kChest : where});
  if (p == 6 || p == 10 || p == 11) return fill(text::kAccessory, {where});
  if (between(p, 7, 9)) return fill(text::kWeapon, {where});
  return {};
}

ItemAttributes wager_attributes(const ArenaWagerItem& w) {
  ItemAttributes a;
  // A negative amount from the server would widen to a huge count.
  a.count = static_cast<std::uint64_t>(std::max<std::int16_t>(0, w.attribute_value));
  a.progress_flag = w.attribute_byte1;
  a.primary_type = w.attribute_byte2;
  a.primary_value = w.attribute_byte3;
  a.secondary_type = w.attribute_byte4;
  a.secondary_value = w.attribute_byte5;
  a.state = w.attribute_word1;
  a.expiry_high = w.attribute_word2;
  a.upgrade_level = w.attribute_byte6;
  return a;
}

}  // namespace

bool build_wager_item_tooltip(const CGame& game, const ArenaWagerItem& item, ItemTooltip& tip,
                              const CItem*& definition) {
  if (item.item_id < 0) return false;
  const CItem* d = game.get_item_config(item.item_id);
  if (d == nullptr) return false;
  definition = d;
  const int p = d->equip_position;
  const ItemNameText name = ItemTextBuilder::instance().describe_attributes(item.item_id, wager_attributes(item));
  tip.add_line(name.text, name.epic ? kEpic : name.highlighted ? kHighlighted : kWhite);
  if (const std::string kind = kind_line(*d); !kind.empty()) tip.add_line(kind, kGrey);
  if (p == 8 || p == 9) {
    const auto [low, high] = d->damage_range();
    tip.add_line(std::string(d->item_kind == kMagicKind ? text::kMagicDamage : text::kDamage) + format_range(low, high),
                 kGrey);
  } else if (defended(p)) {
    tip.add_line(fill(text::kDefenseRatio, {std::to_string(d->effect_value[0])}), kGrey);
    if (d->effect_value[1] > 0) tip.add_line(fill(text::kAbsorption, {std::to_string(d->effect_value[1])}), kGrey);
  }
  for (const ItemTextSegment& line : name.lines) {
    if (line.kind == item_line_kind::kGauge) {
      tip.add_ratio_line(line.label, line.gauge_current, line.gauge_max);
    } else if (line.kind == item_line_kind::kPlain) {
      tip.add_line(line.label + line.value, kGreen);
    }
  }
  if (d->required_level != 0) tip.add_line(fill(text::kRequiredLevel, {std::to_string(d->required_level)}), kGrey);
  tip.add_stat_requirements(d, 0, game.player, game.accessory_bonuses);
  if (d->weight != 0) {
    char weight[48];
    std::snprintf(weight, sizeof weight, text::kWeight, static_cast<double>(d->weight) / 1000.0);
    tip.add_line(weight, kGrey);
  }
  if (between(p, 1, 13)) {
    const int shown = item.durability > 0 ? item.durability : d->max_durability;
    tip.add_line(fill(text::kDurability, {std::to_string(shown), std::to_string(d->max_durability)}), kGrey);
  }
  if (socketed(p)) {
    std::array<std::uint16_t, 3> ids{};
    std::array<std::uint8_t, 3> levels{};
    for (std::size_t i = 0; i < ids.size(); ++i) {
      // A negative id from the server names no gem the tables know; it
      // stays an unknown gem rather than wrapping into another item's id.
      ids[i] = item.gem_ids[i] == 0 ? 0 : item.gem_ids[i] < 0 ? 0xFFFF : static_cast<std::uint16_t>(item.gem_ids[i]);
      levels[i] = item.gem_levels[i];
    }
    tip.set_extra_entries(gem_socket_entries(game, ids, levels, text::kUnknownGem));
  }
  return true;
}

void draw_wager_item_icon(const CGame& game, const ArenaWagerItem& item, int x, int y) {
  if (item.item_id < 0) return;
  const CItem* d = game.get_item_config(item.item_id);
  if (d == nullptr || d->display_id < 0) return;
  const ItemDraw picture = game.get_item_draw(d->display_id, kItemAtlas, 0);
  if (picture.sprite == nullptr) return;
  const bool own_colour = d->effect_type == 32 || d->effect_type == 34;
  const std::size_t index = own_colour ? d->colour : item.colour_index;
  qm::shared::sprite::SpriteDrawParams params;
  if (index != 0 && index < game.palette.size()) {
    const auto& entry = game.palette[index];
    params.tint = true;
    params.tint_r = entry[0];
    params.tint_g = entry[1];
    params.tint_b = entry[2];
  }
  picture.sprite->draw(x, y, picture.frame, &params);
}
