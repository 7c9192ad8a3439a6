// The area map (22): the picture of the current area with a marker on the
// player's tile and the tile's coordinates. The server opens it; it takes no
// clicks.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/npc/server_prompt_rules.h"

class DialogBox_Map : public IDialogBox {
 public:
  static constexpr int kId = 22;
  static constexpr std::uint8_t kMarkerSprite = 63;
  static constexpr int kMarkerFrame = 43;
  explicit DialogBox_Map(CGame* owner);

  // The first value is the show flag, the second the map index.
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  void on_draw() override;
  bool on_click() override { return false; }

  std::int32_t show_flag = 0;
  std::int32_t map_index = 0;
};
