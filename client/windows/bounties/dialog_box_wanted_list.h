// Window 67: the outlaws online as a board of wanted posters, searchable by
// name, by town and sorted by reward, level or wanted level.
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_WantedList : public IDialogBox {
 public:
  static constexpr int kId = 67;

  explicit DialogBox_WantedList(CGame* owner);

  void on_draw() override;
  bool on_click() override;
};

// The wanted list answer (3116), whether the window is open or not.
void on_wanted_list_notify(DialogBox_WantedList& window, const std::uint8_t* message, std::size_t length);

// Whether the text cursor is in the list's search box.
bool is_wanted_search_active(const DialogBox_WantedList& window);
