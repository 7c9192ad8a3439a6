// The common shape of a window shown as a character window tab: nothing of
// its own on the screen (no hit area, no drag, nothing drawn), its content
// drawn and clicked through the host. Windows whose pages have not been
// built yet show their title there.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/character/f5_hosted.h"

class HostedTabWindow : public IDialogBox, public f5_hosted {
 public:
  // `opens_tab`: opening the window shows it on its tab (the pet window is
  // opened by its own rules instead).
  HostedTabWindow(int id, CGame* game, const char* title, bool opens_tab);

  void on_draw() override {}
  bool on_click() override { return false; }
  bool contains(int, int) const override { return false; }
  bool can_drag() const override { return false; }
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;

  void draw_in_host() override;
  bool click_in_host() override { return false; }

 private:
  const char* title_;
  bool opens_tab_;
};
