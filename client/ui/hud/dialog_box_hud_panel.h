// Window 29, always open in the world: chooses the HUD presentation from the
// style setting each frame and, in the classic style, draws the bottom bar
// and answers its clicks.
#pragma once

#include <cstdint>
#include <string>

#include "client/ui/dialogs/dialog_box.h"
#include "client/ui/hud/hud_trail.h"

namespace qm::hud {

inline constexpr int kHudPieceFirst = 95;
inline constexpr int kHudPieceLast = 109;
inline constexpr int kHotbarWindow = 122;
inline constexpr int kClassicReserve = 53;
inline constexpr int kBarOnlyReserve = 4;
inline constexpr int kClassicBarSprite = 64;

// One window button of the classic bar; x values relative to the bar's left edge.
struct ClassicMenuButton {
  int x0;
  int x1;
  int draw_x;
  int frame;
  const char* tooltip;
  int window;
};
inline constexpr ClassicMenuButton kClassicMenuButtons[6] = {
    {410, 447, 412, 6, "Character", 1},  {447, 484, 449, 7, "Inventory", 2},
    {484, 521, 486, 8, "Magics", 3},     {521, 558, 523, 9, "Skills", 15},
    {558, 595, 560, 10, "Chat Log", 10}, {595, 631, 597, 11, "System Menu", 19},
};

// One classic gauge: the fill width, the width of the empty overlay still shown
// and the number printed (raw for HP, capped for MP and SP).
struct ClassicGauge {
  int fill = 0;
  int empty = 0;
  std::string text;
};
ClassicGauge classic_gauge(int value, int max, int width, bool raw_text);

// The left edge of the 640-pixel classic bar area on the current layout.
int classic_bar_left();
int hud_style();
bool hud_style_is_one();

}  // namespace qm::hud

bool classic_menu_button_rect(int index, int& x, int& y, int& w, int& h);
bool classic_combat_button_rect(int& x, int& y, int& w, int& h);

class DialogBox_HudPanel : public IDialogBox {
 public:
  explicit DialogBox_HudPanel(CGame* game);

  void on_draw() override;
  bool on_click() override;
  bool on_right_click() override;
  bool contains(int px, int py) const override;
  bool can_drag() const override { return false; }
  bool reserved_query() const override { return false; }

  qm::hud::HudTrail hp_trail;
  qm::hud::HudTrail mp_trail;
  qm::hud::HudTrail sp_trail;
  bool pieces_open = false;

 private:
  void close_pieces();
  void set_pieces_open(bool open);
  void draw_classic_bar();
  void draw_gauges(int ox, int layout_h);
  void draw_controls(int ox, int layout_h);
  void draw_menu_highlight(int ox, int layout_h);
  void draw_critical_count(int ox, int layout_h);
  void draw_talent_or_mount(int ox, int layout_h);
  void draw_timed_effects();
  bool crusade_with_role() const;
};
