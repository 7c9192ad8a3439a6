// What the HUD panel asks of the hotbar's art and style rules. Until the
// hotbar window exists these answer "no bar art".
#pragma once

namespace qm::hud {

// Moves an old style 1 to the hotbar style once per process when the bar art
// is there.
void migrate_hud_style();
// Style 2 or 3 with the bar art loaded: the hotbar window is the HUD.
bool hud_uses_bar_pieces();
// The bar art is loaded and usable by the HUD panel.
bool hud_bar_art_ready();

}  // namespace qm::hud
