// Window 67: the outlaws online as a board of wanted posters, searchable by
// name, by town and sorted by reward, level or wanted level.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/bounties/wanted_entry.h"

class DialogBox_WantedList : public IDialogBox {
 public:
  static constexpr int kId = 67;
  static constexpr std::uint16_t kListCommand = 2721;
  static constexpr std::int64_t kRefreshMs = 1000;
  static constexpr int kPostersPerPage = 6;
  static constexpr int kSearchChars = 10;

  explicit DialogBox_WantedList(CGame* owner);

  void on_draw() override;
  bool on_click() override;
  void on_update() override;
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;

  int entry_count = 0;
  std::int64_t last_request_ms = 0;
  std::array<WantedEntry, kWantedEntries> entries;
  std::string search_text;
  bool search_active = false;
  int town_tab = 0;
  int sort_mode = 0;
  int page = 0;
  std::string selected_name;

 private:
  void request_list();
  // The received entry the detail view shows, or null.
  const WantedEntry* selected_entry() const;
  void end_search();
  bool click_detail(int mx, int my);
  bool click_list(int mx, int my);
};

// The wanted list answer (3116), whether the window is open or not.
void on_wanted_list_notify(DialogBox_WantedList& window, const std::uint8_t* message, std::size_t length);

// Whether the text cursor is in the list's search box.
bool is_wanted_search_active(const DialogBox_WantedList& window);

// The visible entries' indices, best first; returns how many.
int filter_and_sort_wanted(const DialogBox_WantedList& window, std::array<int, kWantedEntries>& out);
// Pages of six posters, at least one.
int wanted_page_count(int visible);

// A skinned tab with its label; the current tab is underlined and lit.
void draw_tab_button(int x, int y, int w, int h, const char* label, bool current, int mouse_x, int mouse_y);
