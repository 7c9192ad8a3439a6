// Window 20: what to do with an NPC, a board or a stack (talk, buy, give).
#pragma once

#include <cstdint>
#include <string_view>

class DialogBox_NpcActionQuery {
 public:
  // Opens window 20 in `mode` and keeps the values; the name is cut to 31 characters.
  static void open_with(int mode, int slot, int kind, int amount, int object_id, int tile_x,
                        int tile_y, std::string_view name);
  // The mode the window was last opened with.
  static int mode();
};
