// The second interface of the windows the character window shows as its
// tabs: invisible on their own, they draw and take clicks only through the
// host, which found them by a run-time type query.
#pragma once

class CGame;

class f5_hosted {
 public:
  virtual ~f5_hosted() = default;
  // The host has put its own corner into the window's x and y first.
  virtual void draw_in_host() = 0;
  // A left click while the tab is shown; true when it was taken.
  virtual bool click_in_host() = 0;
};

// Shows the window `window_id` as its tab of the character window, opening
// the character window when it is closed (then it closes again with the
// hosted window). Nothing for ids that are not a tab.
void open_character_tab(CGame* game, int window_id);
