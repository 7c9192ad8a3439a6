// The level-up settings window (12), the character window's LEVEL SET. tab:
// the six attributes with plus and minus, the points left, OK sending the
// chosen increments, MAJESTIC switching to the majestic stat window, and
// before a class is chosen the four class presets (their pictures come
// through the renderer's image cache, read once).
#pragma once

#include <array>
#include <cstdint>

#include "client/render/render_types.h"
#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/character/f5_hosted.h"

class DialogBox_LevelUpSetting : public IDialogBox, public f5_hosted {
 public:
  static constexpr int kId = 12;
  static constexpr int kClassLevel = 5;
  explicit DialogBox_LevelUpSetting(CGame* game);

  void on_draw() override {}
  bool on_click() override { return false; }
  bool contains(int, int) const override { return false; }
  bool can_drag() const override { return false; }
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;

  void draw_in_host() override;
  bool click_in_host() override;

  bool click_stat_button(int row);
  bool class_offer_open() const;
  bool increments_pending() const;
  bool majestic_available() const;

  struct Preset {
    const char* name;
    const char* role;
    const char* image;
    std::array<int, 6> increments;
  };
  // The preset `index` (0..3) with the server's class points filled in.
  Preset preset(int index) const;
  static int preset_cost(const Preset& preset);

  std::int32_t points_at_open = 0;

};

// One line of font 0 centred across (x, y, width, 16).
void draw_centered_label(int x, int y, int width, const char* text, qm::shared::render::RgbaColor colour, int size);
