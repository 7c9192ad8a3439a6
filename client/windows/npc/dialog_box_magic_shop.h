// Window 16: the sorcerer's spells one circle at a time; a click learns a
// spell, a double click on a learned one asks to unlearn it.
#pragma once

#include <cstdint>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"

class CGame;

// The spells of `circle` (0..9) the shop offers, in the catalogue's order;
// spells the catalogue does not list come last by number.
std::vector<int> build_magic_shop_list(const CGame& game, int circle);

class DialogBox_MagicShop : public IDialogBox {
 public:
  static constexpr int kId = 16;
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 310;
  static constexpr int kHeaderHeight = 28;
  static constexpr int kCircles = 10;
  static constexpr int kRowsTop = 72;
  static constexpr int kRowPitch = 18;
  static constexpr int kTabsTop = 255;
  static constexpr std::uint32_t kDoubleClickMs = 400;
  static constexpr std::uint16_t kCmdLearn = 2574;
  static constexpr std::uint16_t kCmdUnlearn = 2941;
  // The talk window's refusal text without magic mastery (shown as 500).
  static constexpr int kNoMasteryTalk = 480;

  struct Tab {
    int x;
    int width;
    int frame_width;
  };
  static constexpr Tab kTabs[kCircles] = {{24, 22, 7},   {48, 18, 11},  {70, 25, 19}, {98, 20, 14},
                                          {120, 15, 9},  {138, 21, 16}, {162, 28, 23}, {194, 32, 28},
                                          {226, 22, 15}, {252, 22, 10}};

  explicit DialogBox_MagicShop(CGame* game);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  void on_draw() override;
  bool on_click() override;

  // The description box's corner for the mouse at (mx, my) on a W x H screen.
  static std::pair<int, int> tooltip_origin(int mx, int my, int screen_w, int screen_h);

  std::int16_t circle = 0;
  std::int16_t hovered = -1;
  std::int16_t confirm = -1;
  std::int16_t last_click = -1;
  std::uint32_t last_click_ms = 0;

 private:
  bool learned(int spell) const;
  bool row_hit(int k, int mx, int my) const;
  bool tab_hit(int i, int mx, int my) const;
  void draw_spell_list(int mx, int my);
  void draw_circle_tabs(int mx, int my);
  void draw_spell_tooltip(int mx, int my);
  void draw_unlearn_confirm();
  bool click_unlearn_confirm(int mx, int my);
  bool click_spell_list(int mx, int my);
};
