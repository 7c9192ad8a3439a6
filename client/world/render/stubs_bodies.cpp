// Temporary bodies until the dying and dead drawings land (deleted with
// them): both stand.
#include "client/world/render/motion_drawers.h"
#include "client/world/screen_on_game.h"

// The arguments and the returned rectangle pass straight through, so a caller gets the area of the
// stop drawing, and the focus pass behaves as it does for a standing player.
ObjectRect PlayerMotionDrawer::draw_dying(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                          std::uint32_t now_ms) {
  return draw_stop(tile_x, tile_y, x, y, focus_pass, now_ms);
}
ObjectRect PlayerMotionDrawer::draw_dead(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                         std::uint32_t now_ms) {
  return draw_stop(tile_x, tile_y, x, y, focus_pass, now_ms);
}
// The same forwarding for monsters, through the monster drawer's own scope: a dying monster keeps
// its standing picture and rectangle.
ObjectRect MonsterMotionDrawer::draw_dying(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                           std::uint32_t now_ms) {
  return draw_stop(tile_x, tile_y, x, y, focus_pass, now_ms);
}
ObjectRect MonsterMotionDrawer::draw_dead(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                          std::uint32_t now_ms) {
  return draw_stop(tile_x, tile_y, x, y, focus_pass, now_ms);
}
// Ignores both numbers and draws nothing.
void Screen_OnGame::draw_death_burst(int, int) {}
