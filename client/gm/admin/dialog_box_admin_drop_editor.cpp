// Window 86: shows the server's copy of one drop table a page at a time and
// sends single-cell changes; nothing is kept on the client beyond the last
// page the server sent.
#include "client/gm/admin/dialog_box_admin_drop_editor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "client/gm/admin/admin_frame.h"
#include "client/gm/gm_rights.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/chat/text_input_manager.h"

namespace {

// Keeps one page of a drop table and turns it into rows to read and cells to click. Opening stores
// the table id and asks for page 0; on_drop_page accepts an answer for that table and copies it,
// and on_draw reads the numbers straight out of the copied bytes. A draw also rebuilds
// drop_cell_zones, which on_click searches to start typing in a cell. One cell is typed at a time,
// marked by a non-zero edit_column, and commit_drop_edit ends it. Sending a change leaves the copy
// as it is, so a new number shows once the server sends the page again.
constexpr std::uint32_t kRequestId = 0x1E000001;
constexpr std::uint16_t kPageRequest = 5;
constexpr std::uint16_t kCellChange = 7;
constexpr std::uint16_t kRowChangeAnswer = 8;
constexpr std::size_t kPageRequestLength = 14;
// The table id sits at 6, the row key at 10, the column at 14, the page at 15 and the value at 18;
// bytes 16 and 17 stay zero.
constexpr std::size_t kCellChangeLength = 22;

// Page fields, at their message offsets.
constexpr std::size_t kStatusAt = 6;
constexpr std::size_t kPageIndexAt = 7;
constexpr std::size_t kPageCountAt = 8;
constexpr std::size_t kRowCountAt = 9;
constexpr std::size_t kTableIdAt = 10;
constexpr std::size_t kTableNameAt = 14;
constexpr std::size_t kTableNameWidth = 48;
// Row fields, from the row's start.
constexpr std::size_t kWeightAt = 4;
constexpr std::size_t kMinimumAt = 8;
constexpr std::size_t kMaximumAt = 12;
constexpr std::size_t kTierAt = 16;
constexpr std::size_t kItemTextAt = 20;
// The text closes the row: 20 + 42 = 62, which is kRowLength, so ten rows after the 62-byte head
// make the 682 bytes of kPageLength.
constexpr std::size_t kItemTextWidth = 42;

// The page index travels as one byte.
constexpr std::int32_t kLastSendablePage = 255;

constexpr std::uint8_t kNoPermission = 1;
constexpr std::uint8_t kDatabaseError = 3;
constexpr unsigned char kTypedDigits = 12;

constexpr const char* kTitle = "Drop Table";
constexpr const char* kNoPermissionText = "No permission (GM only)";
constexpr const char* kDatabaseErrorText = "DB error";
constexpr const char* kLoadingText = "Loading drop table...";
constexpr const char* kEmptyCategory = "---";
constexpr const char* kRowChanged = "Row changed";
constexpr const char* kChangeRefused = "Change refused";

struct column {
  const char* label;
  int x;
  int w;
  std::uint8_t edit;  // 0: shown only
};
// The edit numbers must stay within 1 to 4 and agree with the order of values in on_draw. x is
// where the text starts; the clickable box begins two pixels to its left.
constexpr column kColumns[] = {
    {"Cat", 14, 38, 0},  {"Item", 56, 220, 0}, {"Wgt", 280, 56, 1}, {"BPS", 340, 56, 0},
    {"Min", 402, 44, 2}, {"Max", 450, 44, 3},  {"Tier", 498, 44, 4}, {"ID", 546, 76, 0},
};
constexpr int kCategoryX = 14;
constexpr int kItemX = 56;
constexpr int kBpsX = 340;
constexpr int kKeyX = 546;

constexpr int kTitleLineY = 28;
constexpr int kSumLineY = 42;
constexpr int kLabelsY = 64;
constexpr int kRuleY = 78;
constexpr int kRowsY = 84;
constexpr int kRowStep = 20;
constexpr int kRowLeft = 12;
constexpr int kRowWidth = 616;
constexpr int kCellHeight = 14;
constexpr int kStatusLineY = 227;
// Under the tenth row, above the buttons.
constexpr int kChangeLineY = 414;
constexpr int kButtonsLeft = 162;
constexpr int kButtonStep = 108;
constexpr int kButtonsY = 436;
constexpr int kButtonW = 100;
constexpr int kButtonH = 22;
constexpr const char* kButtonLabels[] = {"Prev", "Next", "Close"};

constexpr gm_admin::RgbaColor kRowHover{30, 30, 30, 180};

void put_u16(std::uint8_t* at, std::uint16_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}
void put_u32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
// Each byte is widened to unsigned before its shift, since a top byte of 0x80 or more shifted by
// 24 would not fit a signed int. FF FF FF FF reads as -1.
std::int32_t i32_at(const std::uint8_t* at) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
                                   (static_cast<std::uint32_t>(at[2]) << 16) |
                                   (static_cast<std::uint32_t>(at[3]) << 24));
}
std::int16_t i16_at(const std::uint8_t* at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
}
// Up to the first NUL, never past the field.
std::string field_text(const std::uint8_t* at, std::size_t width) {
  const auto* begin = reinterpret_cast<const char*>(at);
  const auto* nul = static_cast<const char*>(std::memchr(begin, '\0', width));
  return std::string(begin, nul != nullptr ? static_cast<std::size_t>(nul - begin) : width);
}

