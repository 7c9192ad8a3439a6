// The HUD style's link to the hotbar art, asked by the HUD panel, the options
// and the guide.
#pragma once

#include "client/ui/hud/bar_pieces.h"  // button_bar_pieces_loaded

namespace qm::hud {

// Once per process: style 1 becomes 2 when the bar art is there.
void migrate_hud_style();
// Style 2 or 3 with the bar art loaded.
bool hud_uses_bar_pieces();

// The migration's once-flag back to unset (tests).
void reset_hud_style_migration();

}  // namespace qm::hud
