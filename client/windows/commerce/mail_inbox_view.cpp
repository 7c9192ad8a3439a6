// The inbox: fourteen rows of mail with their markers, the blinking unread
// subjects, the compose button and the refresh count.
#include <cstdio>
#include <string>

#include "client/ui/dialogs/window_scale.h"
#include "client/windows/commerce/mail_texts.h"
#include "client/windows/commerce/mail_view_parts.h"
#include "client/windows/npc/service_window_draw.h"

namespace {

using mail_view::RgbaColor;

constexpr int kRowsTop = 48;
constexpr int kRowPitch = 22;
// The click band stops a pixel short of the pitch: the lowest pixel row of a
// row belongs to no mail.
constexpr int kRowHitHeight = 21;
// Row 13 starts at 48 + 22 * 13 = 334 and is tested; row 14 would start at 356, past this limit,
// so the click loop covers fourteen rows.
constexpr int kLastRowTop = 355;
constexpr std::size_t kSubjectShown = 24;
constexpr std::size_t kSenderShown = 11;

constexpr RgbaColor kItemsMarker{80, 220, 80, 255};
constexpr RgbaColor kReadSubject{200, 200, 200, 255};
constexpr RgbaColor kUnreadLit{255, 215, 50, 255};
constexpr RgbaColor kUnreadDim{80, 210, 255, 255};

constexpr qm::shared::render::IntRect kComposeButton{10, 366, 180, 26};
constexpr qm::shared::render::IntRect kCountArea{250, 366, 110, 26};

}  // namespace

void DialogBox_Mail::draw_inbox(int mx, int my) {
  using namespace mail_view;
  draw_text_at(x + 14, y + 29, mail_text::kTitleHead, kText);
  draw_text_centered(x + 125, x + 235, y + 29, mail_text::kSenderHead, kText);
  draw_text_at(x + 283, y + 29, mail_text::kDateHead, kText);
  rule(x + 8, y + 44, 354);

  for (int i = 0; i < kInboxRows; ++i) {
    // The cast wraps a negative scroll to a huge index, so the sign is tested before the index is
    // used; the same test ends the loop early when fewer mails than rows remain.
    const std::size_t index = static_cast<std::size_t>(inbox_scroll) + static_cast<std::size_t>(i);
    if (inbox_scroll < 0 || index >= inbox.size()) break;
    const mail::MailSummary& entry = inbox[index];
    const int top = y + kRowsTop + kRowPitch * i;
    const bool hovered = is_mouse_in(1, kRowsTop + kRowPitch * i, 368, kRowPitch);
    if (hovered) service_draw::fill(x + 8, top - 2, 354, 20, kRowHighlight);
    // The marker goes away once the items are claimed, which on_claim_result can record in this
    // entry without a new list.
    if (entry.has_items != 0 && entry.items_claimed == 0) service_draw::fill(x + 6, top + 8, 5, 5, kItemsMarker);
    // The limit counts bytes, not letters: 24 bytes hold 24 ASCII letters but only 12 two-byte
    // ones.
    const std::string subject_shown =
        entry.subject.empty() ? mail_text::kUntitled : std::string(mail::cut_text(entry.subject, kSubjectShown));
    // Only unread subjects follow `blink`; a read one keeps the same colour in both phases.
    const RgbaColor subject_colour = entry.read != 0 ? kReadSubject : blink ? kUnreadLit : kUnreadDim;
    draw_text_at(x + 14, top + 5, subject_shown.c_str(), subject_colour);
    const std::string sender_shown(mail::cut_text(entry.sender, kSenderShown));
    draw_text_centered(x + 125, x + 235, top + 5, sender_shown.c_str(), hovered ? kHover : kText);
    // A zero time leaves the date column blank instead of showing the epoch's date.
    if (entry.sent_time != 0) draw_text_at(x + 283, top + 5, short_date(*this, entry.sent_time).c_str(), kText);
  }
  if (inbox.empty()) draw_text_centered(x, x + kWidth, y + 108, mail_text::kEmpty, kHint);

  rule(x + 8, y + 360, 354);
  char label[48];
  std::snprintf(label, sizeof label, mail_text::kSendMail, kPostage);
  service_draw::button(*this, kComposeButton, label, mx, my);
  // Counts the whole inbox, including mails scrolled out of sight.
  std::snprintf(label, sizeof label, mail_text::kMailCount, static_cast<int>(inbox.size()));
  draw_text_centered(x + 250, x + 360, y + 373, label, service_draw::hit(*this, kCountArea, mx, my) ? kHover : kText);
}

// Returns true when the click was used. A click on a row only sends a request: the inbox stays in
// view until on_content receives the mail and changes the mode.
bool DialogBox_Mail::click_inbox(int mx, int my) {
  if (service_draw::hit(*this, kComposeButton, mx, my)) {
    enter_compose();
    return true;
  }
  if (service_draw::hit(*this, kCountArea, mx, my)) {
    request_list();
    return true;
  }
  for (int i = 0; kRowsTop + kRowPitch * i <= kLastRowTop; ++i) {
    const std::size_t index = static_cast<std::size_t>(inbox_scroll) + static_cast<std::size_t>(i);
    if (inbox_scroll < 0 || index >= inbox.size()) break;
    if (service_draw::hit(*this, {1, kRowsTop + kRowPitch * i, 368, kRowHitHeight}, mx, my)) {
      request_open(inbox[index].mail_id);
      return true;
    }
  }
  return false;
}
