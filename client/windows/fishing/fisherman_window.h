// Window 114, the Fisherman's counter: a small NPC menu in front of his shop,
// the fish he buys and the recipes that combine fish into better items. The
// server owns every price, stock, recipe and balance; each page only asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/render/render_types.h"
#include "client/ui/dialogs/dialog_box.h"
#include "client/ui/hud/npc_panel.h"
#include "client/windows/fishing/fisherman_messages.h"

namespace qm::common {
class MessageReader;
}

enum class FishermanPage : std::int32_t { menu = 0, buy = 1, sell = 2, upgrade = 3 };

class DialogBox_Fisherman : public IDialogBox {
 public:
  static constexpr int kId = 114;
  static constexpr int kNpcType = 139;
  static constexpr int kHeaderHeight = 34;
  static constexpr int kMaxQuantity = 20;
  static constexpr int kVisibleRows = 8;
  static constexpr int kShownRecipes = 10;
  static constexpr std::int64_t kStatusMs = 2200;
  static constexpr std::uint16_t kCmdRequest = 2762;
  static constexpr std::uint16_t kCmdBuy = 2763;
  static constexpr std::uint16_t kCmdSell = 2764;
  static constexpr std::uint16_t kCmdCombine = 2765;
  static constexpr int kSellOne = 0;
  static constexpr int kSellAllOfKind = 1;
  static constexpr int kSellEveryFish = 2;
  static constexpr int kSellSlot = 3;

  explicit DialogBox_Fisherman(CGame* game);

  // Type 0 opens the menu; type 1 (an item dropped on the Fisherman in the
  // world, value 1 its slot) opens it too when closed, then offers the item.
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  void on_draw() override;
  bool on_click() override;
  bool on_item_drop() override;

  void on_fisherman_data(const qm::common::MessageReader& message);
  void on_fisherman_result(const qm::common::MessageReader& message);
  void open_sell_page();
  void sell_from_slot(int slot);
  void set_page(FishermanPage next);
  void set_status(const std::string& text, const qm::shared::render::RgbaColor& colour);

  // Units over the bag's slots that hold the item and are not worn.
  int held_count(std::int32_t item_id) const;
  int sellable_count(std::int32_t item_id) const;
  int bought_here_slot_count(std::int32_t item_id) const;
  std::vector<std::int32_t> sellable_list() const;
  std::vector<std::int32_t> bought_here_list() const;
  std::vector<int> tab_rows() const;
  std::int64_t funds(int currency) const;
  bool can_combine(const fisherman::Recipe& recipe) const;

  void draw_item_icon_fit(std::int32_t item_id, int bx, int by, int bw, int bh) const;
  void draw_upgrade_page();
  bool click_upgrade_page();
  void draw_ingredient_slot(std::int32_t item_id, int dx, int dy, int need) const;

  FishermanPage page = FishermanPage::menu;
  NpcPanelHits menu_layout;
  std::uint32_t opened_at = 0;
  bool place_menu_panel = false;
  std::int32_t mouse_x_at_open = 0;
  std::int32_t mouse_y_at_open = 0;
  bool data_received = false;
  std::vector<fisherman::ShopEntry> shop_entries;
  std::vector<fisherman::FishPrice> fish_prices;
  std::vector<fisherman::Recipe> recipes;
  std::int64_t gold = 0;
  std::int32_t coins = 0;
  std::int32_t contribution = 0;
  std::int32_t shop_tab = fisherman::kGold;
  std::int32_t shop_selection = 0;
  std::int32_t quantity = 1;
  std::int32_t selected_fish = 0;
  std::int32_t scroll = 0;
  std::int32_t recipe_selection = 0;
  bool combining = false;
  std::string status_text;
  qm::shared::render::RgbaColor status_colour{0, 0, 0, 255};
  std::uint32_t status_set_at = 0;

 private:
  void draw_menu_page();
  void draw_page_frame(const char* title);
  void draw_buy_page();
  void draw_sell_page();
  void draw_status();
  bool click_menu_page(int mx, int my);
  bool click_buy_page(int mx, int my);
  bool click_sell_page(int mx, int my);
  // The wheel and the bar of the buy and sell lists.
  void scroll_list(int count);
  void send_command(std::uint16_t command, std::int32_t value1, std::int32_t value2);
  int fish_price_of(std::int32_t item_id) const;
  // The slots taking part in the counts: the item, not worn.
  template <typename Each>
  void for_each_slot_of(std::int32_t item_id, Each each) const;
};
