/*
 * Stores the notice's fields; opening the window sets only type and value, so a text from an
 * earlier set_notice stays until the next call replaces it.
 */
#include "client/ui/dialogs/dialog_box_noticement.h"

#include <utility>

DialogBox_Noticement::DialogBox_Noticement(CGame* owner) : IDialogBox(kNoticementWindowId, owner) {}

bool DialogBox_Noticement::on_enable(int notice_type, std::int64_t notice_value, int, const char*) {
  type = notice_type;
  value = static_cast<std::int32_t>(notice_value);
  return true;
}

void DialogBox_Noticement::set_notice(int notice_type, std::int32_t notice_value,
                                      std::string notice_text) {
  type = notice_type;
  value = notice_value;
  text = std::move(notice_text);
}
