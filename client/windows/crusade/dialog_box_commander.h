// Window 36: the crusade commander's post. On the battlefield map the
// commander sets the army's teleport point and the constructors' build spot,
// teleports there, and recruits war units with construction points.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_Commander : public IDialogBox {
 public:
  static constexpr int kId = 36;
  static constexpr std::uint8_t kMapTab = 0;
  static constexpr std::uint8_t kTeleportTab = 1;
  static constexpr std::uint8_t kTroopsTab = 3;
  static constexpr std::uint8_t kWorksTab = 4;
  // How long the battlefield data stays fresh.
  static constexpr std::uint32_t kRefreshMs = 10001;

  explicit DialogBox_Commander(CGame* owner);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  void on_update() override;
  void on_draw() override;
  // False in every case: the click is never reported as taken.
  bool on_click() override;

  std::uint8_t tab = kMapTab;
  std::int32_t faction_choice = 0;
  bool help_open = false;

 private:
  void draw_troops();
  void draw_points_line();
  void click_troops();
  void send_map_command(std::uint16_t command);
  void teleport();
};
