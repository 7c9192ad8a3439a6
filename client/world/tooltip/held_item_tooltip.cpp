/*
 * Draws the inventory item selected by the mouse cursor, coloured by its palette entries, and then
 * its tooltip below the pointer. The index, the instance and its definition are checked in turn,
 * and the first one missing ends the call with nothing drawn. A missing sprite skips only the
 * picture, so the tooltip still appears.
 */
#include "client/world/tooltip/held_item_tooltip.h"

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/windows/items/custom_dye.h"
#include "client/windows/items/item.h"
#include "client/world/tooltip/item_tooltip_builder.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr int kTooltipDrop = 25;

void palette_rgb(const CGame& game, std::uint8_t index, std::int16_t& r, std::int16_t& g,
                 std::int16_t& b) {
  const auto& entry = game.palette[index];
  r = entry[0];
  g = entry[1];
  b = entry[2];
}

}  // namespace

void draw_held_item(Screen_OnGame& screen) {
  CGame* game = screen.owner();
  if (game == nullptr || game->player == nullptr) return;
  const int index = mouse_cursor::selected_id();
  // The selected id is used as an inventory index, so negative or too large values must be turned
  // away before the lookup.
  if (index < 0 || index >= static_cast<int>(game->player->inventory.size())) return;
  const CItem* item = game->player->inventory[static_cast<std::size_t>(index)].get();
  if (item == nullptr) return;
  const CItem* def = game->get_item_config(item->id);
  if (def == nullptr) return;

  int colour = item->colour;
  // For these two effect types the definition's first effect value replaces the instance's own
  // colour.
  if (def->effect_type == 32 || def->effect_type == 34) colour = def->effect_value[0];
  const std::uint8_t dye = item->dye;
  const ItemDraw draw = game->get_item_draw(def->display_id, 2, def->gender == 2 ? 1 : 0);
  // Taking off the grab offset keeps the sprite under the same point at which it was picked up.
  const int x = screen.mouse_x - mouse_cursor::grab_dx();
  const int y = screen.mouse_y - mouse_cursor::grab_dy();
  if (draw.sprite != nullptr) {
    qm::shared::sprite::SpriteDrawParams params;
    // A palette index comes from a definition's signed value: only 1..255 tint.
    if (colour > 0 && colour < 256) {
      params.tint = true;
      palette_rgb(*game, static_cast<std::uint8_t>(colour), params.tint_r, params.tint_g,
                  params.tint_b);
      // Reached only with a tint: an item with colour 0 is drawn plain even when its dye is set.
      if (dye != 0) {
        params.dye = true;
        params.gradient_dye = true;
        palette_rgb(*game, dye, params.dye2_r, params.dye2_g, params.dye2_b);
        // Runs after the palette lookup, so whatever it changes in the parameters is not
        // overwritten by it.
        apply_custom_dye(params, dye);
      }
      draw.sprite->draw(x, y, draw.frame, &params);
    } else {
      draw.sprite->draw(x, y, draw.frame, nullptr);
    }
  }
  const ItemTooltip tip = build_item_tooltip(*game, *item);
  tip.draw(screen.mouse_x, screen.mouse_y + kTooltipDrop, game->renderer);
}
