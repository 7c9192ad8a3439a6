// Temporary bodies until the invasion HUD lands.
#include "client/world/render/invasion_hud.h"
#include "client/world/screen_on_game.h"

// Gives 0 whatever the view holds, and draws nothing.
int draw_invasion_hud(CGame&, const InvasionView&, int) { return 0; }
void reset_invasion_hud() {}
// The answer is constant, so a caller that tests it takes its not-hidden branch on each frame.
bool invasion_boss_bar_hidden() { return false; }
bool invasion_hud_mouse() { return false; }
void draw_invasion_tooltip() {}
// The renderer is not touched, so a null one makes no difference here.
void draw_invasion_face(qm::shared::render::IRenderer*, int, bool, float, float, float) {}
void draw_invasion_badge(qm::shared::render::IRenderer*, float, float, float, bool) {}
void draw_invasion_badge_tinted(qm::shared::render::IRenderer*, float, float, float,
                                qm::shared::render::RgbaColor) {}
void draw_monster_face(qm::shared::render::IRenderer*, bool, int, bool, float, float, float,
                       float) {}
void Screen_OnGame::draw_invasion_widget() {}
