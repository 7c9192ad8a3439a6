// Window 51, the event officer: one window showing one page at a time, the
// officer's menu with the join rows of the events open right now, the
// teleport panel, the tutelary angels, the upcoming events and the week's
// hall of fame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/teleport/teleport_panel.h"

struct EventOfficerAction {
  std::string label;
  std::uint8_t enabled = 0;
  std::uint8_t action = 0;
};

class DialogBox_CommandHallMenu : public IDialogBox {
 public:
  static constexpr int kId = 51;
  static constexpr std::uint8_t kModeMenu = 0;
  static constexpr std::uint8_t kModeTeleport = 1;
  static constexpr std::uint8_t kModeAngels = 4;
  static constexpr std::uint8_t kModeEvents = 5;
  static constexpr std::uint8_t kModeHallOfFame = 6;

  explicit DialogBox_CommandHallMenu(CGame* owner);

  void on_draw() override;
  bool on_click() override;
  bool on_double_click() override;
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;

  // The join rows of the events that are open, rebuilt from the game's
  // event flags on every call.
  std::vector<EventOfficerAction> build_event_actions() const;
  void run_event_action(std::uint8_t action);
  // Acts on a teleport panel click: closes, sends the trip and closes, or
  // only takes the click. True when the click counts as handled.
  bool apply_teleport_result(const qm::client::teleport_panel::TeleportClick& result);

  // The upcoming-events page (mode 5) and the hall of fame (mode 6).
  void draw_events_page();
  bool click_events_page();
  void draw_hall_of_fame_page();
  bool click_hall_of_fame_page();

  std::uint8_t mode = kModeMenu;
  // The upcoming-events page's scroll, in pixels.
  std::int32_t events_scroll = 0;

 private:
  void draw_menu_page();
  bool click_menu_page();
  // The tutelary angel page (mode 4), in angel_page.cpp.
  void draw_angel_page();
  bool click_angel_page();
  void centre_on_screen(int width, int height);
};

// The gladiator arena's seconds until opening: the countdown as it arrived
// minus the whole seconds since (none while no arrival time is kept),
// never below 0.
std::uint32_t gladiator_seconds_left(std::uint32_t countdown, std::uint32_t arrival_ms, std::uint32_t now_ms);
// "Gladiator Arena opens in hh:mm:ss", in the interface language when its
// translation holds the same fields.
std::string gladiator_opening_notice(std::uint32_t seconds);

// True when the point lies in the close button the skin gives a window of
// that width and header height.
bool hit_close_button(int mouse_x, int mouse_y, int window_x, int window_y, int width, int header_height);
