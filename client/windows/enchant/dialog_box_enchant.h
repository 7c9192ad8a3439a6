// The enchanting window (94): a main panel with the Enchant, Disenchant and
// Recover tabs and the material bag, two panels the player places apart; over
// them the confirmations and the bag's context menu. Every operation is a
// request to the server, whose notifications bring the results back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/enchant/enchant_rules.h"

class CItem;

class DialogBox_Enchant : public IDialogBox {
 public:
  static constexpr int kId = 94;
  static constexpr int kMainWidth = 285;
  static constexpr int kMainHeight = 470;
  static constexpr int kHeaderHeight = 26;
  static constexpr int kListLimit = 50;
  static constexpr int kVisibleRows = 7;
  static constexpr int kRowHeight = 22;
  static constexpr int kEnchantConfirmWidth = 300;
  static constexpr int kEnchantConfirmHeight = 170;
  static constexpr int kRecoverConfirmWidth = 340;
  static constexpr int kUpgradeConfirmWidth = 280;
  static constexpr int kUpgradeConfirmHeight = 130;
  static constexpr int kMenuWidth = 160;
  static constexpr int kMenuHeight = 138;
  // Recover filter values: -1 every entry, 0..17 a fragment kind, this + k
  // shard kind k.
  static constexpr int kShardFilter = 100;

  // Effect sounds: a plain click, an item or material placed or taken, an
  // enchant, a recovery, a disenchant.
  static constexpr int kClickSound = 14;
  static constexpr int kPlaceSound = 29;
  static constexpr int kEnchantSound = 56;
  static constexpr int kRecoverSound = 57;
  static constexpr int kDisenchantSound = 10;

  // The commands of the window and its bag.
  static constexpr std::uint16_t kDepositCommand = 2673;
  static constexpr std::uint16_t kEnchantCommand = 2675;
  static constexpr std::uint16_t kRecoverCommand = 2676;
  static constexpr std::uint16_t kDisenchantCommand = 2677;
  static constexpr std::uint16_t kUpgradeCommand = 2682;
  static constexpr std::uint16_t kWithdrawCommand = 2683;

  explicit DialogBox_Enchant(CGame* game);

  void on_draw() override;
  bool on_click() override;
  bool on_right_click() override;
  int on_press() override;
  bool on_item_drop() override;
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  bool contains(int px, int py) const override;
  bool can_drag() const override { return true; }

  // The two take-item operations (a drop, or the inventory's item use).
  bool set_enchant_target(int slot);
  bool add_to_disenchant_list(int slot);
  // Why the slot's item cannot be disenchanted; null when it can.
  const char* disenchant_refusal(int slot) const;
  void release_items();
  // A standard common command with the player's tile and the three values.
  void send_command(std::uint16_t command, std::int32_t value1, std::int32_t value2, std::int32_t value3);

  // The recover list as shown: indexes into the recovery list, in order.
  void rebuild_recover_view();
  // "All", then the fragment kinds found, then kShardFilter + the shard kinds found.
  std::vector<int> recover_filter_candidates() const;
  void step_recover_filter();

  // Placement of the panels, run at the start of every frame.
  void place_panels();
  struct Box {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool has(int px, int py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
  };
  Box main_box() const { return {x + main_x, y + main_y, kMainWidth, kMainHeight}; }
  Box bag_box() const { return {x + bag_x, y + bag_y, bag_width(), bag_height()}; }
  int bag_width() const;
  int bag_height() const;
  int bag_rows() const;
  int bag_columns() const;
  // A confirmation of this size over the visible panels.
  Box confirm_box(int width, int height) const;
  Box enchant_confirm_box() const { return confirm_box(kEnchantConfirmWidth, kEnchantConfirmHeight); }
  Box recover_confirm_box() const;
  Box upgrade_confirm_box() const { return confirm_box(kUpgradeConfirmWidth, kUpgradeConfirmHeight); }
  Box menu_box() const;
  bool any_box_open() const { return menu_open != 0 || upgrade_open != 0 || enchant_confirm_open != 0 || recover_confirm_open != 0; }
  void close_boxes();

