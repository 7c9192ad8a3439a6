// The talent altar (118): the twelve class talents class by class, learning,
// equipping and levelling them, each ability at every level, and the trial's
// accept and cancel. Clicks go to the hit regions the last draw laid down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_TalentAltar : public IDialogBox {
 public:
  static constexpr int kId = 118;
  static constexpr int kWidth = 616;
  static constexpr int kMinHeight = 516;
  static constexpr int kSheet = 100;
  static constexpr int kCancelWindowMs = 4000;

  // Kinds: 0 close, 1 class tab, 2 node, 3 "+" badge, 4 level pill,
  // 5 "+ LEVEL", 6 main button, 7 trial button.
  struct HitRegion {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::int32_t kind = 0;
    std::int32_t value = 0;
  };

  explicit DialogBox_TalentAltar(CGame* owner);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  void on_draw() override;
  bool on_click() override;

  int shown_class() const { return shown_class_; }
  int selected_talent() const { return selected_talent_; }
  int viewing_level() const { return viewing_level_; }
  int window_height() const { return window_height_; }
  const std::vector<HitRegion>& hit_regions() const { return hit_regions_; }
  // What the main button says after the last draw.
  const std::string& main_button_label() const { return main_label_; }
  bool main_button_enabled() const { return main_enabled_; }
  int main_button_top() const { return main_top_; }

 private:
  void select_first_of_class();
  int owned_level(int talent) const;
  void add_region(int rx, int ry, int w, int h, int kind, int value);
  void draw_class_tabs(int mx, int my);
  void draw_talent_circle(int mx, int my);
  void draw_points_panel();
  void draw_trial_panel(int mx, int my);
  // Returns the column's bottom edge.
  int draw_talent_details(int mx, int my);
  int draw_ability_card(int top, const char* title, const char* name, const std::string& description,
                        const std::string& footer, std::uint32_t name_colour);
  void draw_main_button(int top, int mx, int my);
  void send_trial(std::uint16_t command);

  int shown_class_ = 1;
  int selected_talent_ = 1;
  int viewing_level_ = 0;
  int window_height_ = kMinHeight;
  std::int32_t cancel_deadline_ = 0;
  std::vector<HitRegion> hit_regions_;
  std::string main_label_;
  bool main_enabled_ = false;
  int main_top_ = 442;
};
