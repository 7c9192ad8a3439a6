// The mailbox's requests and what each server answer changes.
#include <algorithm>
#include <cstdio>

#include "client/windows/commerce/dialog_box_mail.h"
#include "client/windows/commerce/mail_recipient_history.h"
#include "client/windows/commerce/mail_texts.h"
#include "client/windows/items/inventory_manager.h"

namespace {

constexpr char kSuccessColour = 0;
constexpr char kNewMailColour = 3;
constexpr char kFailureColour = 4;
// The event list's line length.
constexpr std::size_t kNoticeBytes = 63;

// Code 0 is the one success. The text serves both the posted line and, on failure, the form's
// status.
const char* send_result_text(std::uint8_t code) {
  switch (code) {
    case 0: return mail_text::kSent;
    case 1: return mail_text::kNoGold;
    case 2: return mail_text::kInboxFull;
    case 3: return mail_text::kNoPlayer;
    default: return mail_text::kUnknownError;
  }
}

// Code 1 has no text of its own and shares the general failure with unknown codes.
const char* claim_result_text(std::uint8_t code) {
  switch (code) {
    case 0: return mail_text::kClaimed;
    case 2: return mail_text::kClaimNoRoom;
    case 3: return mail_text::kAlreadyClaimed;
    default: return mail_text::kClaimFailed;
  }
}

// Null when the mail is not listed. The pointer leads into the vector, so it must not be kept
// across a new list or an erase.
mail::MailSummary* entry_of(std::vector<mail::MailSummary>& inbox, std::uint32_t mail_id) {
  const auto it = std::find_if(inbox.begin(), inbox.end(),
                               [mail_id](const mail::MailSummary& e) { return e.mail_id == mail_id; });
  return it != inbox.end() ? &*it : nullptr;
}

}  // namespace

// Like the other requests, this only sends; the inbox and the open mail change when the answer
// arrives.
void DialogBox_Mail::request_list() {
  const auto message = mail::list_request();
  send_message(message.data(), message.size(), true);
}

void DialogBox_Mail::request_open(std::uint32_t mail_id) {
  const auto message = mail::mail_id_request(mail::kOpenRequest, mail_id);
  send_message(message.data(), message.size(), true);
}

void DialogBox_Mail::request_delete() {
  const auto message = mail::mail_id_request(mail::kDeleteRequest, open_mail.mail_id);
  send_message(message.data(), message.size(), true);
}

void DialogBox_Mail::request_claim(std::uint8_t slot) {
  const auto message = mail::claim_request(open_mail.mail_id, slot);
  send_message(message.data(), message.size(), true);
}

void DialogBox_Mail::on_new_mail(const std::string& sender) {
  char line[128];
  std::snprintf(line, sizeof line, mail_text::kNewMail, sender.c_str());
  post(std::string(mail::cut_text(line, kNoticeBytes)), kNewMailColour);
  // The list is fetched only while the window is enabled; the notice itself is posted either way.
  if (enabled) request_list();
}

void DialogBox_Mail::on_list(std::vector<mail::MailSummary> entries) {
  inbox = std::move(entries);
  // The old offset could lie past the end of a shorter list, which would leave the rows blank.
  inbox_scroll = 0;
}

void DialogBox_Mail::on_send_result(std::uint8_t code) {
  // Reset before the code is examined, so a refused send clears it too.
  next_send_time = 0;
  const char* text = send_result_text(code);
  post(text, code == 0 ? kSuccessColour : kFailureColour);
  // A failure stops here, leaving the mode, the attachments and their locks as they were.
  if (code != 0) {
    show_status(text);
    return;
  }
  // Only a successful send reaches the history, so a mistyped name that the server rejects is not
  // remembered.
  mail::remember_recipient(recent_recipients, recipient);
  // Text typed after Send would otherwise keep running into a field the
  // inbox no longer shows.
  if (mode == kCompose) end_own_input();
  mode = kInbox;
  history_open = false;
  status_text.clear();
  InventoryManager& inventory = InventoryManager::instance();
  for (int i = 0; i < attached_count; ++i) {
    const std::int32_t slot = attached_slots[static_cast<std::size_t>(i)];
    // A negative slot names no inventory place, so there is nothing to unlock.
    if (slot < 0) continue;
    inventory.unlock_slot(slot);
    if (attached_amounts[static_cast<std::size_t>(i)] < 1) inventory.release_item_hotkeys(slot);
  }
  release_attachments();
  request_list();
}

void DialogBox_Mail::on_content(const mail::MailContent& content) {
  // A late answer must not leave the form's items locked behind the reader.
  if (mode == kCompose) leave_compose();
  open_mail = content;
  // Marks the row at once, so its subject stops blinking without another list request. The mail
  // may be absent from the inbox, hence the null test.
  if (mail::MailSummary* entry = entry_of(inbox, content.mail_id)) entry->read = 1;
  mode = kRead;
}

// A refusal leaves the inbox and the current mode untouched. Otherwise the mail is removed
// locally, with no new list request, and the window returns to the inbox from whichever mode it
// was in.
void DialogBox_Mail::on_delete_result(bool refused, std::uint32_t mail_id) {
  if (refused) {
    post(mail_text::kCannotDelete, kFailureColour);
    return;
  }
  inbox.erase(std::remove_if(inbox.begin(), inbox.end(),
                             [mail_id](const mail::MailSummary& e) { return e.mail_id == mail_id; }),
              inbox.end());
  if (mode == kCompose) leave_compose();
  mode = kInbox;
  post(mail_text::kDeleted, kSuccessColour);
}

// The answer may concern a mail other than the open one, so the inbox entry and open_mail are
// matched by id separately.
void DialogBox_Mail::on_claim_result(std::uint8_t code, std::uint32_t mail_id, std::uint8_t slot) {
  post(claim_result_text(code), code == 0 ? kSuccessColour : kFailureColour);
  if (code != 0) return;
  mail::MailSummary* entry = entry_of(inbox, mail_id);
  const bool shown = open_mail.mail_id == mail_id;
  const std::size_t n = mail::shown_items(open_mail);
  // Catches kClaimAll (255) and any other value from 20 up, which also keeps the index below
  // inside the array.
  if (slot >= mail::kMostAttachments) {
    // A whole-mail claim settles the inbox marker even when another mail is open.
    if (entry != nullptr) entry->items_claimed = 1;
    if (!shown) return;
    for (std::size_t i = 0; i < n; ++i) open_mail.items[i].claimed = 1;
    open_mail.all_claimed = 1;
    return;
  }
  // Which items of another mail are left is not known here.
  if (!shown) return;
  open_mail.items[slot].claimed = 1;
  // Only the shown items count. With three items and slots 0 and 2 already claimed, claiming slot
  // 1 completes the mail, which removes the Claim All button and the inbox marker.
  const bool all = std::all_of(open_mail.items.begin(), open_mail.items.begin() + static_cast<std::ptrdiff_t>(n),
                               [](const mail::MailAttachment& a) { return a.claimed != 0; });
  open_mail.all_claimed = all ? 1 : 0;
  if (all && entry != nullptr) entry->items_claimed = 1;
}
