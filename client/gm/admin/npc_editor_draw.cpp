// Window 85's frame: the refresh it asks for while shown, the object lines,
// the sub-tab grids of values that a click starts typing into, the buttons.
#include <array>
#include <cinttypes>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>

#include "client/core/game.h"
#include "client/gm/admin/admin_frame.h"
#include "client/gm/admin/dialog_box_admin_npc_editor.h"
#include "client/gm/admin/npc_editor_layout.h"
#include "client/gm/gm_rights.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/chat/text_input_manager.h"

using namespace npc_editor;
using gm_admin::RgbaColor;

namespace {

// Draws the NPC window from the last snapshot and keeps that snapshot fresh. A frame checks the
// rights, asks for a new snapshot when the last periodic request is two seconds old and nothing is
// being typed, and then shows either a status line or the full window. Three constant tables say
// which values a sub-tab shows and where they lie in the snapshot; value_of reads them and
// draw_npc_value puts them on screen. draw_npc_value also records a zone for a value that can be
// changed, and on_click works from the zones of the last frame.
constexpr const char* kTitle = "NPC Editor (GM)";
constexpr const char* kNoPermission = "No permission (GM only)";
constexpr const char* kNotFound = "NPC not found";
constexpr const char* kServerError = "Server error";
constexpr const char* kLoadingText = "Loading NPC...";
constexpr const char* kValueSet = "Value set";
constexpr const char* kValueRefused = "Value refused";
constexpr const char* kLive = "LIVE";
constexpr const char* kDead = "DEAD";
constexpr const char* kSubtabLabels[kSubtabCount] = {"Core", "Combat", "AI"};
constexpr const char* kButtonLabels[kButtonCount] = {"Prev", "Drops", "Close", "Next"};

constexpr RgbaColor kTabIdleFill{0, 0, 0, 210};

constexpr int kStatusLineTop = 172;
// Under the longest grid (eight rows), above the buttons.
constexpr int kChangeLineTop = 304;
constexpr int kLineHeight = 16;
constexpr int kLeftColumn = 12;
constexpr int kRightColumn = 172;
constexpr int kNameLeft = 72;
constexpr int kNameTop = 28;
constexpr int kStateTop = 46;
constexpr int kPositionTop = 60;
constexpr int kObjectTop = 74;
constexpr int kEffectTop = 88;
constexpr int kSubtabLabelTop = 112;
constexpr int kSubtabLabelHeight = 18;
constexpr int kValuesTop = 138;
constexpr int kRowHeight = 14;
// The value column and its typing box, from the label's x.
constexpr int kValueOffset = 92;
// The box starts two pixels left of the value and is as tall as a row, so boxes of neighbouring
// rows meet but do not overlap. In the left column it spans 102 to 161, clear of the second
// column's labels at 172.
constexpr int kBoxOffset = 90;
constexpr int kBoxWidth = 60;
constexpr int kBoxHeight = 14;
constexpr int kBoxRaise = 2;
constexpr std::uint8_t kTypeIdField = 0;

enum class width : std::uint8_t { none, i8, u8, i16, i32 };

// One value of the grid: its label, its NPC field id and where the snapshot
// holds it.
struct cell {
  const char* label = nullptr;
  std::uint8_t field_id = 0;
  std::size_t at = 0;
  width kind = width::none;
};
// A right cell left as {} has a null label and is passed over when drawing.
struct row {
  cell left;
  cell right;
};

// The numbers in a cell are its field id and its byte offset in the message. A field id must be
// used once across the three tables, because the id alone marks the typed cell and names the value
// in the change that is sent.
constexpr row kCoreRows[] = {
    {{"ID:", 0, 12, width::i16}, {"Type:", 2, 54, width::i16}},
    {{"HP:", 1, 38, width::i32}, {"Tier:", 3, 64, width::u8}},
    {{"Size:", 4, 65, width::u8}, {"Side:", 5, 90, width::i8}},
    {{"Attribute:", 6, 91, width::i8}, {"DayLimit:", 7, 92, width::i8}},
    {{"Exp min:", 8, 70, width::i32}, {"Exp max:", 9, 74, width::i32}},
    {{"Gold min:", 10, 78, width::i32}, {"Gold max:", 11, 82, width::i32}},
    {{"Drop table:", 12, 86, width::i32}, {}},
};
constexpr row kCombatRows[] = {
    {{"Hit ratio:", 20, 94, width::i32}, {"Def ratio:", 22, 102, width::i32}},
    {{"Magic HR:", 21, 98, width::i32}, {"Magic Res:", 23, 106, width::i32}},
    {{"PA:", 24, 110, width::i32}, {}},
    {{"Atk dice:", 25, 114, width::i32}, {"Dice rng:", 26, 118, width::i32}},
    {{"Magic dmg %:", 27, 122, width::i32}, {"Atk range:", 29, 139, width::i8}},
    {{"Magic Recv %:", 33, 126, width::i32}, {"Magic level:", 28, 138, width::i8}},
    {{"Min bravery:", 30, 140, width::i8}, {"Mana:", 31, 130, width::i32}},
    {{"Max mana:", 32, 134, width::i32}, {}},
};
// The cell at 157 reads the last byte of the 158-byte snapshot; an offset further on would be
// outside the array.
constexpr row kAiRows[] = {
    {{"Act time:", 40, 146, width::i32}, {"Regen time:", 41, 150, width::i32}},
    {{"Search rng:", 42, 154, width::i8}, {"Act limit:", 43, 93, width::i8}},
    {{"Move type:", 44, 155, width::u8}, {"AI level:", 45, 156, width::i8}},
    {{"Atk strat:", 46, 157, width::u8}, {}},
};

std::span<const row> rows_of(std::uint8_t sub_tab) {
  switch (sub_tab) {
    case 1: return kCombatRows;
    case 2: return kAiRows;
    default: return kCoreRows;
  }
}

// The kind decides the sign too: a byte of 0xFF is -1 as i8 and 255 as u8. An empty cell has none
// and gives 0.
template <std::size_t N>
std::int32_t value_of(const std::array<std::uint8_t, N>& snapshot, const cell& c) {
  switch (c.kind) {
    case width::i8: return i8_at(snapshot, c.at);
    case width::u8: return u8_at(snapshot, c.at);
    case width::i16: return i16_at(snapshot, c.at);
    case width::i32: return i32_at(snapshot, c.at);
    case width::none: break;
  }
  return 0;
}

// Null stands for no problem to report; on_draw then shows the loading text, as it does for
// kLoading.
const char* status_text(std::uint8_t status) {
  switch (status) {
    case 1: return kNoPermission;
    case 2: return kNotFound;
    case 3: return kServerError;
    default: return nullptr;
  }
}

// The status byte of a value change: 0 done, 1 not a game master, other a refusal.
const char* change_text(std::uint8_t status) {
  switch (status) {
    case 0: return kValueSet;
    case 1: return kNoPermission;
    default: return kValueRefused;
  }
}

// The name field is not trusted to hold its NUL.
template <std::size_t N>
std::string name_of(const std::array<std::uint8_t, N>& snapshot) {
  std::string name;
  for (std::size_t i = kNameAt; i < kNameAt + kNameWidth && i < N && snapshot[i] != 0; ++i) {
    name.push_back(static_cast<char>(snapshot[i]));
  }
  return name;
}

}  // namespace

