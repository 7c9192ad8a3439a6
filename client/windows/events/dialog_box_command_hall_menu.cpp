// The officer's window: the menu page and the join rows, the teleport mode
// and the dispatch of every page by mode. The angel page lives in
// angel_page.cpp, the upcoming events and hall of fame in event_pages_draw.cpp.
#include "client/windows/events/dialog_box_command_hall_menu.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_text.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/arena/dialog_box_pvp_arena.h"
#include "client/windows/events/event_officer_texts.h"
#include "client/windows/teleport/teleport_panel.h"
#include "client/windows/npc/dialog_box_extract_currency.h"
#include "client/windows/options/tr.h"
#include "client/world/player/player_record.h"

namespace {

using qm::shared::render::RgbaColor;
namespace text = event_officer_text;
namespace teleport = qm::client::teleport_panel;

// Runs one window that shows a different page for each mode, and turns clicks into mode changes,
// other dialogs or outgoing messages. on_enable picks the starting mode, and drawing, clicking and
// double clicking then branch on it, so a click that changes the mode shows its page at the next
// draw. The menu's join rows are not kept between calls: drawing and clicking each build them from
// the game's event flags and place them with the same offsets, which have to stay in step. Each
// join row carries an action number that selects the command to send.
constexpr int kMenuW = 240;
constexpr int kMenuHeader = 34;
// The five fixed rows end at 40 + 4 * 24 + 22 = 158, so 170 leaves 12 pixels below them.
constexpr int kMenuEmptyH = 170;
// Height before the join rows are added. One row gives 180 + 24 = 204 and ends at 170 + 22 = 192,
// which again leaves 12 pixels.
constexpr int kMenuActionsBaseH = 180;
constexpr int kRowH = 22;
constexpr int kRowStep = 24;
constexpr int kFirstRowDy = 40;
constexpr int kRowLeft = 10;
constexpr int kRowWidth = 220;
constexpr int kRuleDy = 164;
constexpr int kFirstActionDy = 170;
// Size set when a menu row switches to the events page; it lasts only until draw_events_page sets
// its own. The Open pair below has to equal that page's size, or on_enable centres it for the
// wrong one.
constexpr int kEventsPageW = 320;
constexpr int kEventsPageH = 320;
constexpr int kEventsOpenW = 340;
constexpr int kEventsOpenH = 298;
constexpr int kFameW = 420;
constexpr int kFameH = 300;
constexpr int kAngelW = 652;
constexpr int kAngelH = 388;

// Also the index of the arena's command in kActionCommands, so the two have to change together.
constexpr std::uint8_t kGladiatorAction = 5;
// Indexed by EventOfficerAction::action. The order has to match the numbers given out in
// build_event_actions, from 0 for the team event to 5 for the gladiator arena.
constexpr std::array<std::uint16_t, 6> kActionCommands = {2718, 2726, 2753, 2754, 2756, 2743};
constexpr char kNoticeColour = 10;

constexpr RgbaColor kRowHighlight{35, 30, 20, 180};
constexpr RgbaColor kLabelHover{200, 200, 200, 255};
constexpr RgbaColor kLabel{175, 178, 195, 255};
constexpr RgbaColor kRule{80, 60, 30, 200};
constexpr RgbaColor kDisabled{90, 90, 100, 255};
constexpr RgbaColor kOpenEvent{58, 218, 88, 255};

// click_menu_page switches on the position in this array, so reordering the labels without its
// cases would make a row open another row's page.
constexpr std::array<const char*, 5> kMenuRows = {text::kPvpArena, text::kUpcomingEvents, text::kReceiveAngel,
                                                   text::kExtractMajestic, text::kExtractContribution};

qm::shared::render::IRenderer* renderer() { return qm::shared::render::get_renderer(); }

qm::shared::text::TextStyle menu_style(const RgbaColor& c) {
  qm::shared::text::TextStyle s;
  s.color = c;
  s.effect = 3;
  return s;
}

void play_click() { AudioManager::instance().play_sound(2, 14, 5, 0); }

// Hit area shared by drawing and clicking. It leaves 10 pixels free on either side of the 240 wide
// menu, and rows 22 high placed 24 apart leave a 2 pixel gap that belongs to no row.
bool row_hovered(int x, int row_y) { return mouse_in_rect(x + kRowLeft, row_y, kRowWidth, kRowH); }

int menu_height(std::size_t actions) {
  return actions == 0 ? kMenuEmptyH : kMenuActionsBaseH + kRowStep * static_cast<int>(actions);
}

}  // namespace

