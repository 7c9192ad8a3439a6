// The in-game screen's roads into the hotbar: the slot and potion hotkeys. A
// held spell or bar slot let go goes through CGame::hotbar_drop_spell/button.
#pragma once

#include <cstdint>

namespace qm::hud {

class ButtonBarHost;

inline constexpr int kFirstBarSlotAction = 33;
inline constexpr int kLastBarSlotAction = 42;
inline constexpr std::int64_t kPotionHotkeyGapMs = 100;

// Key actions 33..42 use slots 0..9; true when the action was one of them.
bool bar_slot_action(ButtonBarHost& host, int action, std::int64_t now);
// A potion hotkey: at most one use per 100 ms; true when it was let through.
bool bar_potion_hotkey(ButtonBarHost& host, bool mana, std::int64_t now);

}  // namespace qm::hud
