// The news window: the entries of the server's news text.
#pragma once

#include <string>
#include <vector>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/news/news_entries.h"

class DialogBox_News : public IDialogBox {
 public:
  explicit DialogBox_News(CGame* owner) : IDialogBox(dialog_id::kNews, owner) {}
  // Its pages are drawn by a later step; until then it shows nothing.
  void on_draw() override {}
  bool on_click() override { return false; }

  // Replaces the entries with those of a news JSON text; a text that does not
  // parse leaves no entries and is logged.
  void set_news_text(const std::string& json);
  const std::vector<NewsEntry>& entries() const { return entries_; }

 private:
  std::vector<NewsEntry> entries_;
};
