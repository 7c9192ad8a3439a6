// Window 20: the menu of an NPC's services, and the question when an item is
// handed to a character, a shop, a blacksmith or the warehouse keeper.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "client/ui/dialogs/dialog_box.h"
#include "client/ui/hud/npc_panel.h"
#include "client/windows/npc/npc_menu_options.h"

class DialogBox_NpcActionQuery : public IDialogBox {
 public:
  static constexpr int kId = 20;
  static constexpr std::size_t kNameMax = 31;

  explicit DialogBox_NpcActionQuery(CGame* game);

  // Opens window 20 through `dialogs` (the current game screen's manager when
  // null) and keeps the values.
  static void open_with(int type, int first_value, int second_value, int menu_code, int target_id,
                        int target_x, int target_y, std::string_view name,
                        DialogManager* dialogs = nullptr);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  void on_draw() override;
  bool on_click() override;

  struct OptionRect {
    bool found = false;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
  };
  OptionRect option_rect(int index) const;
  // The options the current mode shows.
  NpcMenuOptions current_options() const;

  std::uint8_t mode = 0;
  std::int32_t first_value = 0;
  std::int32_t second_value = 0;
  std::uint32_t opening_time = 0;
  bool relayout = false;
  std::int32_t anchor_x = 0;
  std::int32_t anchor_y = 0;
  std::int32_t menu_code = 0;
  std::int32_t target_id = 0;
  std::int32_t target_x = 0;
  std::int32_t target_y = 0;
  std::string name;
  std::int32_t option_count = 0;
  std::int32_t top_offset = 8;
  NpcPanelHits layout;
  bool layout_valid = false;
  bool dragging = false;
  std::int32_t press_x = 0;
  std::int32_t press_y = 0;
  std::int32_t drag_x = 0;
  std::int32_t drag_y = 0;
  std::int32_t drag_start_x = 0;
  std::int32_t drag_start_y = 0;

 private:
  bool item_mode() const { return mode >= 1 && mode <= 3; }
  bool option_hit(int index) const;
  void draw_small_box();
  void draw_give_panel();
  void draw_rest_tip();
  bool click_menu(int index, const std::string& label);
  void click_give(int index);
  void click_sell_or_repair(const std::string& label);
  void click_deposit();
  void click_talk_only(int index);
  void talk();
  void send_standard(std::uint16_t command, std::int32_t value1, bool at_player);
  void send_item(std::uint16_t command, std::uint8_t c, std::int32_t v1, std::int32_t v2,
                 std::int32_t v3, const std::string& text, std::int32_t v4);
};
