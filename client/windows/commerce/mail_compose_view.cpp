// The compose form: recipient with its history drop-down, subject, body,
// the drop zone and the attachment list with its scrollbar, Send and Cancel.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/game.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/deferred_tooltip.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_text.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/commerce/item_tooltip_forms.h"
#include "client/windows/commerce/mail_texts.h"
#include "client/windows/commerce/mail_view_parts.h"
#include "client/windows/items/item.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"
#include "client/windows/npc/service_window_draw.h"

namespace {

using mail_view::RgbaColor;
using qm::shared::render::IntRect;

constexpr int kHeldItem = 2;
// Valid inventory slots for an attachment are 0 to 49; both uses check the range before indexing.
constexpr int kCarried = 50;
constexpr int kPressHeld = 1;
// The most bytes in one body line. Sixteen lines at a pitch of 14 take 224 pixels, which fits the
// 228 of kBodyArea; raising either count or the pitch needs a taller box.
constexpr std::size_t kBodyPiece = 30;
constexpr std::size_t kBodyLines = 16;
constexpr int kLinePitch = 14;
constexpr int kRowsTop = 72;
constexpr int kRowPitch = 26;
// A row is shown only while its top stays above this.
constexpr int kRowsBottom = 332;
constexpr int kTrackHeight = 258;
constexpr int kHistoryRow = 20;
constexpr int kPictureSide = 22;

// These rectangles are relative to the window's corner. The hit tests take them as they are, while
// the drawing code adds x and y.
constexpr IntRect kHistoryButton{193, 36, 18, 18};
constexpr IntRect kRecipientArea{59, 36, 130, 18};
constexpr IntRect kSubjectArea{59, 62, 130, 18};
constexpr IntRect kBodyArea{14, 106, 189, 228};
// Reaches three pixels past the drawn bar on both sides, so the thin bar is easier to hit.
constexpr IntRect kScrollArea{357, 72, 10, 260};
constexpr IntRect kSendButton{10, 364, 165, 26};
constexpr IntRect kCancelButton{195, 364, 165, 26};

constexpr RgbaColor kDropZone{200, 168, 55, 255};
constexpr RgbaColor kTrack{60, 55, 45, 200};
constexpr RgbaColor kThumb{200, 168, 55, 220};
constexpr RgbaColor kHistoryFill{15, 15, 20, 235};

// The list starts at 54, where the recipient area ends, and so lies over the subject field and the
// body. That is why it is drawn after them and tested for clicks before them.
IntRect history_row(int i) { return {59, 54 + kHistoryRow * i, 130, kHistoryRow}; }
IntRect attachment_row(int i) { return {213, kRowsTop + kRowPitch * i, 145, kRowPitch}; }

}  // namespace

// The body wraps into its lines while it is typed too: the box leaves its
// drawing to the window, which puts the caret on the line that holds it.
void DialogBox_Mail::draw_body(const text_input_manager& box) {
  using namespace mail_view;
  // While the box is bound to the body the text being typed lives in the box, so that copy is
  // shown instead of the member.
  const bool typing = box.is_bound_to(body);
  const std::string shown = typing ? box.get_text() : body;
  // The pieces are views, so the string they were cut from has to stay alive and unchanged until
  // the caret is placed.
  const std::vector<std::string_view> pieces = mail::cut_pieces(shown, kBodyPiece, kBodyLines);
  int line_y = y + 108;
  for (const std::string_view piece : pieces) {
    draw_text_at(x + 16, line_y, std::string(piece).c_str(), kText);
    line_y += kLinePitch;
  }
  if (!typing) return;
  const std::size_t caret = static_cast<std::size_t>(std::max(box.caret_position(), 0));
  std::size_t line = 0;
  std::size_t start = 0;
  // Walks to the line that holds the caret. With pieces of 30 and 15 bytes, caret 30 moves on to
  // column 0 of the second line, and caret 45 stops at the end of the second through the break
  // below. After a single full piece of 30 the caret goes to the start of the still empty next
  // line.
  while (line < pieces.size() && caret >= start + pieces[line].size()) {
    // The end of a text that stops inside a line keeps the caret on it.
    if (caret == shown.size() && line + 1 == pieces.size() && pieces[line].size() < kBodyPiece) break;
    start += pieces[line].size();
    ++line;
  }
  // A body that fills all its lines has no next line for the caret, so none is drawn.
  if (line >= kBodyLines) return;
  const std::string before =
      line < pieces.size() ? std::string(pieces[line].substr(0, caret - start)) : std::string();
  // Only the low 32 bits of the measured value are the width; the mask keeps the upper half out of
  // the caret's position.
  const int before_w =
      static_cast<int>(qm::shared::text::measure_text(0, before.c_str(), 0, false) & 0xFFFFFFFFu);
  const int line_h = qm::shared::text::get_line_height(0, 0);
  text_input_manager::draw_caret(x + 16 + before_w, y + 108 + kLinePitch * static_cast<int>(line),
                                 line_h > 0 ? line_h : kLinePitch, box.now_ms);
}

