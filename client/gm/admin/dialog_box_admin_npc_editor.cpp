// Window 85's state and talk with the server: opening on an object, the
// snapshot and step answers, typing a value and sending it, and its clicks.
#include "client/gm/admin/dialog_box_admin_npc_editor.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "client/gm/admin/admin_frame.h"
#include "client/gm/admin/npc_editor_layout.h"
#include "client/gm/gm_rights.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/chat/text_input_manager.h"

using namespace npc_editor;

namespace {

constexpr std::uint32_t kRequestId = 0x1E000001;
constexpr std::uint16_t kSnapshotRequest = 1;
constexpr std::uint16_t kValueChange = 3;
constexpr std::uint16_t kStepRequest = 9;
constexpr std::uint16_t kFieldSetAnswer = 4;
constexpr std::uint16_t kStepAnswer = 10;
constexpr std::size_t kSnapshotRequestLength = 10;
constexpr std::size_t kValueChangeLength = 14;
constexpr std::size_t kStepRequestLength = 10;
constexpr std::uint8_t kStepNext = 1;
constexpr std::uint8_t kStepPrevious = 0xFF;
constexpr int kDropEditorId = 86;
// The window sits this far in from the screen's right edge.
constexpr int kRightInset = 380;
constexpr unsigned char kInputMax = 16;
constexpr char kValueCharacters[] = "0123456789-";
// The typing box lives off screen until the draw moves it onto its cell.
constexpr int kOffScreen = -9999;

template <std::size_t N>
void put_u16(std::array<std::uint8_t, N>& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
template <std::size_t N>
void put_u32(std::array<std::uint8_t, N>& b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::int16_t reply_i16(const std::uint8_t* message, std::size_t at) {
  return static_cast<std::int16_t>(message[at] | (message[at + 1] << 8));
}

}  // namespace

DialogBox_AdminNpcEditor::DialogBox_AdminNpcEditor(CGame* game) : IDialogBox(kId, game) {
  set_rect(0, 0, kWidth, kHeight);
}

DialogBox_AdminNpcEditor::~DialogBox_AdminNpcEditor() { text_input_manager::release_if_bound(edit_text); }

bool DialogBox_AdminNpcEditor::on_enable(int type, std::int64_t, int, const char*) {
  if (!gm_rights::held(player())) return false;
  // A value typed for the object shown before must not reach the new one.
  commit_npc_edit(false);
  // Placed on the logical screen the interface is drawn on, whatever the
  // real window's size.
  const auto& layout = qm::shared::render::get_screen_layout();
  set_rect(static_cast<std::int16_t>(layout.logical_width - kRightInset),
           static_cast<std::int16_t>((layout.logical_height - kHeight) / 2), kWidth, kHeight);
  loaded = false;
  object_index = type;
  status = kLoading;
  change_status = kNoChange;
  sub_tab = 0;
  request_npc_snapshot(object_index);
  return true;
}

bool DialogBox_AdminNpcEditor::on_disable() {
  commit_npc_edit(false);
  loaded = false;
  object_index = -1;
  npc_value_zones.clear();
  return true;
}

void DialogBox_AdminNpcEditor::request_npc_snapshot(std::int32_t index) {
  std::array<std::uint8_t, kSnapshotRequestLength> m{};
  put_u32(m, 0, kRequestId);
  put_u16(m, 4, kSnapshotRequest);
  put_u16(m, 6, static_cast<std::uint16_t>(index));
  send_message(m.data(), m.size(), false);
}

void DialogBox_AdminNpcEditor::request_npc_step(int direction) {
  // Index 0 is an object like any other: the server answers its step.
  if (object_index < 0) return;
  std::array<std::uint8_t, kStepRequestLength> m{};
  put_u32(m, 0, kRequestId);
  put_u16(m, 4, kStepRequest);
  put_u16(m, 6, static_cast<std::uint16_t>(object_index));
  m[8] = direction >= 0 ? kStepNext : kStepPrevious;
  send_message(m.data(), m.size(), false);
}

void DialogBox_AdminNpcEditor::on_npc_snapshot(const std::uint8_t* message, std::size_t length) {
  if (message == nullptr || length < kIndexAt + 2) return;
  if (reply_i16(message, kIndexAt) != object_index) return;
  status = message[kStatusAt];
  if (status != 0) {
    loaded = false;
    return;
  }
  snapshot.fill(0);
  std::memcpy(snapshot.data(), message, std::min(length, kSnapshotLength));
  loaded = true;
}

void DialogBox_AdminNpcEditor::on_npc_step(const std::uint8_t* message, std::size_t length) {
  if (message == nullptr || length < kIndexAt + 2) return;
  // Opening starts from its own object; a closed window must not ask for one.
  if (!enabled) {
    gm_rights::log_reply_for_closed_window(kId, kStepAnswer);
    return;
  }
  const std::int16_t next = reply_i16(message, kIndexAt);
  if (message[kStatusAt] != 0 || next < 0) return;
  commit_npc_edit(false);
  object_index = next;
  loaded = false;
  status = kLoading;
  change_status = kNoChange;
  request_npc_snapshot(object_index);
}

void DialogBox_AdminNpcEditor::on_npc_field_set(const std::uint8_t* message, std::size_t length) {
  if (message == nullptr || length <= kStatusAt) return;
  // Opening clears the line, so a closed window has nothing to keep.
  if (!enabled) {
    gm_rights::log_reply_for_closed_window(kId, kFieldSetAnswer);
    return;
  }
  change_status = message[kStatusAt];
}

void DialogBox_AdminNpcEditor::begin_npc_value_edit(std::uint8_t field_id, std::int32_t value) {
  text_input_manager::end_input();
  edit_field = field_id;
  edit_text = std::to_string(value);
  text_input_manager::instance().start_input(kOffScreen, kOffScreen, kInputMax, edit_text, false,
                                             kValueCharacters);
}

void DialogBox_AdminNpcEditor::commit_npc_edit(bool commit) {
  if (edit_field == 0) return;
  text_input_manager::end_input();
  // The wire value is 32 bits: anything that is not one whole signed number
  // of that size ("12-5", "-", 2^31) goes nowhere.
  const auto value = commit ? gm_admin::typed_number(edit_text, true) : std::nullopt;
  if (value) {
    std::array<std::uint8_t, kValueChangeLength> m{};
    put_u32(m, 0, kRequestId);
    put_u16(m, 4, kValueChange);
    put_u16(m, 6, static_cast<std::uint16_t>(object_index));
    m[8] = edit_field;
    put_u32(m, 10, static_cast<std::uint32_t>(*value));
    // The line waits for this change's own answer.
    change_status = kNoChange;
    send_message(m.data(), m.size(), false);
  }
  edit_field = 0;
  edit_text.clear();
}

bool DialogBox_AdminNpcEditor::on_click() {
  if (!gm_rights::held(player())) {
    close();
    return true;
  }
  const int px = scaled_mouse_x();
  const int py = scaled_mouse_y();
  // Whatever was clicked, the value being typed goes out first.
  if (typing()) commit_npc_edit(true);
  for (const value_zone& z : npc_value_zones) {
    if (gm_admin::inside(px, py, z.x, z.y, z.w, z.h)) {
      begin_npc_value_edit(z.field_id, z.value);
      return true;
    }
  }
  if (gm_admin::in_close_box(x, y, kWidth, px, py)) {
    close();
    return true;
  }
  for (int i = 0; i < kSubtabCount; ++i) {
    if (gm_admin::inside(px, py, x + kSubtabLeft + kSubtabStep * i, y + kSubtabTop, kSubtabStep, kSubtabHeight)) {
      sub_tab = static_cast<std::uint8_t>(i);
      return true;
    }
  }
  for (int j = 0; j < kButtonCount; ++j) {
    if (!gm_admin::inside(px, py, x + kButtonLeft + kButtonStep * j, y + kButtonTop, kButtonWidth, kButtonHeight)) {
      continue;
    }
    switch (j) {
      case kPrevButton: request_npc_step(-1); break;
      case kDropsButton:
        if (loaded) enable_dialog(kDropEditorId, i32_at(snapshot, kDropTableAt), 0, 0, nullptr);
        break;
      case kCloseButton: close(); break;
      case kNextButton: request_npc_step(1); break;
      default: break;
    }
    return true;
  }
  return false;
}
