// How the commerce windows tint an item's picture: the warehouse's icons and
// tooltip share one rule, the drop log tints by the palette alone.
#pragma once

#include <cstdint>

#include "client/assets/sprite_draw_params.h"

class CGame;
class CItem;

// Tinted by palette entry `index`; index 0 draws the picture as it is.
qm::shared::sprite::SpriteDrawParams palette_tint_params(const CGame& game, std::uint8_t index);

// The palette colour (a dye kit's own colour for dye kits), with the custom
// dye over it; a dye alone tints by its palette entry; neither draws the
// picture as it is.
qm::shared::sprite::SpriteDrawParams warehouse_icon_params(const CGame& game, const CItem& item,
                                                           const CItem& definition);
