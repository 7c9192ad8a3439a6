// The windows' name for the one deferred draw of the HUD overlays: a window
// that wants a tooltip above every other window files it while it draws, and
// the game screen runs it once after all windows are drawn (hud_overlays.h).
#pragma once

#include <functional>
#include <utility>

#include "client/ui/hud/hud_overlays.h"

// A later call in the same frame replaces the earlier one.
inline void set_deferred_tooltip(std::function<void()> draw) { defer_hud_draw(std::move(draw)); }
