// Routes the mail replies by their type, and the new-mail notice, to the
// mailbox. A reply too short for its fields changes nothing.
#include "client/world/notify/notify_families.h"

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/commerce/dialog_box_mail.h"
#include "client/windows/commerce/mail_records.h"
#include "client/world/notify/notice_posting.h"

namespace {

constexpr std::size_t kTypeAt = 4;

// Null when there is no dialog manager or when the dialog under this id is not a DialogBox_Mail;
// both callers test for it and drop the message.
DialogBox_Mail* mailbox() {
  DialogManager* dialogs = notify_post::windows();
  return dialogs != nullptr ? dynamic_cast<DialogBox_Mail*>(dialogs->get_dialog(DialogBox_Mail::kId)) : nullptr;
}

}  // namespace

void notify_mail_reply(CGame&, const NotifyReader& message) {
  DialogBox_Mail* mail = mailbox();
  if (mail == nullptr) return;
  // Each case reads its record and hands it to the window. Apart from the list, which is passed on
  // directly, a reader may return nothing, and the window is then not called. Unknown types are
  // ignored.
  switch (message.u16(kTypeAt)) {
    case mail::kListReply:
      mail->on_list(mail::read_list(message));
      break;
    case mail::kSendReply:
      if (const auto code = mail::read_send_result(message)) mail->on_send_result(*code);
      break;
    case mail::kContentReply:
      if (const auto content = mail::read_content(message)) mail->on_content(*content);
      break;
    case mail::kDeleteReply:
      if (const auto result = mail::read_delete_result(message)) mail->on_delete_result(result->refused, result->mail_id);
      break;
    case mail::kClaimReply:
      if (const auto result = mail::read_claim_result(message)) {
        mail->on_claim_result(result->code, result->mail_id, result->slot);
      }
      break;
    default:
      break;
  }
}

void notify_new_mail(CGame&, const NotifyReader& message) {
  // This notice has its own entry point, so no type field is checked before the sender is read.
  if (DialogBox_Mail* mail = mailbox()) mail->on_new_mail(mail::read_new_mail_sender(message));
}