void DialogBox_AdminNpcEditor::on_draw() {
  // Rights lost since the last frame close the window before it polls again.
  if (!gm_rights::held(player())) {
    close();
    return;
  }
  // The time is noted when asking, not when answered, so an unanswered request is repeated after
  // two seconds. This runs before the loaded check, so a window showing an error keeps asking and
  // recovers with the next status-0 answer.
  if (object_index >= 0 && !typing() && game != nullptr &&
      game->now_ms - last_refresh >= kRefreshMs) {
    last_refresh = game->now_ms;
    request_npc_snapshot(object_index);
  }
  const int px = scaled_mouse_x();
  const int py = scaled_mouse_y();
  gm_admin::draw_frame(x, y, kWidth, kHeight, kTitle);
  gm_admin::draw_close_box(x, y, kWidth, gm_admin::in_close_box(x, y, kWidth, px, py));
  if (!loaded) {
    npc_value_zones.clear();
    const char* problem = status_text(status);
    gm_admin::text_centred(x, y + kStatusLineTop, kWidth, kLineHeight, problem != nullptr ? problem : kLoadingText,
                           problem != nullptr ? gm_admin::kErrorText : gm_admin::kPlainText);
    return;
  }

  const int left = x + kLeftColumn;
  gm_admin::text_at(left, y + kNameTop, "Name:", gm_admin::kPlainText);
  gm_admin::text_at(x + kNameLeft, y + kNameTop, name_of(snapshot).c_str(), gm_admin::kGoldText);
  const std::int32_t health = i32_at(snapshot, kHealthAt);
  const std::int32_t max_health = i32_at(snapshot, kMaxHealthAt);
  // Either sign is enough for DEAD: the dead byte set, or health at 0 or below.
  const bool alive = u8_at(snapshot, kDeadAt) == 0 && health >= 1;
  gm_admin::text_at(left, y + kStateTop, alive ? kLive : kDead, alive ? gm_admin::kLiveText : gm_admin::kErrorText);
  // Widened before multiplying, as 30000000 * 100 no longer fits 32 bits. The fraction is cut off,
  // so 1 of 300 shows 0% beside LIVE, and a maximum below 1 gives 0 instead of a division by zero.
  const std::int64_t percent = max_health < 1 ? 0 : std::int64_t{health} * 100 / max_health;
  char line[96];
  std::snprintf(line, sizeof line, "HP: %" PRId64 "%%", percent);
  gm_admin::text_at(x + kRightColumn, y + kStateTop, line, gm_admin::kLiveText);
  std::snprintf(line, sizeof line, "Pos: %d, %d   Dir: %d  Act: %d", i16_at(snapshot, kTileXAt),
                i16_at(snapshot, kTileYAt), u8_at(snapshot, kDirectionAt), u8_at(snapshot, kActionAt));
  gm_admin::text_at(left, y + kPositionTop, line, gm_admin::kPlainText);
  std::snprintf(line, sizeof line, "ObjID: %d   Owner: %d   Elite: %d", static_cast<int>(object_index),
                i32_at(snapshot, kOwnerAt), u8_at(snapshot, kEliteAt));
  gm_admin::text_at(left, y + kObjectTop, line, gm_admin::kPlainText);
  std::snprintf(line, sizeof line, "Fx: %d", u8_at(snapshot, kEffectAt));
  gm_admin::text_at(left, y + kEffectTop, line, gm_admin::kPlainText);

  for (int i = 0; i < kSubtabCount; ++i) {
    const int bx = x + kSubtabLeft + kSubtabStep * i;
    const bool current = i == sub_tab;
    // The same rectangle on_click tests, so a tab lights up just where a click would take it.
    const bool hovered = gm_admin::inside(px, py, bx, y + kSubtabTop, kSubtabStep, kSubtabHeight);
    gm_admin::fill_rect(bx, y + kSubtabTop, kSubtabBoxWidth, kSubtabHeight,
                        current ? gm_admin::kTitleBar : kTabIdleFill);
    gm_admin::outline_rect(bx, y + kSubtabTop, kSubtabBoxWidth, kSubtabHeight, gm_admin::kFrameEdge);
    gm_admin::text_centred(bx, y + kSubtabLabelTop, kSubtabBoxWidth, kSubtabLabelHeight, kSubtabLabels[i],
                           current || hovered ? gm_admin::kGoldText : gm_admin::kPlainText);
  }

  // Rebuilt together with the grid, so the zones match the sub-tab on screen.
  npc_value_zones.clear();
  int vy = y + kValuesTop;
  for (const row& r : rows_of(sub_tab)) {
    for (const auto& [c, column] : {std::pair{r.left, kLeftColumn}, std::pair{r.right, kRightColumn}}) {
      if (c.label == nullptr) continue;
      draw_npc_value(x + column, vy, c.label, c.field_id, value_of(snapshot, c), c.field_id != kTypeIdField);
    }
    vy += kRowHeight;
  }

  // Opening, stepping to another NPC and sending a value reset this to kNoChange, so an old answer
  // does not linger beside a new object or change.
  if (change_status != kNoChange) {
    gm_admin::text_centred(x, y + kChangeLineTop, kWidth, kLineHeight, change_text(change_status),
                           change_status == 0 ? gm_admin::kLiveText : gm_admin::kErrorText);
  }

  // Labels are matched by index with the cases in on_click, so the two must be reordered together.
  for (int j = 0; j < kButtonCount; ++j) {
    const int bx = x + kButtonLeft + kButtonStep * j;
    gm_admin::draw_button(bx, y + kButtonTop, kButtonWidth, kButtonHeight, kButtonLabels[j],
                          gm_admin::inside(px, py, bx, y + kButtonTop, kButtonWidth, kButtonHeight));
  }
}

