// Window 53 until the tester menu lands: it keeps the last reply or map list
// each of its entry points was handed, so the routing can be followed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/gm/kept_reply.h"
#include "client/ui/dialogs/dialog_box.h"
#include "client/ui/dialogs/dialog_manager.h"

class DialogBox_TesterMenu : public IDialogBox {
 public:
  explicit DialogBox_TesterMenu(CGame* owner) : IDialogBox(dialog_id::kTesterMenu, owner) {}
  void on_draw() override {}
  bool on_click() override { return false; }

  // The whole reply: id at 0, sub-command at 4.
  void handle_gm_reply(const std::uint8_t* message, std::size_t length);
  void handle_map_editor_reply(const std::uint8_t* message, std::size_t length);
  // The notification as received: id at 0, sub-code 2667 at 4, payload from 6.
  void on_map_list(const std::uint8_t* message, std::size_t length);

  KeptReply gm_reply;
  KeptReply map_editor_reply;
  KeptReply map_list;
};
