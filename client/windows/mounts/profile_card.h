// The profile card (window 116). Its window comes with the profile windows;
// until then opening the player's own card for editing opens the window the
// manager holds under its id.
#pragma once

#include <cstdint>
#include <string>

class DialogBox_ProfileCard {
 public:
  static constexpr int kId = 116;
  // True when a window 116 was there to open.
  static bool open_own_editor();
  // What unlocking the achievement adds to the card; the card grants nothing
  // yet, so the answer is empty.
  static std::string achievement_unlock_text(std::uint16_t achievement_id);
};
