#include "client/ui/hud/bar_seams.h"

#include "client/ui/hud/button_bar_host.h"

namespace qm::hud {

namespace {
bool g_migrated = false;
}

void migrate_hud_style() {
  if (g_migrated) return;
  g_migrated = true;
  ButtonBarHost& host = button_bar_host();
  if (host.hud_style() == 1 && button_bar_pieces_loaded()) host.set_hud_style(2);
}

bool hud_uses_bar_pieces() {
  const int style = button_bar_host().hud_style();
  return (style == 2 || style == 3) && button_bar_pieces_loaded();
}

void reset_hud_style_migration() { g_migrated = false; }

}  // namespace qm::hud
