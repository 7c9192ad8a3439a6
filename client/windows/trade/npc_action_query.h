// Window 20: what to do with an NPC, a board or a stack (talk, buy, give).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class DialogBox_NpcActionQuery {
 public:
  // What the window was last opened with.
  struct Opening {
    int mode = 0;
    int slot = 0;
    int kind = 0;
    int amount = 0;
    int object_id = 0;
    int tile_x = 0;
    int tile_y = 0;
    std::string name;
  };

  // Opens window 20 in `mode` and keeps the values; the name is cut to 31 characters.
  static void open_with(int mode, int slot, int kind, int amount, int object_id, int tile_x,
                        int tile_y, std::string_view name);
  // The mode the window was last opened with.
  static int mode();
  static const Opening& last_opening();
  // How many times the window was opened since start-up.
  static int open_count();
};