void DialogBox_AdminNpcEditor::draw_npc_value(int vx, int vy, const char* label, std::uint8_t field_id,
                                              std::int32_t value, bool editable) {
  gm_admin::text_at(vx, vy, label, gm_admin::kPlainText);
  // typing() is needed here: when idle, edit_field is 0, the same as the ID cell's field id, and
  // that cell would be drawn as a typing box.
  if (typing() && field_id == edit_field) {
    gm_admin::fill_rect(vx + kBoxOffset, vy - kBoxRaise, kBoxWidth, kBoxHeight, gm_admin::kEditFill);
    gm_admin::outline_rect(vx + kBoxOffset, vy - kBoxRaise, kBoxWidth, kBoxHeight, gm_admin::kEditEdge);
    // begin_npc_value_edit starts the input off screen; this moves it onto its cell and keeps it
    // there if the window moves.
    text_input_manager::instance().set_position(vx + kValueOffset, vy);
  } else {
    gm_admin::text_at(vx + kValueOffset, vy, std::to_string(value).c_str(),
                      editable ? gm_admin::kValueText : gm_admin::kPlainText);
  }
  // Id 0 is kept out even if a caller marks it editable, because an edit begun with field 0 would
  // count as no typing at all and commit_npc_edit would return at once.
  if (editable && field_id != kTypeIdField) {
    npc_value_zones.push_back({field_id, vx + kBoxOffset, vy - kBoxRaise, kBoxWidth, kBoxHeight, value});
  }
}
