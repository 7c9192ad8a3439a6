// The mailbox replies: the list and the four answers of the mailbox's pages.
#include "client/world/notify/mail_notices.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/trade/hand_over_windows.h"
#include "client/world/notify/notice_posting.h"

namespace mail_notices {
namespace {

constexpr int kMailWindow = 56;
constexpr std::size_t kTypeAt = 4;

enum ReplyType : std::uint16_t {
  kList = 2,
  kFirstAnswer = 4,
  kSecondAnswer = 6,
  kThirdAnswer = 8,
  kFourthAnswer = 10,
};

}  // namespace

std::size_t whole_list_entries(std::size_t announced, std::size_t length) {
  if (length < kListHeader) return 0;
  return std::min(announced, (length - kListHeader) / DialogBox_Mail::kEntryBytes);
}

}  // namespace mail_notices

void notify_mail_reply(CGame&, const NotifyReader& message) {
  using namespace mail_notices;
  DialogManager* dialogs = notify_post::windows();
  auto* mail = dialogs != nullptr
                   ? dynamic_cast<DialogBox_Mail*>(dialogs->get_dialog(kMailWindow))
                   : nullptr;
  if (mail == nullptr) return;
  switch (message.u16(kTypeAt)) {
    case kList: {
      const std::size_t count = whole_list_entries(message.u8(7), message.length());
      std::vector<std::uint8_t> entries(count * DialogBox_Mail::kEntryBytes);
      message.copy(kListHeader, entries.data(), entries.size());
      mail->take_list(entries.data(), count);
      break;
    }
    case kFirstAnswer:
      mail->answer_first(message.u8(6));
      break;
    case kSecondAnswer: {
      std::vector<std::uint8_t> whole(message.length());
      message.copy(0, whole.data(), whole.size());
      mail->answer_second(std::move(whole));
      break;
    }
    case kThirdAnswer:
      mail->answer_third(message.u8(6), message.u32(10));
      break;
    case kFourthAnswer:
      mail->answer_fourth(message.u8(6), message.u8(7), message.u32(10));
      break;
    default:
      break;
  }
}
