// What the click handlers keep process-wide: the throttles of NPC talks and
// inspections, the list of recent give receivers, and the key state they read.
#pragma once

#include <cstdint>
#include <functional>

class CGame;

namespace click_targets {

struct Keys {
  bool ctrl = false;
  bool shift = false;
  // The left button went down in this frame.
  bool left_pressed = false;
};

// The keys as the input back end reports them; tests replace the query, and
// an empty function restores it.
Keys keys();
void set_key_query(std::function<Keys()> query);

// Adds the id unless it is listed already (at most 21 ids). False only when
// the id is listed and the flag is set: the drop window is not offered again.
bool recent_give_targets(std::int16_t id);
void set_recent_give_flag(bool on);
int recent_give_count();

// Throttles of the left click: the last time of each, 0 never.
struct Throttles {
  std::uint32_t quest_officer_ms = 0;
  std::uint32_t inspection_ms = 0;
  std::uint32_t npc_104_ms = 0;
  std::uint32_t npc_114_ms = 0;
  // The last NPC click whose position was kept.
  std::uint32_t npc_click_ms = 0;
};
Throttles& throttles();

// Opens the menu of the NPC under the pointer as a click at a standstill
// does, for a tap that lands while a step is still under way: the menu asks
// nothing of the server's motion. False when nothing there has a menu.
bool talk_to_hovered_npc(CGame& game, int mouse_x, int mouse_y, std::uint32_t now);

}  // namespace click_targets
