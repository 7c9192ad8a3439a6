// Window 89: the items the player sold to an NPC, to buy back. Opening asks
// the server for the list; the server answers with the list and a status
// text, and sends a new list after every Recover or Clear.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/items/recovery_entry.h"

class DialogBox_RecoveryItems : public IDialogBox {
 public:
  static constexpr int kId = 89;
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 380;
  static constexpr int kRowsShown = 9;
  static constexpr int kListTop = 74;
  static constexpr int kRowHeight = 30;
  static constexpr int kNameWidth = 213;
  static constexpr std::uint32_t kClearWindowMs = 3000;
  static constexpr std::uint32_t kStatusShownMs = 5000;
  static constexpr std::int8_t kBlacksmith = 24;
  static constexpr std::uint16_t kRequestList = 2953;
  static constexpr std::uint16_t kRecover = 2954;
  static constexpr std::uint16_t kClearList = 2955;

  explicit DialogBox_RecoveryItems(CGame* owner);

  // `type` is the NPC kind whose list is asked for; an open window keeps its
  // list for type 0.
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  void on_draw() override;
  bool on_click() override;

  // Notification 3075: the list, whether the window is open or not.
  void set_entries(const std::uint8_t* message, std::size_t length);
  // Notification 3076: the status text, shown for a while.
  void set_status(const std::uint8_t* message, std::size_t length);

  int largest_scroll() const;
  int thumb_height() const;
  int thumb_offset() const;
  // The second click on Clear within the window sends it.
  bool clear_armed(std::uint32_t now) const;
  bool status_is_success() const;
  // The entry's name as its row shows it, cut to the row's width.
  std::string shown_name(const RecoveryEntry& entry) const;

  std::int8_t source = 0;
  std::int32_t scroll = 0;
  std::int32_t selected = -1;
  std::int32_t hovered = -1;
  std::vector<RecoveryEntry> entries;
  std::string status;
  std::uint32_t status_at = 0;
  std::uint32_t clear_armed_at = 0;

 private:
  bool valid(std::int32_t index) const { return index >= 0 && index < static_cast<std::int32_t>(entries.size()); }
  void send_command(std::uint16_t command, std::int32_t value1);
  void draw_rows(int mx, int my);
  void draw_entry_tooltip(int mx, int my) const;
};
