/*
 * Opening the book only sends the talent request; the false answer keeps its own window shut.
 */
#include "client/windows/talents/dialog_box_book_menu.h"

#include "client/windows/talents/talent_requests.h"

DialogBox_BookMenu::DialogBox_BookMenu(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(190, 120, 480, 440);
}

bool DialogBox_BookMenu::on_enable(int, std::int64_t, int, const char*) {
  send_talent_request(game);
  return false;
}
