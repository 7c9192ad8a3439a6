// Which options an NPC's menu offers: the labels by menu code and the window
// the first option opens, and which of them are greyed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct NpcMenuOptions {
  std::vector<std::string> labels;
  std::uint32_t disabled_mask = 0;
};

struct NpcMenuInputs {
  int mode = 0;
  int first_value = 0;
  int second_value = 0;
  int menu_code = 0;
  bool talk_window_open = false;
  bool stats_unspent = false;
  // The small boxes: whether the item can be repaired here (mode 2).
  bool repair_possible = false;
};

// The labels of the services menus (modes 0, 5, 6) and the small boxes
// (modes 2, 3, 4); none for the give panel (mode 1). "Cancel" is last.
NpcMenuOptions npc_menu_options(const NpcMenuInputs& in);

// The talk code and event text of "Talk" by the menu's first value and
// second value; code 0 sends nothing.
struct NpcTalk {
  int code = 0;
  const char* text = nullptr;
};
NpcTalk npc_talk_for(int first_value, int second_value);
// The talk-only menus (mode 4) by menu code.
NpcTalk npc_talk_only_for(int menu_code);