// Painting order matters: the history list comes after the fields it covers, and the tooltip is
// requested last from the row found under the mouse.
void DialogBox_Mail::draw_compose(int mx, int my) {
  using namespace mail_view;
  const text_input_manager& box = text_input_manager::instance();
  draw_text_at(x + 14, y + 39, mail_text::kTo, kText);
  // A field bound to the input box is skipped, so the stored text is not painted along with what
  // is being typed.
  if (!box.is_bound_to(recipient)) draw_text_at(x + 61, y + 39, recipient.c_str(), kText);
  service_draw::line(x + 59, y + 52, x + 189, y + 52, focus == kRecipientField ? kFocus : kRule);
  const bool history_lit = history_open || service_draw::hit(*this, kHistoryButton, mx, my);
  service_draw::frame(x + kHistoryButton.x, y + kHistoryButton.y, kHistoryButton.width, kHistoryButton.height,
                      history_lit ? kFocus : kRule);
  draw_text_centered(x + kHistoryButton.x, x + kHistoryButton.x + kHistoryButton.width, y + kHistoryButton.y + 2,
                     mail_text::kHistoryButton,
                     recent_recipients.empty() ? kHint : history_lit ? kHover : kText);

  draw_text_at(x + 14, y + 65, mail_text::kSubjectLabel, kText);
  // The placeholder shows only while the subject is empty and not in focus, so it disappears as
  // soon as the field is entered.
  if (subject.empty() && focus != kSubjectField) {
    draw_text_at(x + 61, y + 65, mail_text::kUntitled, kHint);
  } else if (!box.is_bound_to(subject)) {
    draw_text_at(x + 61, y + 65, subject.c_str(), kText);
  }
  service_draw::line(x + 59, y + 78, x + 189, y + 78, focus == kSubjectField ? kFocus : kRule);

  draw_text_at(x + 14, y + 91, mail_text::kMessageLabel, kText);
  service_draw::frame(x + kBodyArea.x, y + kBodyArea.y, kBodyArea.width, kBodyArea.height,
                      focus == kBodyField ? kFocus : kRule);
  if (body.empty() && focus != kBodyField) {
    draw_text_at(x + 16, y + 108, mail_text::kMessageHint, kHint);
  } else {
    draw_body(box);
  }

  if (mouse_cursor::press_state() == kPressHeld && mouse_cursor::selected_type() == kHeldItem) {
    const double t = game != nullptr ? static_cast<double>(game->now_ms) : 0.0;
    RgbaColor zone = kDropZone;
    // The sine is moved from -1..1 to 0..1 and then to 120..255, so the drop zone pulses without
    // vanishing and the cast stays within a byte.
    zone.a = static_cast<std::uint8_t>((std::sin(t * 0.008) * 0.5 + 0.5) * 135.0 + 120.0);
    service_draw::fill(x + 209, y + 36, 151, 318, zone);
    draw_text_centered(x + 215, x + 356, y + 336, mail_text::kDropHere, kText);
  }

  char text[64];
  std::snprintf(text, sizeof text, mail_text::kAttachedCount, attached_count, kMostAttachments);
  draw_text_at(x + 215, y + 39, text, kText);
  std::snprintf(text, sizeof text, mail_text::kGoldPerItem, kGoldPerItem);
  draw_currency_text_colored(game, x + 215, y + 55, text, kText);

  // Clamped on each draw because removing attachments can leave the offset past the new end; when
  // the rows all fit, the upper bound is 0.
  attach_scroll = std::clamp(attach_scroll, 0, std::max(attached_count - kAttachmentRows, 0));
  int hovered_index = -1;
  int hovered_top = 0;
  const CPlayer* record = player();
  // Tops run 72, 98 and so on to 306, so the height admits at most ten rows, even if
  // kAttachmentRows were larger. click_compose repeats the condition, and the two must agree for a
  // click to hit the row that is drawn.
  for (int i = 0; i < kAttachmentRows && kRowsTop + kRowPitch * i < kRowsBottom; ++i) {
    const int index = attach_scroll + i;
    if (index >= attached_count) break;
    const int top = y + kRowsTop + kRowPitch * i;
    const bool hovered = service_draw::hit(*this, attachment_row(i), mx, my);
    if (hovered) {
      service_draw::fill(x + 213, top, 145, 25, kRowHighlight);
      hovered_index = index;
      hovered_top = top;
    }
    // The form keeps slot numbers, not items, so each draw looks the item up again. A missing
    // player, a slot out of range, an empty slot or an unknown id all end in a row with the
    // fallback name and no picture.
    const std::int32_t slot = attached_slots[static_cast<std::size_t>(index)];
    const CItem* item = record != nullptr && slot >= 0 && slot < kCarried
                            ? record->inventory[static_cast<std::size_t>(slot)].get()
                            : nullptr;
    const CItem* definition = item != nullptr && game != nullptr ? game->get_item_config(item->id) : nullptr;
    if (definition != nullptr) draw_item_picture(*game, *definition, item->colour, x + 227, top + 13, kPictureSide);
    const char* name = definition != nullptr ? definition->name.c_str() : mail_text::kUnknown;
    const std::int32_t amount = attached_amounts[static_cast<std::size_t>(index)];
    char row[64];
    // Cut on a character first, so the byte cut of the pattern finds nothing to split.
    if (amount >= 1) {
      // The name gives up four characters to make room for the amount. The temporary string lives
      // until the call ends, so its pointer is valid for the formatting.
      std::snprintf(row, sizeof row, mail_text::kRowNameAmount, std::string(mail::cut_text(name, 13)).c_str(), amount);
    } else {
      std::snprintf(row, sizeof row, mail_text::kRowName, std::string(mail::cut_text(name, 17)).c_str());
    }
    draw_text_at(x + 243, top + 7, row, hovered ? kHover : kText);
  }
  if (attached_count > kAttachmentRows) {
    service_draw::fill(x + 360, y + kRowsTop, 4, kTrackHeight, kTrack);
    const int thumb = attachment_thumb_height(attached_count);
    // The thumb moves over what the track has left beside it: with a thumb of 58, a last offset of
    // 4 and an offset of 2 it sits 200 * 2 / 4 = 100 down. At the last offset it ends exactly at
    // the track's end.
    const int top = y + kRowsTop + (kTrackHeight - thumb) * attach_scroll / std::max(attached_count - kAttachmentRows, 1);
    service_draw::fill(x + 360, top, 4, thumb, kThumb);
  }

  // The button shows the full price: the base postage plus the fee for each attachment.
  std::snprintf(text, sizeof text, mail_text::kSend, kPostage + attached_count * kGoldPerItem);
  draw_currency_button(game, x + kSendButton.x, y + kSendButton.y, kSendButton.width, kSendButton.height, text,
                       service_draw::hit(*this, kSendButton, mx, my), true, false);
  service_draw::button(*this, kCancelButton, mail_text::kCancel, mx, my);
  if (!status_text.empty()) draw_text_centered(x, x + kWidth, y + 346, status_text.c_str(), kHover);

  if (history_open && !recent_recipients.empty()) {
    // Capped in the same way as in click_compose, so the rows drawn are the rows that can be
    // clicked.
    const int rows = static_cast<int>(std::min(recent_recipients.size(), mail::kMostRecipients));
    service_draw::fill(x + 59, y + 54, 130, kHistoryRow * rows, kHistoryFill);
    service_draw::frame(x + 59, y + 54, 130, kHistoryRow * rows, kRule);
    for (int i = 0; i < rows; ++i) {
      const IntRect r = history_row(i);
      const bool hovered = service_draw::hit(*this, r, mx, my);
      if (hovered) service_draw::fill(x + r.x, y + r.y, r.width, r.height, kRowHighlight);
      draw_text_at(x + 67, y + r.y + 4, recent_recipients[static_cast<std::size_t>(i)].c_str(), hovered ? kHover : kText);
    }
  }
  if (hovered_index >= 0) draw_compose_tooltip(hovered_index, hovered_top);
}

