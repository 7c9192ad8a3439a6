// Feeds the mail reply readers and the recipient history reader arbitrary
// bytes. The input is the message, copied to a buffer of exactly its length
// so any read past it is caught; every reader runs on it whatever its type,
// and every text it yields must fit its field and end on a whole character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "client/windows/commerce/mail_records.h"

namespace {

void check_text(const std::string& text, std::size_t most) {
  if (text.size() > most) std::abort();
  if (text.find('\0') != std::string::npos) std::abort();
  if (mail::cut_text(text, most).size() != text.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  const qm::common::MessageReader message(bytes.empty() ? nullptr : bytes.data(), bytes.size());

  const auto list = mail::read_list(message);
  if (size < 10 ? !list.empty() : list.size() > (size - 10) / mail::kSummaryBytes) std::abort();
  for (const mail::MailSummary& entry : list) {
    check_text(entry.sender, mail::kNameChars);
    check_text(entry.subject, mail::kSubjectChars);
    if (entry.read > 1 || entry.has_items > 1 || entry.items_claimed > 1) std::abort();
  }

  if (mail::read_send_result(message).has_value() != (size >= 7)) std::abort();
  if (const auto content = mail::read_content(message)) {
    if (size < 295) std::abort();
    check_text(content->sender, mail::kNameChars);
    check_text(content->subject, mail::kSubjectChars);
    check_text(content->body, mail::kBodyChars);
    if (content->all_claimed > 1) std::abort();
    const std::size_t shown = mail::shown_items(*content);
    if (295 + shown * mail::kAttachmentBytes > size) std::abort();
    for (std::size_t i = shown; i < content->items.size(); ++i) {
      if (content->items[i].id != 0 || content->items[i].amount != 0) std::abort();
    }
  }
  if (mail::read_delete_result(message).has_value() != (size >= 14)) std::abort();
  if (mail::read_claim_result(message).has_value() != (size >= 14)) std::abort();
  check_text(mail::read_new_mail_sender(message), mail::kNameChars);

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto names = mail::read_recipient_history(text);
  if (names.size() > mail::kMostRecipients) std::abort();
  for (const std::string& name : names) {
    if (name.empty() || name.find('\n') != std::string::npos) std::abort();
    if (name.size() > mail::kNameChars) std::abort();
  }
  for (const auto piece : mail::cut_pieces(text, 30, 16)) {
    if (piece.empty() || piece.size() > 30) std::abort();
  }
  return 0;
}
