// Window 14: the player's warehouse, one tab of ten at a time, with a name
// search over all tabs, grouping of identical items and three sort orders.
// It never moves items itself: deposits and withdraws are requests, and the
// window follows the player record once the server's answers have changed it.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"

class CItem;

class DialogBox_Bank : public IDialogBox {
 public:
  static constexpr int kId = 14;
  static constexpr int kWidth = 340;
  static constexpr int kHeight = 400;
  static constexpr int kSlots = 1000;
  static constexpr int kTabs = 10;
  static constexpr int kSlotsPerTab = 100;
  static constexpr std::uint8_t kIdle = 0;
  static constexpr std::uint8_t kWaiting = 255;
  static constexpr std::uint32_t kWaitingLimitMs = 5000;
  static constexpr unsigned char kSearchLimit = 30;
  static constexpr int kListRows = 17;
  static constexpr int kGridColumns = 6;
  static constexpr int kGridRows = 5;
  // The amount prompt's purpose code for a deposit.
  static constexpr std::int32_t kPromptPurpose = 1002;

  enum SortMode : std::int32_t { kUnsorted = 0, kByName = 1, kByType = 2, kByLevel = 3 };

  explicit DialogBox_Bank(CGame* owner);
  ~DialogBox_Bank() override;

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  void on_draw() override;
  bool on_click() override;
  int on_press() override;
  bool on_item_drop() override;
  bool on_double_click() override;
  bool on_right_click() override { return false; }

  // The shown warehouse slots from the record, the search, the tab, the
  // grouping and the sort order.
  void rebuild_view();
  // Only a real change of tab (0..9) resets the scroll and rebuilds.
  void show_tab(int new_tab);
  void load_settings();
  void save_settings() const;

  // The view position under the mouse, or -1 (window corner at wx, wy).
  int slot_at(int wx, int wy, int mx, int my) const;
  // Takes out the item at a view position: the request, or the bag-full line.
  void withdraw(int view_position);

  // Rows of the current mode, the rows that fit, and the largest scroll.
  int row_count() const;
  int visible_rows() const { return grid_view ? kGridRows : kListRows; }
  int max_scroll() const;
  void clamp_scroll();
  // Tab t is usable while t x 100 is below the server's capacity.
  bool tab_unlocked(int t) const;
  std::int32_t capacity() const;
  // "save/bank_<name>.cfg" for the local character, its name made safe.
  std::string settings_file() const;

  std::uint8_t state = kIdle;
  std::int16_t scroll = 0;
  std::uint32_t withdraw_time = 0;
  std::int32_t tab = 0;
  std::string search_text;
  bool search_active = false;
  std::int32_t sort_mode = kUnsorted;
  bool sort_menu_open = false;
  bool grouping = false;
  // The summed count per shown slot, filled only while grouping.
  std::unordered_map<std::int32_t, std::uint64_t> group_counts;
  std::vector<std::int32_t> view;
  bool grid_view = false;
  std::int32_t hovered_slot = -1;

 private:
  // A withdraw left waiting past its limit frees the window again.
  void recover_stale_withdraw();
  void send_deposit(int inventory_slot, std::uint32_t amount, const CItem& definition);
  bool transaction_open() const;
  const CItem* stored_item(int slot) const;

  void draw_header_and_info(int mx, int my);
  void draw_search_box();
  void draw_mode_buttons(int mx, int my);
  void draw_grid(int mx, int my);
  void draw_list(int mx, int my);
  void draw_scrollbar();
  void draw_tabs(int mx, int my);
  void draw_sort_menu(int mx, int my);
  void draw_cell(int position, int cx, int cy, bool hovered);

  bool click_sort_menu(int mx, int my);
  bool click_search_box();
  void end_search();
};