// Tests the areas from the topmost down and stops at the first hit. Returns true when the click
// was used and false when it met nothing on the form.
bool DialogBox_Mail::click_compose(int mx, int my) {
  if (history_open && !recent_recipients.empty()) {
    const int rows = static_cast<int>(std::min(recent_recipients.size(), mail::kMostRecipients));
    for (int i = 0; i < rows; ++i) {
      if (!service_draw::hit(*this, history_row(i), mx, my)) continue;
      history_open = false;
      // The input box may still be bound to the recipient, so it is ended before the string is
      // replaced and started again after it.
      end_own_input();
      recipient = recent_recipients[static_cast<std::size_t>(i)];
      type_into(kRecipientField);
      return true;
    }
  }
  if (service_draw::hit(*this, kHistoryButton, mx, my)) {
    // Toggles the list, but with no recent recipients it stays closed.
    history_open = !history_open && !recent_recipients.empty();
    return true;
  }
  // A click that gets this far missed both the list and its button, so the list closes, and the
  // click still goes on to what lies under it.
  history_open = false;
  if (service_draw::hit(*this, kRecipientArea, mx, my)) {
    type_into(kRecipientField);
    return true;
  }
  if (service_draw::hit(*this, kSubjectArea, mx, my)) {
    type_into(kSubjectField);
    return true;
  }
  // Rows come before the scroll strip: column 357 belongs to both, and there the row wins. A click
  // on a row removes that attachment.
  for (int i = 0; i < kAttachmentRows && kRowsTop + kRowPitch * i < kRowsBottom; ++i) {
    if (attach_scroll + i >= attached_count) break;
    if (service_draw::hit(*this, attachment_row(i), mx, my)) {
      remove_attachment(attach_scroll + i);
      return true;
    }
  }
  if (attached_count > kAttachmentRows && service_draw::hit(*this, kScrollArea, mx, my)) {
    const int last = attached_count - kAttachmentRows;
    // Splits the strip into last + 1 equal bands, one for each offset. With last 4, a click 130
    // down gives 5 * 130 / 260 = 2, and one at 259 gives 4; the clamp covers the edges.
    attach_scroll = std::clamp((last + 1) * (my - y - kRowsTop) / kScrollArea.height, 0, last);
    return true;
  }
  if (service_draw::hit(*this, kBodyArea, mx, my)) {
    type_into(kBodyField);
    return true;
  }
  if (service_draw::hit(*this, kSendButton, mx, my)) {
    send();
    return true;
  }
  if (service_draw::hit(*this, kCancelButton, mx, my)) {
    leave_compose();
    return true;
  }
  return false;
}

// Looks the item up again and gives up quietly if it is gone. What the deferred call needs is
// captured by value, with a copy of the item, so a later change to the inventory slot cannot leave
// it with a dangling item; only the game object is held by pointer and must still exist when the
// tooltip is drawn.
void DialogBox_Mail::draw_compose_tooltip(int index, int row_top) {
  const CPlayer* record = player();
  const std::int32_t slot = attached_slots[static_cast<std::size_t>(index)];
  if (record == nullptr || game == nullptr || slot < 0 || slot >= kCarried) return;
  const CItem* item = record->inventory[static_cast<std::size_t>(slot)].get();
  if (item == nullptr) return;
  // Above the bag and any window drawn after this one.
  set_deferred_tooltip([owner = game, shown = *item, amount = attached_amounts[static_cast<std::size_t>(index)],
                        left = static_cast<int>(x), top = static_cast<int>(y), row_top] {
    draw_mail_compose_item_tooltip(*owner, shown, amount, left, top, row_top);
  });
}
