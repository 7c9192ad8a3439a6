// The bag window (id 2): a free-form bag where each item keeps its own pixel
// place, drawn in the drawing order of the item rules. Items are moved,
// used, equipped (one or several at once), taken off and linked into chat
// from here; its size, switches and item position are kept per character.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/items/bag/bag_geometry.h"
#include "client/windows/items/bag/bag_layout_file.h"

class CItem;
struct ItemDraw;

class DialogBox_Inventory : public IDialogBox {
 public:
  static constexpr int kId = 2;
  static constexpr int kSlots = 50;
  explicit DialogBox_Inventory(CGame* game);

  void on_draw() override;
  bool on_click() override;
  void on_update() override;
  bool on_double_click() override;
  int on_press() override;
  bool on_item_drop() override;
  bool can_drag() const override { return !lock_window; }

  // Uses the item of `slot`: hands it to an open window (only from the bag),
  // opens its own window, sends a consumable's use request, enters a target
  // mode or equips it. False when the slot is outside 0..49, empty or its
  // item has no definition.
  bool use_inventory_item(int slot, bool from_window);

  // Pushes items into the bag for its present size, or back to where a
  // shrink had pushed them from.
  void fit_items();
  // The per-character settings: read when the character changes, written
  // after a menu choice, a confirmed item position or a resize.
  void read_layout();
  void write_layout() const;
  // The item's place limits for this window's size.
  bag::ItemLimits limits_of(const CItem& item) const;
  // Where the slot's item is drawn: its sprite and the point it is drawn at.
  bool item_picture(int slot, ItemDraw& picture, int& px, int& py) const;

  bool menu_open = false;
  bool lock_window = false;
  bool title_at_bottom = false;
  bool resize_enabled = false;
  int hovered_slot = -1;
  bool position_mode = false;
  bool custom_position_set = false;
  std::int16_t custom_x = 40;
  std::int16_t custom_y = 30;
  std::int16_t marker_x = 40;
  std::int16_t marker_y = 30;
  bool resizing = false;
  int resize_edges = 0;
  struct DragStart {
    std::int16_t mouse_x = 0;
    std::int16_t mouse_y = 0;
    std::int16_t w = 0;
    std::int16_t h = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
  } drag_start;
  std::string layout_owner;
  std::array<std::array<bag::SavedAxis, 2>, kSlots> saved_positions{};

 private:
  int title_top() const { return title_at_bottom ? h - 21 : 4; }
  int menu_top() const { return y + title_top() + (title_at_bottom ? -90 : 18); }
  bool in_bag_area(int mx, int my) const;
  void draw_item(int slot);
  void draw_menu(int mx, int my);
  void draw_hover_tooltip(int mx, int my);
  void link_item_under_mouse(int mx, int my);
  void equip_all_under(int mx, int my);
  bool take_off(int slot, const CItem& definition);
  void warn_missing_sprite(const CItem& definition);
  std::array<bool, 7000> warned_ids_{};
};

// The bag window of the current game screen, or null.
DialogBox_Inventory* inventory_window();
