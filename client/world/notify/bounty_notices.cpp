/*
 * Hands the wanted list and bounty board notices to their windows, and answers false for other
 * sub-codes. A notice whose window is not found is dropped, yet still answered with true.
 */
#include "client/world/notify/bounty_notices.h"

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/bounties/dialog_box_bounties.h"
#include "client/windows/bounties/dialog_box_wanted_list.h"
#include "client/world/notify/notice_posting.h"

namespace {

constexpr std::uint16_t kWantedList = 3116;
constexpr std::uint16_t kBountyBoard = 3201;

// Null when there is no dialog manager or when the dialog under that id is not a Window.
template <class Window>
Window* window_of() {
  DialogManager* windows = notify_post::windows();
  return windows != nullptr ? dynamic_cast<Window*>(windows->get_dialog(Window::kId)) : nullptr;
}

}  // namespace

bool notify_bounties(CGame&, std::uint16_t sub_code, const std::uint8_t* message, std::size_t length) {
  if (sub_code == kWantedList) {
    if (auto* window = window_of<DialogBox_WantedList>()) on_wanted_list_notify(*window, message, length);
    return true;
  }
  if (sub_code == kBountyBoard) {
    if (auto* window = window_of<DialogBox_Bounties>()) {
      // The figures are read from the same message, so it is passed a second time only when long
      // enough to hold them; otherwise null.
      const bool figures = message != nullptr && length >= DialogBox_Bounties::kFiguresMessageSize;
      on_bounty_board_notify(*window, message, length, figures ? message : nullptr);
    }
    return true;
  }
  return false;
}
