// Window 76: the rare-drop log. One row per drop waiting to be claimed, four
// sort orders, a tooltip per row; a click on a row asks the server to claim
// it and "Clear" (after a question) to drop the whole list. The rows follow
// the store, which only the server's notifications change.
#pragma once

#include <cstdint>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/social/drop_log.h"

class DialogBox_ItemDrops : public IDialogBox {
 public:
  static constexpr int kId = 76;
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 320;
  static constexpr int kVisibleRows = 17;
  static constexpr std::uint32_t kClaimMessage = 0x03203206;
  static constexpr std::uint32_t kClearMessage = 0x03203207;
  static constexpr std::size_t kClaimBytes = 12;
  static constexpr std::size_t kClearBytes = 6;

  struct Rect {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t w = 0;
    std::int16_t h = 0;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  };
  struct RowHit {
    Rect rect;
    std::int32_t entry_id = 0;
  };

  explicit DialogBox_ItemDrops(CGame* owner);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  void on_draw() override;
  bool on_click() override;

  // Store indices in the order of `sort_mode`; ties keep their arrival order.
  std::vector<std::size_t> sorted_indices() const;
  int largest_scroll() const;
  // 0 without a scrollbar.
  int thumb_height() const;

  std::uint8_t sort_mode = 0;
  std::int32_t scroll = 0;
  Rect clear_rect;
  Rect sort_rect;
  bool confirm_open = false;
  Rect yes_rect;
  Rect no_rect;
  std::vector<RowHit> row_hits;

 private:
  void draw_rows(int mx, int my);
  void draw_confirm(int mx, int my);
  void draw_row_tooltip(int mx, int my) const;
  void send_claim(std::int32_t entry_id);
  void send_clear();
};
