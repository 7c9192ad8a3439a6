// Window 68 "Traps": the player fills the four belt slots from the seven
// trap kinds on a ring, and can hide the trap bar.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/traps/trap_kinds.h"

class DialogBox_TrapConfig : public IDialogBox {
 public:
  static constexpr int kId = kTrapConfigWindowId;
  static constexpr int kWidth = 420;
  static constexpr int kHeight = 350;
  static constexpr int kHeaderHeight = 34;
  static constexpr std::int32_t kRefusalShownMs = 2500;
  // The refusal line is kept within this many bytes.
  static constexpr std::size_t kRefusalBytes = 95;

  explicit DialogBox_TrapConfig(CGame* owner);

  void on_draw() override;
  bool on_click() override;

  // The belt slot of the ring under a window-relative point, -1 for the
  // centre disc and outside the ring.
  static int belt_slot_at(int px, int py);
  // The refusal line while it is still shown at `now`, else empty.
  std::string shown_refusal(std::int32_t now) const;

  std::uint8_t picked_kind = 1;
  std::string refusal;
  std::int32_t refusal_time = 0;

 private:
  // A click on the ring slot: empties, refuses or fills it.
  void click_slot(int slot);
  void draw_ring(int mx, int my);
  void draw_list(int mx, int my);
  void draw_footer(int mx, int my);
};

// "You need {spell} for the {kind}." through the translated pattern, cut at
// a character boundary within `max_bytes`.
std::string trap_spell_refusal(const char* spell_name, const char* kind_name, std::size_t max_bytes);
