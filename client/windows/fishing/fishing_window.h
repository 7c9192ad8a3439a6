// The fishing offer: the catch with its icon, its value and chance, and one
// button that tries at the player's tile. The game screen's fishing flag is
// set while the window is open.
#pragma once

#include <array>
#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_Fishing : public IDialogBox {
 public:
  static constexpr int kId = 24;
  static constexpr int kNameCapacity = 32;
  static constexpr int kButtonX = 160;
  static constexpr int kButtonY = 70;
  static constexpr int kButtonW = 94;
  static constexpr int kButtonH = 21;
  static constexpr int kCastSound = 14;

  explicit DialogBox_Fishing(CGame* game);

  // (state, chance in percent, value in gold, item name); an open window keeps
  // the offer it shows.
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  void on_draw() override;
  bool on_click() override;

  // 0: the offer and its button; anything else: the body only.
  std::uint8_t state = 0;
  std::array<char, kNameCapacity> item_name{};
  std::int32_t probability = 0;
  std::int32_t value = 0;
};
