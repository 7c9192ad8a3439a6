// Window 85: one live NPC of the map, as the server last described it, with
// its values edited one at a time, a refresh every two seconds and steps to
// the map's other NPCs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_AdminNpcEditor : public IDialogBox {
 public:
  static constexpr int kId = 85;
  static constexpr std::size_t kSnapshotLength = 158;
  // Status at 6 and the new object index at 10.
  static constexpr std::size_t kStepLength = 14;
  static constexpr int kWidth = 340;
  static constexpr int kHeight = 360;
  static constexpr std::uint32_t kRefreshMs = 2000;
  // Reply 2's status while nothing has answered yet.
  static constexpr std::uint8_t kLoading = 255;
  // No value change answered since the window opened or last sent one.
  static constexpr std::uint8_t kNoChange = 255;

  // One editable value as drawn, for the click that follows.
  struct value_zone {
    std::uint8_t field_id = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::int32_t value = 0;
  };

  explicit DialogBox_AdminNpcEditor(CGame* game);
  ~DialogBox_AdminNpcEditor() override;

  void on_draw() override;
  bool on_click() override;
  // `type` is the object index (the object id less 10000).
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;

  // Reply 2, the whole message (id at 0, sub-command at 4).
  virtual void on_npc_snapshot(const std::uint8_t* message, std::size_t length);
  // Reply 10.
  virtual void on_npc_step(const std::uint8_t* message, std::size_t length);
  // Reply 4: its status goes to the status line; the next snapshot shows
  // the value itself.
  void on_npc_field_set(const std::uint8_t* message, std::size_t length);

  // Ends typing; with `commit`, sends the typed value when it is a number.
  void commit_npc_edit(bool commit);
  void request_npc_snapshot(std::int32_t index);
  // 1 for the next NPC, anything negative for the previous one.
  void request_npc_step(int direction);
  void begin_npc_value_edit(std::uint8_t field_id, std::int32_t value);
  void draw_npc_value(int vx, int vy, const char* label, std::uint8_t field_id, std::int32_t value,
                      bool editable);
  bool typing() const { return edit_field != 0; }

  // The last status-0 reply 2, byte for byte (a short one zero-filled).
  std::array<std::uint8_t, kSnapshotLength> snapshot{};
  bool loaded = false;
  std::int32_t object_index = -1;
  std::uint8_t status = kLoading;
  // Status of the last reply 4, for the status line.
  std::uint8_t change_status = kNoChange;
  // 0 Core, 1 Combat, 2 AI.
  std::uint8_t sub_tab = 0;
  std::uint8_t edit_field = 0;
  std::string edit_text;
  // `CGame::now_ms` at the last periodic request.
  std::uint32_t last_refresh = 0;
  std::vector<value_zone> npc_value_zones;
};