  // The target item while its slot still holds the item that was placed;
  // null otherwise.
  const CItem* target_item() const;
  const CItem* carried(int slot) const;
  const CItem* recover_entry(int index) const;
  int recovery_count() const;
  // What enchanting the target's stats needs (empty without a target).
  std::vector<enchant::StatNeed> target_needs() const;
  // The need of a stat when its material is owned and its level allowed.
  bool enchant_allowed(const enchant::StatNeed& need) const;
  int material_count(int family, int kind, int level) const;

  // Fields, with their starting values.
  std::int32_t tab = 0;
  std::int32_t bag_tab = 0;
  std::uint8_t bag_shown = 1;
  std::int32_t main_x = 0;
  std::int32_t main_y = 0;
  std::uint8_t main_shown = 1;
  std::int16_t last_x = 0;
  std::int16_t last_y = 0;
  std::int32_t bag_x = 289;
  std::int32_t bag_y = 0;
  std::uint8_t bag_dragging = 0;
  std::int32_t grab_x = 0;
  std::int32_t grab_y = 0;
  std::int32_t target_slot = -1;
  std::uint64_t target_instance = 0;
  std::vector<std::int32_t> disenchant_slots;
  // The instance_id each listed slot held when it was listed, in step.
  std::vector<std::uint64_t> disenchant_instances;
  std::int32_t disenchant_scroll = 0;
  std::int32_t disenchant_hover = -1;
  std::string message;
  std::int32_t hover_kind = -1;
  std::int32_t hover_level = -1;
  std::int32_t hover_plus_kind = -1;
  std::uint8_t menu_open = 0;
  std::int32_t menu_kind = -1;
  std::int32_t menu_level = -1;
  std::int32_t menu_x = 0;
  std::int32_t menu_y = 0;
  std::uint8_t upgrade_open = 0;
  std::uint8_t upgrade_all = 0;
  std::uint8_t upgrade_every = 0;
  std::int32_t upgrade_kind = -1;
  std::int32_t upgrade_level = -1;
  std::uint8_t enchant_confirm_open = 0;
  std::int32_t enchant_stat = 0;
  std::uint8_t recover_confirm_open = 0;
  std::int32_t recover_selected = -1;
  std::int32_t recover_hover = -1;
  std::int32_t recover_scroll = 0;
  std::int32_t recover_filter = -1;
  std::uint8_t recover_newest_first = 1;
  std::vector<std::int32_t> recover_view;

 private:
  void post(const char* text);
  void sound(int effect);
  void hide_main_panel();
  void hide_bag();
  // Closes a box whose subject went away (target changed, entry removed).
  void check_boxes();
  void forget_target();
  // Forgets, without unlocking, listed slots that now hold another item (or
  // none); true when any went.
  bool drop_changed_list_entries();
  bool listed_item_unchanged(std::size_t at) const;

  // Main panel (enchant_main_panel.cpp).
  void draw_main_panel(int mx, int my);
  void draw_enchant_tab(int px, int py);
  void draw_disenchant_tab(int px, int py, int mx, int my);
  void draw_recover_tab(int px, int py, int mx, int my);
  void draw_action_rows(int px, int py, int mx, int my);
  void draw_item_list(const std::vector<const CItem*>& items, int top, int scroll, int selected, int mx, int my,
                      std::int32_t& hover, int list_x);
  bool click_main_panel(int mx, int my);
  bool click_action_row(int row);
  void click_disenchant_all();
  void scroll_lists(int mx, int my);

  // Confirmations and the item tooltip (enchant_confirmations.cpp).
  void draw_enchant_confirm(int mx, int my);
  void draw_recover_confirm(int mx, int my);
  bool click_enchant_confirm(int mx, int my);
  bool click_recover_confirm(int mx, int my);
  void draw_item_tooltip(const CItem& item, int mx, int my);

  // The material bag (enchant_bag_panel.cpp).
  void draw_bag_panel(int mx, int my);
  void draw_bag_grid(int bx, int by, int mx, int my);
  void draw_context_menu(int mx, int my);
  void draw_upgrade_confirm(int mx, int my);
  void draw_cell_tooltip(int mx, int my);
  bool click_bag(int mx, int my);
  bool click_context_menu(int mx, int my);
  bool click_upgrade_confirm(int mx, int my);
  bool over_bag_grid(int mx, int my) const;
  bool cell_can_upgrade(int kind, int level) const;
};

// The enchanting window of the current game screen when it is open, or null.
DialogBox_Enchant* open_enchant_window();
