// The in-game screen's roads into the hotbar: the slot and potion hotkeys and
// the release of a held spell or bar slot.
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
// The mouse released at (x, y) while the cursor holds a spell (kind 3) or a
// bar slot (kind 4): handed to the bar and the cursor emptied. False for
// anything else held.
bool release_held_on_bar(ButtonBarHost& host, int x, int y);

}  // namespace qm::hud