std::string number_text(std::int32_t v) { return std::to_string(v); }

// The status byte of a row change: 0 done, 1 not a game master, other a refusal.
const char* change_text(std::uint8_t status) {
  switch (status) {
    case 0: return kRowChanged;
    case kNoPermission: return kNoPermissionText;
    default: return kChangeRefused;
  }
}

}  // namespace

DialogBox_AdminDropEditor::DialogBox_AdminDropEditor(CGame* game) : IDialogBox(kId, game) {
  set_rect(0, 0, kWidth, kHeight);
}

// edit_text dies with the window, so the input manager must not stay bound to it.
DialogBox_AdminDropEditor::~DialogBox_AdminDropEditor() { text_input_manager::release_if_bound(edit_text); }

// Returning false refuses the opening before any state is touched. The request comes last because
// request_drop_page reads table_id, which must already be the new one.
bool DialogBox_AdminDropEditor::on_enable(int type, std::int64_t, int, const char*) {
  if (!gm_rights::held(player())) return false;
  // Windows live in the interface's logical screen; the configured window
  // size is in device pixels and would place it off that screen.
  const auto& layout = qm::shared::render::get_screen_layout();
  set_rect(static_cast<std::int16_t>((layout.logical_width - kWidth) / 2),
           static_cast<std::int16_t>((layout.logical_height - kHeight) / 2), kWidth, kHeight);
  commit_drop_edit(false);
  table_id = type;
  status = kLoading;
  change_status = kNoChange;
  loaded = false;
  edit_row_key = 0;
  edit_column = 0;
  edit_text.clear();
  request_drop_page(0);
  return true;
}

bool DialogBox_AdminDropEditor::on_disable() {
  commit_drop_edit(false);
  loaded = false;
  drop_cell_zones.clear();
  return true;
}

// page changes at once, before the server answers, so a second click on Next counts on from the
// page asked for. An index outside 0 to 255 is clamped to fit its byte: 300 asks for 255.
void DialogBox_AdminDropEditor::request_drop_page(std::int32_t page_index) {
  page = std::clamp(page_index, 0, kLastSendablePage);
  std::uint8_t m[kPageRequestLength] = {};
  put_u32(m, kRequestId);
  put_u16(m + 4, kPageRequest);
  put_u32(m + 6, static_cast<std::uint32_t>(table_id));
  m[10] = static_cast<std::uint8_t>(page);
  send_message(m, sizeof m, false);
}

void DialogBox_AdminDropEditor::on_drop_page(const std::uint8_t* message, std::size_t length) {
  if (message == nullptr || length < kTableIdAt + 4) return;
  // An answer for a table opened earlier can still arrive after another was opened; it would
  // otherwise show under the wrong id.
  if (i32_at(message + kTableIdAt) != table_id) return;
  status = message[kStatusAt];
  if (status != 0) {
    loaded = false;
    return;
  }
  // Clearing first keeps a short message from leaving the previous page's rows behind it; bytes
  // beyond kPageLength are ignored.
  page_copy.fill(0);
  std::memcpy(page_copy.data(), message, std::min(length, kPageLength));
  loaded = true;
}

