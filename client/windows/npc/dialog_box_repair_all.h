// Window 52: every damaged item the server will repair, with its cost and
// the total, repaired with one command. The listed slots stay locked while
// the window is open.
#pragma once

#include <array>
#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_RepairAll : public IDialogBox {
 public:
  static constexpr int kId = 52;
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 380;
  static constexpr int kRowsShown = 14;
  static constexpr int kRowsTop = 43;
  static constexpr int kRowStep = 18;
  static constexpr std::uint16_t kRepairCommand = 3859;

  explicit DialogBox_RepairAll(CGame* owner);

  // Takes the locks of the game's repair list (releasing any it held).
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  void on_draw() override;
  bool on_click() override;

  // The scroll bar's thumb: its height and its top below the track's top.
  int thumb_height() const;
  int thumb_offset() const;
  int entry_count() const;

  std::int16_t scroll = 0;
  // 1 for the inventory slots this window locked.
  std::array<std::uint8_t, 50> held{};

 private:
  void release();
  int largest_scroll() const;
};
