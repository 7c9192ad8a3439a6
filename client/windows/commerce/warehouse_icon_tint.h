// How the warehouse tints an item's picture; its icons and its tooltip show
// the same colours.
#pragma once

#include "client/assets/sprite_draw_params.h"

class CGame;
class CItem;

// The palette colour (a dye kit's own colour for dye kits), with the custom
// dye over it; a dye alone tints by its palette entry; neither draws the
// picture as it is.
qm::shared::sprite::SpriteDrawParams warehouse_icon_params(const CGame& game, const CItem& item,
                                                           const CItem& definition);
