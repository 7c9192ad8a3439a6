/*
 * Builds the sprite parameters that colour an item's picture, from a palette entry alone or by
 * choosing between the item's colour, a dye kit's colour and a custom dye.
 */
#include "client/windows/commerce/item_picture_tint.h"

#include "client/core/game.h"
#include "client/windows/items/custom_dye.h"
#include "client/windows/items/item.h"

namespace {

// Dye kits carry the colour they apply in their first effect value.
constexpr int kDyeKitEffects[] = {32, 34};

}  // namespace

qm::shared::sprite::SpriteDrawParams palette_tint_params(const CGame& game, std::uint8_t index) {
  qm::shared::sprite::SpriteDrawParams params;
  if (index == 0) return params;
  const auto& entry = game.palette[index];
  params.tint = true;
  params.tint_r = entry[0];
  params.tint_g = entry[1];
  params.tint_b = entry[2];
  return params;
}

qm::shared::sprite::SpriteDrawParams warehouse_icon_params(const CGame& game, const CItem& item,
                                                           const CItem& definition) {
  std::uint8_t colour = item.colour;
  for (const int effect : kDyeKitEffects) {
    // Replaces the item's own colour and keeps only the low byte, so a value of 261 picks entry 5.
    if (definition.effect_type == effect) colour = static_cast<std::uint8_t>(definition.effect_value[0] & 0xFF);
  }
  // With no dye either, index 0 comes back as untinted parameters.
  if (colour == 0) return palette_tint_params(game, item.dye);
  qm::shared::sprite::SpriteDrawParams params = palette_tint_params(game, colour);
  if (item.dye != 0) apply_custom_dye(params, item.dye);
  return params;
}
