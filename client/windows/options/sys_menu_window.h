// The options window. The option rows are not part of the client yet: the
// window opens, shows its frame, title, the coin store entry and, in the
// game, the entries that open the enchanting and feedback windows and the
// upcoming events, and closes by its close button.
#pragma once

#include "client/ui/dialogs/dialog_box.h"

inline constexpr int kSysMenuWindowId = 19;

class DialogBox_SysMenu : public IDialogBox {
 public:
  explicit DialogBox_SysMenu(CGame* game);

  void on_draw() override;
  bool on_click() override;
  int on_press() override;
  // The key rebinding rows are not built: no key is ever captured, and Esc
  // is left to the game screen.
  bool key_capture_active() const { return false; }
  bool capture_key(int) { return false; }
  bool handle_escape() { return false; }

  // The "Oathmere Store" button, relative to the window.
  static constexpr int kStoreButtonX = 20;
  static constexpr int kStoreButtonY = 40;
  static constexpr int kStoreButtonW = 280;
  static constexpr int kStoreButtonH = 26;
  // The "Enchanting" button below it and the "Movement Feel" entry two rows
  // below the store, shown while the window belongs to the game screen's
  // windows.
  static constexpr int kEnchantButtonY = 72;
  static constexpr const char* kEnchantLabel = "Enchanting";
  static constexpr int kEnchantWindowId = 94;
  static constexpr int kMovementButtonY = 104;
  // The entry that opens the feedback window, below "Movement Feel".
  static constexpr int kFeedbackButtonY = 136;
  static constexpr const char* kFeedbackLabel = "Send Feedback";
  // The entry that opens the event officer's upcoming events, below it.
  static constexpr int kEventsButtonY = 168;
  static constexpr const char* kEventsLabel = "Upcoming Events";
  static constexpr int kEventOfficerWindowId = 51;
  static constexpr int kEventOfficerEventsPage = 5;

 private:
  bool in_game() const { return manager != nullptr; }
};
