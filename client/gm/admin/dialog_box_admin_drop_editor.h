// Window 86: one page of an NPC drop table as the server last sent it, kept
// whether the window is open or not; its pages come later.
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/gm/kept_reply.h"
#include "client/ui/dialogs/dialog_box.h"

class DialogBox_AdminDropEditor : public IDialogBox {
 public:
  static constexpr int kId = 86;
  static constexpr std::size_t kPageLength = 682;

  explicit DialogBox_AdminDropEditor(CGame* game) : IDialogBox(kId, game) {}

  void on_draw() override {}
  bool on_click() override { return false; }

  // Reply 6, the whole message (id at 0, sub-command at 4).
  void on_drop_page(const std::uint8_t* message, std::size_t length) {
    page.keep(message, length, kPageLength);
  }
  // Reply 8 only confirms that a row changed.
  void on_drop_row_changed(const std::uint8_t*, std::size_t) {}

  KeptReply page;
};
