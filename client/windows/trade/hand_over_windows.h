// The mail window (56), a window a stack can be handed into besides the sell
// list, the trade window and the warehouse. Its drawing, clicks and sends are
// not built yet; this holds what a hand-over fills in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_Mail : public IDialogBox {
 public:
  static constexpr std::size_t kEntryBytes = 84;
  struct MailEntry {
    std::uint8_t read = 0;  // 0 unread
    std::array<std::uint8_t, kEntryBytes> record{};
  };
  explicit DialogBox_Mail(CGame* owner) : IDialogBox(56, owner) {}
  void on_draw() override {}
  bool on_click() override { return false; }
  void attach_item(int slot, int amount) { attached.emplace_back(slot, amount); }
  int unread_count() const {
    int n = 0;
    for (const MailEntry& m : mails) n += m.read == 0 ? 1 : 0;
    return n;
  }
  std::vector<std::pair<int, int>> attached;
  // The mailbox's list as the server last sent it.
  std::vector<MailEntry> mails;

  // The server's answers, kept as they came until the mailbox's own pages use
  // them.
  struct Answers {
    std::uint8_t first = 0;
    std::vector<std::uint8_t> second;
    std::uint8_t third_code = 0;
    std::uint32_t third_value = 0;
    std::uint8_t fourth_code = 0;
    std::uint8_t fourth_detail = 0;
    std::uint32_t fourth_value = 0;
    int received = 0;
  };
  // `entries` holds `count` records of kEntryBytes each.
  void take_list(const std::uint8_t* entries, std::size_t count);
  void answer_first(std::uint8_t code);
  void answer_second(std::vector<std::uint8_t> message);
  void answer_third(std::uint8_t code, std::uint32_t value);
  void answer_fourth(std::uint8_t code, std::uint8_t detail, std::uint32_t value);
  void take_data(std::vector<std::uint8_t> data);
  Answers answers;
  std::vector<std::uint8_t> data;
};
