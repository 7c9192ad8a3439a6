// The news window (80): the list of the server's news entries and, for a
// chosen one, its text in headed sections. Every opening asks the server for
// the news again; a marker file keeps the window closed at login.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/news/news_entries.h"

class DialogBox_News : public IDialogBox {
 public:
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 420;
  static constexpr int kListRows = 15;
  static constexpr int kDetailLines = 23;
  explicit DialogBox_News(CGame* owner);

  void on_draw() override;
  bool on_click() override;
  // The scroll strip at the right edge takes the press, so it never drags.
  int on_press() override;
  // Shows the list and asks the server for the news.
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;

  // Replaces the entries with the reply's; a reply that is not JSON, or holds
  // a value of the wrong type, leaves none. Null is no reply.
  void load(const char* text);
  void load_hide_flag();
  // Writes or removes the marker as the box says; a failure is only logged.
  void save_hide_flag();
  static std::vector<NewsLine> layout_entry(const NewsEntry& entry);

  const std::vector<NewsEntry>& entries() const { return entries_; }

  std::int32_t selected = -1;
  std::int32_t scroll = 0;
  bool hide_on_login = false;
  bool hide_flag_loaded = false;
  // Set by the first opening: every opening asks the server again, and the
  // answer to that must not reopen a window the player has closed since.
  bool opened_before = false;
  // Set by the entry's news answer just before it opens the window with
  // that news: that one opening has nothing new to ask for.
  bool holds_fresh_news = false;

 private:
  void draw_list(int mx, int my);
  void draw_detail();
  void take_wheel(int limit);
  bool box_hovered(int mx, int my) const;
  bool back_hovered(int mx, int my) const;

  std::vector<NewsEntry> entries_;
};
