/*
 * Builds the tooltip and draws the icon of a wagered item from its wager record, with no inventory
 * item behind it. The tooltip path repacks the record into an ItemTooltipBody and gives it to the
 * shared body builder. The icon path goes from item id to definition, display id and sprite frame,
 * then chooses a tint. Both give up quietly when the definition is not found.
 */
#include "client/windows/arena/arena_wager_item.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/item_lookups.h"
#include "client/windows/arena/arena_records.h"
#include "client/windows/arena/arena_room_texts.h"
#include "client/windows/items/equip_position_name.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/items/item_texts.h"
#include "client/windows/items/item_tooltip.h"
#include "client/windows/items/item_tooltip_body.h"
#include "client/world/tooltip/item_tooltip_builder.h"
#include "client/world/tooltip/item_tooltip_values.h"

namespace {

namespace text = arena_room_text;

constexpr int kItemAtlas = 2;

ItemAttributes wager_attributes(const ArenaWagerItem& w) {
  ItemAttributes a;
  // A negative amount from the server would widen to a huge count. Copied
  // first: std::max binds references, which a packed field cannot take.
  const std::int16_t amount = w.attribute_value;
  // Clamped before widening: -5 becomes 0 and 300 stays 300.
  a.count = static_cast<std::uint64_t>(std::max<std::int16_t>(0, amount));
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
  ItemTooltipBody body;
  body.item_id = item.item_id;
  body.attributes = wager_attributes(item);
  body.durability = item.durability;
  // The body's array size sets the bound, so the record needs at least as many gem ids and levels.
  for (std::size_t i = 0; i < body.gem_ids.size(); ++i) {
    body.gem_ids[i] = item.gem_ids[i];
    body.gem_levels[i] = item.gem_levels[i];
  }
  const CItem* d = add_item_tooltip_body(game, body, tip, text::kUnknownGem);
  // The caller's `definition` is written only on success and keeps its old value here.
  if (d == nullptr) return false;
  definition = d;
  return true;
}

void draw_wager_item_icon(const CGame& game, const ArenaWagerItem& item, int x, int y) {
  if (item.item_id < 0) return;
  const CItem* d = game.get_item_config(item.item_id);
  if (d == nullptr || d->display_id < 0) return;
  const ItemDraw picture = game.get_item_draw(d->display_id, kItemAtlas, 0);
  if (picture.sprite == nullptr) return;
  // Effect types 32 and 34 take the colour fixed in their definition; other items take the colour
  // carried by the record.
  const bool own_colour = d->effect_type == 32 || d->effect_type == 34;
  const std::size_t index = own_colour ? d->colour : item.colour_index;
  qm::shared::sprite::SpriteDrawParams params;
  // Index 0 means no tint. An index past the palette also draws the plain picture instead of
  // reading outside the array.
  if (index != 0 && index < game.palette.size()) {
    const auto& entry = game.palette[index];
    params.tint = true;
    params.tint_r = entry[0];
    params.tint_g = entry[1];
    params.tint_b = entry[2];
  }
  picture.sprite->draw(x, y, picture.frame, &params);
}
