#include "client/ui/hud/bar_input.h"

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/ui/hud/button_bar.h"
#include "client/ui/hud/button_bar_host.h"

namespace qm::hud {

namespace {
std::int64_t g_last_potion_ms = 0;
bool g_potion_used = false;
[[maybe_unused]] const bool kPotionThrottleReset = qm::shared::register_static_reset([] {
  g_last_potion_ms = 0;
  g_potion_used = false;
});
}  // namespace

bool bar_slot_action(ButtonBarHost& host, int action, std::int64_t now) {
  if (action < kFirstBarSlotAction || action > kLastBarSlotAction) return false;
  use_hotbar_slot(host, action - kFirstBarSlotAction, now);
  return true;
}

bool bar_potion_hotkey(ButtonBarHost& host, bool mana, std::int64_t now) {
  if (g_potion_used && now - g_last_potion_ms >= 0 && now - g_last_potion_ms < kPotionHotkeyGapMs) return false;
  g_potion_used = true;
  g_last_potion_ms = now;
  use_potion(host, mana);
  return true;
}

}  // namespace qm::hud

// The command processor hands over a held spell or bar slot let go in the
// world; the bar's own drop rules decide what changes.
void CGame::hotbar_drop_spell(int spell_id, int mouse_x, int mouse_y) {
  qm::hud::drop_spell_on_bar(qm::hud::button_bar_host(), spell_id, mouse_x, mouse_y);
}

void CGame::hotbar_drop_button(int button, int mouse_x, int mouse_y) {
  qm::hud::release_bar_slot(qm::hud::button_bar_host(), button, mouse_x, mouse_y);
}
