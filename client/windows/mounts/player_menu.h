// Window 115: what to do with another player (profile, trade, party).
#pragma once

namespace mouse_cursor {
struct HoverTarget;
}

class DialogBox_PlayerMenu {
 public:
  // Opens window 115 for the hovered player near its screen position; false
  // when there is no window 115 to open.
  static bool open_for(const mouse_cursor::HoverTarget& target);
};
