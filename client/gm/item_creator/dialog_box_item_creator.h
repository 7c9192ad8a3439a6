// Window 54: creates one item by name. It keeps the server's last search
// results whether it is open or not; its pages come later.
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/gm/kept_reply.h"
#include "client/ui/dialogs/dialog_box.h"

class DialogBox_ItemCreator : public IDialogBox {
 public:
  static constexpr int kId = 54;
  // Notification 2666 with its 50 results.
  static constexpr std::size_t kResultsLength = 2308;

  explicit DialogBox_ItemCreator(CGame* game) : IDialogBox(kId, game) {}

  void on_draw() override {}
  bool on_click() override { return false; }

  // The notification as received: id at 0, sub-code at 4, payload from 6.
  void set_search_results(const std::uint8_t* message, std::size_t length) {
    search_results.keep(message, length, kResultsLength);
  }

  KeptReply search_results;
};
