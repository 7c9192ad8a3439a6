/*
 * Chooses one palette colour for an item's picture and lays the custom dye over it. The instance
 * colour is the starting value, and a definition with a dye kit effect replaces it. Colour 0 means
 * no palette colour, and then the dye itself is used as the palette index.
 */
#include "client/windows/commerce/warehouse_icon_tint.h"

#include "client/core/game.h"
#include "client/windows/items/custom_dye.h"
#include "client/windows/items/item.h"
#include "client/windows/npc/service_window_draw.h"

namespace {

// Dye kits carry the colour they apply in their first effect value.
constexpr int kDyeKitEffects[] = {32, 34};

}  // namespace

qm::shared::sprite::SpriteDrawParams warehouse_icon_params(const CGame& game, const CItem& item,
                                                           const CItem& definition) {
  std::uint8_t colour = item.colour;
  for (const int effect : kDyeKitEffects) {
    // Only the low byte is kept, as the palette index is 8 bits wide: 0x105 becomes 5.
    if (definition.effect_type == effect) colour = static_cast<std::uint8_t>(definition.effect_value[0] & 0xFF);
  }
  if (colour == 0) return service_draw::palette_tinted(game, item.dye);
  qm::shared::sprite::SpriteDrawParams params = service_draw::palette_tinted(game, colour);
  if (item.dye != 0) apply_custom_dye(params, item.dye);
  return params;
}
