// Where and how the tester menu's item icons are drawn, apart from the
// drawing itself so the rules can be checked without a sprite.
#pragma once

#include "client/assets/sprite_draw_params.h"

class CGame;

namespace tester_menu {

struct icon_placement {
  bool drawn = false;
  int x = 0;
  int y = 0;
  float scale = 1.0f;
};

// The frame scaled to fit the size x size square, at most 1.5 times, and
// centred in it; not drawn for an empty frame.
icon_placement fit_icon(int x, int y, int size, int frame_width, int frame_height);

// Palette colours 1..255 (anything else is none): both give a two-colour
// tint with the custom dye of colour 2, one a single tint, none no tint.
qm::shared::sprite::SpriteDrawParams item_icon_tint(const CGame& game, int colour1, int colour2);

}  // namespace tester_menu