void DialogBox_AdminDropEditor::on_drop_row_changed(const std::uint8_t* message, std::size_t length) {
  if (message == nullptr || length <= kStatusAt) return;
  // Opening clears the line, so a closed window has nothing to keep.
  if (!enabled) {
    gm_rights::log_reply_for_closed_window(kId, kRowChangeAnswer);
    return;
  }
  change_status = message[kStatusAt];
}

void DialogBox_AdminDropEditor::begin_drop_cell_edit(std::int32_t row_key, std::uint8_t column,
                                                     std::int32_t value) {
  // Typing in progress ends before edit_text is rewritten, since the input may be bound to that
  // very string.
  text_input_manager::end_input();
  edit_column = column;
  edit_row_key = row_key;
  edit_text = number_text(value);
  // Placed on the cell by the next draw.
  text_input_manager::instance().start_input(-9999, -9999, kTypedDigits, edit_text, false, "0123456789");
}

// The typing state is cleared whether or not a value goes out, so a refused number such as
// 2147483648 closes the box without a message to the server. A value left unchanged is sent like a
// new one.
void DialogBox_AdminDropEditor::commit_drop_edit(bool commit) {
  if (edit_column == 0) return;
  // Another text box may have taken the input since; ending it blindly would stop that one's
  // typing.
  if (text_input_manager::instance().is_bound_to(edit_text)) text_input_manager::end_input();
  // The value travels in 32 bits; anything the server could not store as
  // typed is refused rather than cut.
  const auto number = commit ? gm_admin::typed_number(edit_text, false) : std::nullopt;
  if (number) {
    std::uint8_t m[kCellChangeLength] = {};
    put_u32(m, kRequestId);
    put_u16(m + 4, kCellChange);
    put_u32(m + 6, static_cast<std::uint32_t>(table_id));
    put_u32(m + 10, static_cast<std::uint32_t>(edit_row_key));
    m[14] = edit_column;
    m[15] = static_cast<std::uint8_t>(page);
    put_u32(m + 18, static_cast<std::uint32_t>(*number));
    // The line waits for this change's own answer.
    change_status = kNoChange;
    send_message(m, sizeof m, false);
  }
  edit_row_key = 0;
  edit_column = 0;
  edit_text.clear();
}