std::uint32_t gladiator_seconds_left(std::uint32_t countdown, std::uint32_t arrival_ms, std::uint32_t now_ms) {
  // Unsigned subtraction stays right when the 32-bit millisecond clock wraps between the two
  // times. With a countdown of 90, an arrival at 1000 and now at 31500, 30500 / 1000 gives 30
  // elapsed seconds and 60 left.
  const std::uint32_t elapsed = arrival_ms == 0 ? 0 : (now_ms - arrival_ms) / 1000;
  // Compared before subtracting, since the unsigned difference would wrap to a huge number once
  // the opening time has passed.
  return countdown > elapsed ? countdown - elapsed : 0;
}

std::string gladiator_opening_notice(std::uint32_t seconds) {
  char out[128];
  // Hours are not split into days: 3725 seconds read 01:02:05 and 90000 read 25:00:00. The three
  // unsigned arguments fix the order and type of the pattern's fields, and text beyond 127 bytes
  // is cut off.
  std::snprintf(out, sizeof out, tr_pattern(text::kGladiatorOpensIn), seconds / 3600, (seconds / 60) % 60,
                seconds % 60);
  return out;
}

bool hit_close_button(int mouse_x, int mouse_y, int window_x, int window_y, int width, int header_height) {
  // The skin's rectangle is relative to the window's corner, so it is shifted by the window's
  // position before the test. The left and top edges count as inside, the right and bottom edges
  // do not.
  const auto c = window_close_button_rect(static_cast<float>(width), static_cast<float>(header_height));
  const int left = window_x + c.x;
  const int top = window_y + c.y;
  return mouse_x >= left && mouse_x < left + c.width && mouse_y >= top && mouse_y < top + c.height;
}

DialogBox_CommandHallMenu::DialogBox_CommandHallMenu(CGame* owner) : IDialogBox(kId, owner) {
  // For the menu only the position lasts, because draw_menu_page keeps x and y and replaces the
  // size every frame.
  set_rect(497, 57, 258, 339);
  close_on_right_click = true;
}

// Splits the spare logical space in half: a 420 by 300 page on a 1024 by 768 screen lands at 302,
// 234. A page larger than the screen gets a negative corner.
void DialogBox_CommandHallMenu::centre_on_screen(int width, int height) {
  const auto& screen = qm::shared::render::get_screen_layout();
  set_rect(static_cast<std::int16_t>((screen.logical_width - width) / 2),
           static_cast<std::int16_t>((screen.logical_height - height) / 2), static_cast<std::int16_t>(width),
           static_cast<std::int16_t>(height));
}

// Types 1, 5 and 6 equal the mode they open, but 4 does not open the angel page: it falls through
// to the menu like any other value.
bool DialogBox_CommandHallMenu::on_enable(int type, std::int64_t, int, const char*) {
  if (type == 6) {
    mode = kModeHallOfFame;
    // The height of 300 only serves the centring. draw_hall_of_fame_page later sets the height
    // from the record and keeps this corner.
    centre_on_screen(kFameW, kFameH);
  } else if (type == 5) {
    mode = kModeEvents;
    events_scroll = 0;
    centre_on_screen(kEventsOpenW, kEventsOpenH);
  } else if (type == 1) {
    mode = kModeTeleport;
    teleport::reset_teleport_panel();
    const auto& screen = qm::shared::render::get_screen_layout();
    set_rect(static_cast<std::int16_t>(teleport::teleport_panel_left(screen.logical_width)),
             static_cast<std::int16_t>(teleport::teleport_panel_top(screen.logical_height)),
             static_cast<std::int16_t>(teleport::kTeleportPanelWidth),
             static_cast<std::int16_t>(teleport::kTeleportPanelHeight));
  } else {
    // No rectangle is set here, so the menu appears at the window's current position and gets its
    // size when drawn.
    mode = kModeMenu;
  }
  return true;
}

