#include "client/ui/hud/bar_seams.h"

namespace qm::hud {

// Without the hotbar window there is no bar art to move to, show or hide.
void migrate_hud_style() {}
bool hud_uses_bar_pieces() { return false; }
bool hud_bar_art_ready() { return false; }

}  // namespace qm::hud
