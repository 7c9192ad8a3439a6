// The drop confirmation (id 4): asks before a single bag item is dropped on
// the map, and holds the switch that stops asking again for a known item.
#pragma once

#include <cstdint>

#include "client/render/render_types.h"
#include "client/ui/dialogs/dialog_box.h"

class DialogBox_ItemDrop : public IDialogBox {
 public:
  static constexpr int kId = 4;
  static constexpr int kWidth = 340;
  static constexpr int kHeight = 130;
  explicit DialogBox_ItemDrop(CGame* game);

  void on_draw() override;
  bool on_click() override;
  // `type` is the bag slot; an open window keeps its first slot.
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  // Every way of closing releases the slot's lock.
  bool on_disable() override;

  // Centres the window on the logical screen and remembers its size.
  void centre();
  // The switch line's text and rectangle at the current origin.
  const char* switch_text() const;
  qm::shared::render::IntRect switch_rect() const;

  std::int16_t slot = 0;
  bool dragging = false;
  std::int16_t drag_dx = 0;
  std::int16_t drag_dy = 0;
  std::int32_t last_screen_w = 0;
  std::int32_t last_screen_h = 0;
};
