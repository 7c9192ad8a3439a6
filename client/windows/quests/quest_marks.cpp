/*
 * Builds a tick, a dot and a dash from lines and filled rectangles, each at fixed offsets from the
 * caller's (x, y), and keeps no state between calls.
 */
#include "client/windows/quests/quest_marks.h"

#include "client/windows/npc/service_window_draw.h"

namespace quest_marks {

void draw_tick(int x, int y, const qm::shared::render::RgbaColor& colour) {
  service_draw::line(x + 1, y + 7, x + 4, y + 11, colour);
  service_draw::line(x + 4, y + 11, x + 10, y + 3, colour);
}

void draw_dot(int x, int y, const qm::shared::render::RgbaColor& colour) {
  service_draw::fill(x + 3, y + 6, 3, 3, colour);
}

void draw_dash(int x, int y, const qm::shared::render::RgbaColor& colour) {
  service_draw::fill(x + 1, y + 7, 8, 1, colour);
}

}  // namespace quest_marks