void DialogBox_CommandHallMenu::on_draw() {
  switch (mode) {
    case kModeMenu:
      draw_menu_page();
      break;
    case kModeTeleport:
      if (game != nullptr) teleport::draw_teleport_panel(*game, x, y);
      break;
    case kModeAngels:
      draw_angel_page();
      break;
    case kModeEvents:
      draw_events_page();
      break;
    case kModeHallOfFame:
      draw_hall_of_fame_page();
      break;
    default:
      break;
  }
}

bool DialogBox_CommandHallMenu::on_click() {
  switch (mode) {
    case kModeMenu:
      return click_menu_page();
    case kModeTeleport:
      if (game == nullptr) return false;
      return apply_teleport_result(teleport::handle_teleport_click(*game, x, y));
    case kModeAngels:
      return click_angel_page();
    case kModeEvents:
      return click_events_page();
    case kModeHallOfFame:
      return click_hall_of_fame_page();
    default:
      return false;
  }
}

bool DialogBox_CommandHallMenu::on_double_click() {
  if (mode != kModeTeleport || game == nullptr) return false;
  const teleport::TeleportClick result = teleport::handle_teleport_double_click(*game, x, y);
  // Any other code makes the double click count as handled, whatever apply_teleport_result
  // returns: for a trip it gives false although the message is sent and the window closed.
  if (result.code == teleport::kNotHandled) return false;
  apply_teleport_result(result);
  return true;
}

// The order is fixed but positions shift with what is open: with only the relic event active, row
// 0 carries action 3. Callers therefore have to pass on the action number, not the row index.
// Without a game the list is empty.
std::vector<EventOfficerAction> DialogBox_CommandHallMenu::build_event_actions() const {
  std::vector<EventOfficerAction> out;
  if (game == nullptr) return out;
  if (game->team_event != 0) out.push_back({text::kJoinTeamEvent, 1, 0});
  if (game->last_blood_event != 0) out.push_back({text::kJoinLastBlood, 1, 1});
  if (game->war_active != 0) out.push_back({text::kJoinWarOfFactions, 1, 2});
  if (game->relic_active != 0) out.push_back({text::kJoinRelicRush, 1, 3});
  if (game->survival_state == 1) {
    // A registered player keeps the row, but disabled and with another label, so it shows the
    // state and cannot send the join command.
    const bool registered = game->survival_alive_flag != 0;
    out.push_back({registered ? text::kSurvivalRegistered : text::kJoinSurvival, registered ? std::uint8_t{0} : std::uint8_t{1}, 4});
  }
  // The arena's row needs the arena open or its countdown told: otherwise a
  // world without any event would still list a row, and the menu could never
  // show its five rows alone.
  if (game->gladiator_arena_open != 0 || game->gladiator_open_seconds != 0 || game->gladiator_open_arrival_ms != 0) {
    out.push_back({text::kGladiatorTeleport, 1, kGladiatorAction});
  }
  return out;
}

void DialogBox_CommandHallMenu::run_event_action(std::uint8_t action) {
  if (game == nullptr || action >= kActionCommands.size()) return;
  // While the arena is closed no command goes out. The player is told the remaining time and the
  // window stays open, whereas a join below closes it.
  if (action == kGladiatorAction && game->gladiator_arena_open == 0) {
    const std::uint32_t left =
        gladiator_seconds_left(static_cast<std::uint32_t>(game->gladiator_open_seconds), game->gladiator_open_arrival_ms,
                               static_cast<std::uint32_t>(qm::shared::get_time_ms()));
    add_event_message(gladiator_opening_notice(left).c_str(), kNoticeColour, true);
    play_click();
    return;
  }
  // Without a player record the command is still sent, with position 0, 0.
  const CPlayer* p = player();
  std::array<std::uint8_t, qm::shared::net::kCommonCommandSize> message{};
  make_common_command(message.data(), kActionCommands[action], p != nullptr ? p->x : 0, p != nullptr ? p->y : 0, 0);
  send_message(message.data(), message.size(), true);
  close();
  play_click();
}

bool DialogBox_CommandHallMenu::apply_teleport_result(const teleport::TeleportClick& result) {
  switch (result.code) {
    case teleport::kClose:
      close();
      return true;
    case teleport::kTravel: {
      const CPlayer* p = player();
      const auto message =
          teleport::make_teleport_travel(p != nullptr ? p->x : 0, p != nullptr ? p->y : 0, result.id);
      send_message(message.data(), message.size(), true);
      close();
      return false;
    }
    case teleport::kHandled:
      return true;
    default:
      return false;
  }
}

