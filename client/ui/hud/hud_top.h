// The highest row the bottom HUD covers: its reserve line, or the bar HUD's
// window top where its orb and bars stand above that line.
#pragma once

class DialogManager;

namespace qm::hud {

int drawn_hud_top(const DialogManager* windows);

}  // namespace qm::hud
