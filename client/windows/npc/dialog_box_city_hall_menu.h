// Window 13: the city hall officer's services, the prize gold, the hero's
// equipment sold for enemy kills, and the answer to a citizenship request.
#pragma once

#include <cstdint>
#include <string>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_CityHallMenu : public IDialogBox {
 public:
  static constexpr int kId = 13;
  enum Page : std::uint8_t {
    kMenu = 0,
    kPrizeGold = 1,
    kHeroEquipment = 2,
    kCitizenshipAcquired = 3,
    kCitizenshipFailed = 4,
    kConfirmation = 5,
  };
  static constexpr int kMenuRows = 6;

  explicit DialogBox_CityHallMenu(CGame* game);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  void on_draw() override;
  bool on_click() override;

  std::uint8_t page = kMenu;
  std::int32_t set_tab = 0;
  std::int32_t item_id = 0;
  bool pieces_flag = false;
  std::string title;

 private:
  int variant() const;
  bool row_enabled(int row) const;
  void draw_frame(const char* heading);
  void draw_menu();
  void draw_prize_gold();
  void draw_citizenship();
  void draw_hero_page();
  void draw_confirmation();
  bool click_menu();
  bool click_hero_page();
  bool click_confirmation();
  void enter_hero_page();
  void send_command(std::uint16_t command, std::int32_t value1);
  void sound() const;
};
