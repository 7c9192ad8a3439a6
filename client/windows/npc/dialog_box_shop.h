// Window 11: the goods of a shop keeper or blacksmith, browsed as cards or a
// list, searched, sorted and filtered, and bought through a purchase panel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"

class CItem;

// The gold coin (item 90's inventory picture) scaled to `height`, its right
// edge at `right_x`; nothing when the item or its picture is missing.
void draw_gold_coin_icon(const CGame* game, int right_x, int centre_y, int height);

class DialogBox_Shop : public IDialogBox {
 public:
  static constexpr int kId = 11;
  static constexpr int kBrowseW = 500;
  static constexpr int kBrowseH = 340;
  static constexpr int kPanelW = 240;
  static constexpr int kPanelH = 220;
  static constexpr int kGridColumns = 6;
  static constexpr int kGridRowsShown = 3;
  static constexpr int kListTop = 72;
  static constexpr int kListHeight = 256;
  static constexpr int kCardStep = 70;
  static constexpr int kCardSize = 62;
  static constexpr int kRowHeight = 22;
  static constexpr int kHeaderRowHeight = 26;
  // The category list is drawn and clicked over one span.
  static constexpr int kDropdownX = 308;
  static constexpr int kDropdownW = 80;

  explicit DialogBox_Shop(CGame* game);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  void on_draw() override;
  bool on_click() override;
  int on_press() override;

  void rebuild_list();
  std::int32_t unit_price(int catalogue_index) const;
  // The largest quantity the purchase panel allows for the selected entry.
  std::int32_t max_quantity() const;
  // Scroll limits of the two views for the current list.
  int grid_max_scroll() const;
  int list_max_scroll() const;

  std::int32_t selected = 0;
  std::int16_t scroll = 0;
  std::int32_t quantity = 1;
  std::uint8_t sort = 0;
  std::uint8_t category = 0;
  bool dropdown_open = false;
  std::string search;
  bool search_focused = false;
  bool grid_view = false;
  std::vector<int> visible;
  std::int32_t hovered = -1;
  std::string title;

 private:
  const CItem* entry(int visible_position) const;
  bool bag_has(std::int16_t item_id) const;
  int bag_items() const;
  void click_sound() const;
  void draw_browse();
  void draw_grid();
  void draw_classic_list();
  void draw_item_tooltip(const CItem& item, int catalogue_index);
  void draw_help_tooltip();
  void draw_dropdown();
  void draw_scroll_bar(int largest, int thumb);
  void draw_purchase_panel();
  void click_browse();
  void click_purchase_panel();
  void end_search_focus();
  void back_to_browsing();
  void send_buy(const CItem& item);
};
