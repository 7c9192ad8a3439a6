// Window 21: what an NPC says, from a numbered contents text, with an OK,
// Accept/Decline or Next control. The quest handlers write further lines
// into the same table from the window's first line on.
#pragma once

#include <cstdint>

#include "client/render/render_types.h"
#include "client/ui/dialogs/dialog_box.h"

class DialogBox_NpcTalk : public IDialogBox {
 public:
  static constexpr int kId = 21;
  static constexpr int kWidth = 258;
  static constexpr int kHeight = 339;
  static constexpr int kRows = 17;
  static constexpr int kRowHeight = 15;
  static constexpr int kRowsTop = 57;
  // Opening with this first value shows text 500, whose closing the server
  // wants to hear of.
  static constexpr int kTextOffset = 20;
  static constexpr int kReportedText = 500;
  static constexpr std::uint16_t kCmdAccept = 2594;
  static constexpr std::uint16_t kCmdClosed = 2596;

  static constexpr qm::shared::render::IntRect kAcceptRect{30, 292, 75, 21};
  static constexpr qm::shared::render::IntRect kCloseRect{154, 292, 75, 21};
  // The "Next" label is drawn, highlighted and clicked in this one region.
  static constexpr qm::shared::render::IntRect kNextRect{190, 296, 89, 21};
  static constexpr qm::shared::render::IntRect kBarRect{240, 40, 21, 281};

  explicit DialogBox_NpcTalk(CGame* game);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  bool on_click() override;
  int on_press() override;
  void on_draw() override;

  // 0 OK, 1 Accept and Decline, 2 Next; other values show no control.
  std::uint8_t mode = 0;
  std::int16_t scroll = 0;
  std::int32_t text_number = 0;
  // The talk line a quest reward writes from; -1 none.
  std::int32_t current_line = -1;
  // The first talk line a quest offer writes from.
  std::int32_t first_line = 0;

 private:
  bool mouse_in(const qm::shared::render::IntRect& r) const;
  void close_talk();
  int line_count() const;
};
