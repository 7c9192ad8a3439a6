// The windows a stack can be handed into: the exchange offer (27), the sell
// list, the warehouse (14) and a mail (56). Their drawing, clicks and sends
// are not built yet; these hold what a hand-over fills in.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_Exchange : public IDialogBox {
 public:
  explicit DialogBox_Exchange(CGame* owner) : IDialogBox(27, owner) {}
  void on_draw() override {}
  bool on_click() override { return false; }
  // The item value each of the four own offer entries shows; -1 nothing yet.
  std::array<std::int32_t, 4> own_items{-1, -1, -1, -1};
};

class DialogBox_Bank : public IDialogBox {
 public:
  explicit DialogBox_Bank(CGame* owner) : IDialogBox(14, owner) {}
  void on_draw() override {}
  bool on_click() override { return false; }
  std::int32_t tab = 0;
};

class DialogBox_Mail : public IDialogBox {
 public:
  struct MailEntry {
    std::uint8_t read = 0;  // 0 unread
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
};

// The items offered for sale, at most 12 at once.
class DialogBox_SellList {
 public:
  static constexpr int kEntries = 12;
  struct Entry {
    int slot = -1;
    int amount = 0;
  };
  // False when all 12 entries are taken.
  static bool add_item(int slot, int amount);
  static const std::vector<Entry>& entries();
  static void clear();
};
