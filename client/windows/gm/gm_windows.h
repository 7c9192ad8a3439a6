// The game-master tool windows as far as the server's answers reach them:
// each keeps what it was last handed, whole, until its own pages read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"
#include "client/ui/dialogs/dialog_manager.h"

// The tester menu is dialog_id::kTesterMenu.
namespace gm_window_id {
inline constexpr int kItemCreator = 54;
inline constexpr int kAdminNpcEditor = 85;
inline constexpr int kAdminDropEditor = 86;
}  // namespace gm_window_id

// A message as it was received (id and type included).
struct GmMessage {
  std::vector<std::uint8_t> bytes;
  int received = 0;

  void take(const std::uint8_t* data, std::size_t length);
};

class DialogBox_ItemCreator : public IDialogBox {
 public:
  explicit DialogBox_ItemCreator(CGame* owner) : IDialogBox(gm_window_id::kItemCreator, owner) {}
  void on_draw() override {}
  bool on_click() override { return false; }
  void on_notification(const std::uint8_t* bytes, std::size_t length) {
    notification.take(bytes, length);
  }
  GmMessage notification;
};

class DialogBox_AdminNpcEditor : public IDialogBox {
 public:
  explicit DialogBox_AdminNpcEditor(CGame* owner)
      : IDialogBox(gm_window_id::kAdminNpcEditor, owner) {}
  void on_draw() override {}
  bool on_click() override { return false; }
  // The NPC record the editor asked for.
  void on_npc_record(const std::uint8_t* bytes, std::size_t length) { record.take(bytes, length); }
  // The answer to a change of one of the NPC's values.
  void on_npc_step(const std::uint8_t* bytes, std::size_t length) { step.take(bytes, length); }
  GmMessage record;
  GmMessage step;
};

class DialogBox_AdminDropEditor : public IDialogBox {
 public:
  explicit DialogBox_AdminDropEditor(CGame* owner)
      : IDialogBox(gm_window_id::kAdminDropEditor, owner) {}
  void on_draw() override {}
  bool on_click() override { return false; }
  void on_drop_table(const std::uint8_t* bytes, std::size_t length) { table.take(bytes, length); }
  GmMessage table;
};
