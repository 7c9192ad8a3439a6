// What the keys ask of the chat window (10): its search, its context menu and
// the name under the mouse. The window itself has not landed, so this state
// stands in for it and its answers are "nothing there" unless set.
#pragma once

#include <string>

struct ChatHistoryKeys {
  static ChatHistoryKeys& instance();

  bool search_open = false;
  bool search_focus = false;
  bool context_menu_open = false;
  int context_selection = -1;
  // The sender name under the mouse; empty when none.
  std::string hovered_name;

  void toggle_search() { search_open = !search_open; }
  void end_search() {
    search_open = false;
    search_focus = false;
  }
  // Closes the context menu; true when it was open.
  bool close_context_menu() {
    const bool was_open = context_menu_open;
    context_menu_open = false;
    context_selection = -1;
    return was_open;
  }
  void reset() { *this = ChatHistoryKeys{}; }
};