void DialogBox_CommandHallMenu::draw_menu_page() {
  // Built before anything is drawn, because the window's height depends on the number of rows and
  // the body is drawn with the size set from it.
  const std::vector<EventOfficerAction> actions = build_event_actions();
  set_rect(x, y, kMenuW, static_cast<std::int16_t>(menu_height(actions.size())));
  auto* r = renderer();
  const bool close_hovered = hit_close_button(scaled_mouse_x(), scaled_mouse_y(), x, y, kMenuW, kMenuHeader);
  draw_window_body(r, x, y, w, h, true);
  draw_window_header(r, x, y, w, text::kMenuTitle, close_hovered, kMenuHeader, true, nullptr);
  for (std::size_t i = 0; i < kMenuRows.size(); ++i) {
    const int row_y = y + kFirstRowDy + kRowStep * static_cast<int>(i);
    const bool hovered = row_hovered(x, row_y);
    if (hovered && r != nullptr) r->fill_rect(x + 1, row_y, kMenuW - 2, kRowH, &kRowHighlight);
    draw_currency_text_centered(game, 0, x, row_y + 4, kMenuW, kMenuRows[i],
                                menu_style(hovered ? kLabelHover : kLabel));
  }
  if (actions.empty()) return;
  if (r != nullptr) r->draw_line(x + kRowLeft, y + kRuleDy, x + kRowLeft + kRowWidth, y + kRuleDy, &kRule, false);
  const bool arena_closed = game == nullptr || game->gladiator_arena_open == 0;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const EventOfficerAction& a = actions[i];
    const int row_y = y + kFirstActionDy + kRowStep * static_cast<int>(i);
    const bool hovered = a.enabled != 0 && row_hovered(x, row_y);
    if (hovered && r != nullptr) r->fill_rect(x + 1, row_y, kMenuW - 2, kRowH, &kRowHighlight);
    // The order of the tests matters. A disabled row stays dim under the mouse, and a closed
    // arena's row, still clickable to hear the remaining time, takes the light grey of a hovered
    // label instead of the green of an open event.
    const RgbaColor& colour = a.enabled == 0                                   ? kDisabled
                              : hovered                                        ? kLabelHover
                              : a.action == kGladiatorAction && arena_closed ? kLabelHover
                                                                               : kOpenEvent;
    const auto style = menu_style(colour);
    qm::shared::text::draw_text_in_rect(0, x, row_y + 4, kMenuW, 13, a.label.c_str(), &style, 1);
  }
}

bool DialogBox_CommandHallMenu::click_menu_page() {
  if (hit_close_button(scaled_mouse_x(), scaled_mouse_y(), x, y, kMenuW, kMenuHeader)) {
    close();
    return true;
  }
  for (std::size_t i = 0; i < kMenuRows.size(); ++i) {
    if (!row_hovered(x, y + kFirstRowDy + kRowStep * static_cast<int>(i))) continue;
    switch (i) {
      case 0:
        enable_dialog(DialogBox_PvpArena::kId, 0, 0, 0, nullptr);
        close();
        break;
      case 1:
        mode = kModeEvents;
        events_scroll = 0;
        set_rect(x, y, kEventsPageW, kEventsPageH);
        break;
      case 2:
        mode = kModeAngels;
        centre_on_screen(kAngelW, kAngelH);
        break;
      // Both rows open the same dialog and differ only in the type passed: 0 for Majestic, 1 for
      // Contribution.
      case 3:
      case 4:
        enable_dialog(DialogBox_ExtractCurrency::kId, i == 3 ? 0 : 1, 0, 0, nullptr);
        close();
        break;
      default:
        break;
    }
    play_click();
    return true;
  }
  // Built afresh, so a click acts on the events open now even if the last frame showed another
  // set.
  const std::vector<EventOfficerAction> actions = build_event_actions();
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (!row_hovered(x, y + kFirstActionDy + kRowStep * static_cast<int>(i))) continue;
    // A disabled row still takes the click, but silently. An enabled one gets its sound from
    // run_event_action.
    if (actions[i].enabled != 0) run_event_action(actions[i].action);
    return true;
  }
  return false;
}
