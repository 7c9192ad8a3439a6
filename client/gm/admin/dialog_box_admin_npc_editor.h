// Window 85: one live NPC as the server last described it. It keeps the
// snapshot and the step answers whether it is open or not; its pages come later.
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/gm/kept_reply.h"
#include "client/ui/dialogs/dialog_box.h"

class DialogBox_AdminNpcEditor : public IDialogBox {
 public:
  static constexpr int kId = 85;
  static constexpr std::size_t kSnapshotLength = 158;
  // Status at 6 and the new object index at 10.
  static constexpr std::size_t kStepLength = 14;

  explicit DialogBox_AdminNpcEditor(CGame* game) : IDialogBox(kId, game) {}

  void on_draw() override {}
  bool on_click() override { return false; }

  // Reply 2, the whole message (id at 0, sub-command at 4).
  void on_npc_snapshot(const std::uint8_t* message, std::size_t length) {
    snapshot.keep(message, length, kSnapshotLength);
  }
  // Reply 10.
  void on_npc_step(const std::uint8_t* message, std::size_t length) {
    step.keep(message, length, kStepLength);
  }
  // Reply 4 only confirms that a field was set.
  void on_npc_field_set(const std::uint8_t*, std::size_t) {}

  KeptReply snapshot;
  KeptReply step;
};