void DialogBox_AdminDropEditor::on_draw() {
  using namespace gm_admin;
  if (!gm_rights::held(player())) {
    close();
    return;
  }
  const int px = scaled_mouse_x();
  const int py = scaled_mouse_y();
  // Cleared before the early return below, so a page that is not loaded leaves nothing to click.
  drop_cell_zones.clear();
  draw_frame(x, y, kWidth, kHeight, kTitle);
  draw_close_box(x, y, kWidth, in_close_box(x, y, kWidth, px, py));

  if (!loaded) {
    // Only 1 and 3 have a line of their own; another status, kLoading among them, shows the
    // loading text.
    const char* line = status == kNoPermission ? kNoPermissionText
                       : status == kDatabaseError ? kDatabaseErrorText
                                                  : kLoadingText;
    const bool refused = status == kNoPermission || status == kDatabaseError;
    text_centred(x, y + kStatusLineY, kWidth, 16, line, refused ? kErrorText : kPlainText);
    return;
  }

  // The count is a byte from the server and can say up to 255; beyond ten rows the reads would run
  // off page_copy.
  const int rows = std::min<int>(page_copy[kRowCountAt], kRowsPerPage);
  const std::string name = field_text(page_copy.data() + kTableNameAt, kTableNameWidth);
  char line[160];
  // The index counts from 0 and is shown from 1, and a page count of 0 is shown as 1, so the line
  // can read Page 1/1 for an empty table.
  std::snprintf(line, sizeof line, "ID %d  %s   Page %d/%d", table_id, name.c_str(),
                page_copy[kPageIndexAt] + 1, std::max<int>(page_copy[kPageCountAt], 1));
  text_at(x + 12, y + kTitleLineY, line, kGoldText);
  // Ten 32-bit weights can add up to more than 32 bits hold, so the sum is 64 bits wide.
  std::int64_t sum = 0;
  for (int r = 0; r < rows; ++r) sum += i32_at(page_copy.data() + kRowsAt + kRowLength * r + kWeightAt);
  std::snprintf(line, sizeof line, "BPS row sum (this page): %lld   (10000 = always after weight roll)",
                static_cast<long long>(sum));
  text_at(x + 12, y + kSumLineY, line, kPlainText);

  for (const column& c : kColumns) text_at(x + c.x, y + kLabelsY, c.label, kGoldText);
  fill_rect(x + kRowLeft, y + kRuleY, kRowWidth, 1, kFrameEdge);

  auto& input = text_input_manager::instance();
  for (int r = 0; r < rows; ++r) {
    const std::uint8_t* row = page_copy.data() + kRowsAt + kRowLength * r;
    const int ry = y + kRowsY + kRowStep * r;
    if (inside(px, py, x + kRowLeft, ry - 2, kRowWidth, kRowStep)) {
      fill_rect(x + kRowLeft, ry - 2, kRowWidth, kRowStep, kRowHover);
    }
    const std::int32_t key = i32_at(row);
    const std::int32_t weight = i32_at(row + kWeightAt);
    const std::string item = field_text(row + kItemTextAt, kItemTextWidth);
    const std::string category = item.empty() ? kEmptyCategory : item.substr(0, 3);
    text_at(x + kCategoryX, ry + 2, category.c_str(), kPlainText);
    text_at(x + kItemX, ry + 2, item.c_str(), kPlainText);
    text_at(x + kBpsX, ry + 2, number_text(weight).c_str(), kPlainText);
    text_at(x + kKeyX, ry + 2, number_text(key).c_str(), kPlainText);

    // Indexed by edit number less one, which is why columns with edit 0 are skipped first. The BPS
    // column above shows the same weight.
    const std::int32_t values[] = {weight, i32_at(row + kMinimumAt), i32_at(row + kMaximumAt),
                                   i16_at(row + kTierAt)};
    for (const column& c : kColumns) {
      if (c.edit == 0) continue;
      const std::int32_t value = values[c.edit - 1];
      const int box_x = x + c.x - 2;
      // Both must match. With nothing being typed edit_column is 0, which no column reaching this
      // line has, so a row whose key is 0 is not mistaken for the edited one.
      if (key == edit_row_key && c.edit == edit_column) {
        fill_rect(box_x, ry, c.w, kCellHeight, kEditFill);
        outline_rect(box_x, ry, c.w, kCellHeight, kEditEdge);
        if (input.is_bound_to(edit_text)) input.set_position(x + c.x, ry + 2);
      } else {
        text_at(x + c.x, ry + 2, number_text(value).c_str(), kValueText);
      }
      drop_cell_zones.push_back({key, c.edit, box_x, ry, c.w, kCellHeight, value});
    }
  }

  if (change_status != kNoChange) {
    text_centred(x, y + kChangeLineY, kWidth, 16, change_text(change_status),
                 change_status == 0 ? kLiveText : kErrorText);
  }

  for (int i = 0; i < 3; ++i) {
    const int bx = x + kButtonsLeft + kButtonStep * i;
    draw_button(bx, y + kButtonsY, kButtonW, kButtonH, kButtonLabels[i],
                inside(px, py, bx, y + kButtonsY, kButtonW, kButtonH));
  }
}

bool DialogBox_AdminDropEditor::on_click() {
  using namespace gm_admin;
  if (!gm_rights::held(player())) {
    close();
    return true;
  }
  const int px = scaled_mouse_x();
  const int py = scaled_mouse_y();
  // Sent before the click is looked at, so the number is not lost when the click closes the
  // window, where on_disable would drop it.
  if (typing()) commit_drop_edit(true);
  for (const cell_zone& z : drop_cell_zones) {
    if (inside(px, py, z.x, z.y, z.w, z.h)) {
      begin_drop_cell_edit(z.row_key, z.column, z.value);
      return true;
    }
  }
  if (in_close_box(x, y, kWidth, px, py)) {
    close();
    return true;
  }
  for (int i = 0; i < 3; ++i) {
    if (!inside(px, py, x + kButtonsLeft + kButtonStep * i, y + kButtonsY, kButtonW, kButtonH)) continue;
    if (i == 0) {
      // Pages 0 and 1 both lead to page 0, so Prev on the first page asks for it again.
      request_drop_page(page >= 2 ? page - 1 : 0);
    } else if (i == 1) {
      // The last page is the server's; before any page has come, only the
      // index's byte limits.
      const int last = loaded ? page_copy[kPageCountAt] - 1 : kLastSendablePage;
      if (page + 1 <= last) request_drop_page(page + 1);
    } else {
      close();
    }
    return true;
  }
  return false;
}
