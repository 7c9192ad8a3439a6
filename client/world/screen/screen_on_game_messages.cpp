// The game screen's share of the game socket's messages: a table from id to
// handler. Every id of the table is consumed, whether or not its handler could
// act; the session's own handlers see only the rest.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "client/core/game.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/commerce/dialog_box_bank.h"
#include "client/windows/items/shop_catalog.h"
#include "client/windows/items/travel_manager.h"
#include "client/world/screen/screen_on_game.h"
#include "client/world/screen/world_event_handlers.h"

namespace {

// The handlers a message id can lead to. Several ids may share a route, so a route alone does not
// tell which message came. `none` stands first and so has the value 0: a zero-filled table entry
// would count as not taken.
enum class Route {
  none,
  chat,
  npc_markers,
  guide_map_list,
  recent_kills,
  take_out,
  notify,
  world_event,
  appear_leave,
  ground_object,
  item_list,
  server_configuration,
  player_stats,
  town,
  shortcut_slots,
  contents_text,
  news_text,
  spectator_shift,
  motion_reply,
  object_event,
  travel_destinations,
  travel_refusal,
  shop_list,
};

// One row of the table: a message id and the route it takes.
struct RouteEntry {
  std::uint32_t id;
  Route route;
};

// The size is written out, so a new row needs the 29 raised too; one row too many does not
// compile. Rows run in ascending order of the literal ids, but the lookup does not depend on the
// order.
constexpr std::array<RouteEntry, 29> kRoutes{{
    {0x03203204, Route::chat},
    {0x03203205, Route::chat},
    {0x05080406, Route::npc_markers},
    {0x05080407, Route::guide_map_list},
    {0x05080408, Route::recent_kills},
    {0x0DF30752, Route::take_out},
    {travel::kMsgDestinationList, Route::travel_destinations},
    {travel::kMsgDestinationListAgain, Route::travel_destinations},
    {travel::kMsgRefusal, Route::travel_refusal},
    {0x0FA314D0, Route::notify},
    {0x0FA314D6, Route::motion_reply},
    {0x0FA314D7, Route::object_event},
    {0x0FA314D8, Route::appear_leave},
    {0x0FA314DB, Route::world_event},
    {0x0FA314DD, Route::item_list},
    {0x0FA314E8, Route::server_configuration},
    {shop_list::kMsgList, Route::shop_list},
    {0x0FA40000, Route::player_stats},
    {0x0FC9420F, Route::town},
    {0x0FC94217, Route::notify},
    {0x0FC94219, Route::notify},
    {0x0FC94291, Route::shortcut_slots},
    {0x12A01001, Route::ground_object},
    {0x1C000002, Route::notify},
    {0x1C000004, Route::notify},
    {0x1E000002, Route::notify},
    {0x220B2F01, Route::contents_text},
    {0x220B3001, Route::news_text},
    {0x27B314D1, Route::spectator_shift},
}};

// Walks the table from the top and returns the first match, so a second row with the same id would
// never be reached. An id without a row gives `none`, which sends the message on to the session.
Route route_of(std::uint32_t id) {
  for (const RouteEntry& e : kRoutes) {
    if (e.id == id) return e.route;
  }
  return Route::none;
}

// Collects what the world event handlers may touch on the screen. The texts and the pending flag
// go in as pointers into the screen, so a handler's writes land there directly and the result must
// not outlive the screen.
world_events::ScreenSide side_of(Screen_OnGame& screen) {
  world_events::ScreenSide side;
  side.texts = &screen.floating_texts();
  side.spectator_shift_pending = &screen.spectator_shift_pending;
  for (const ScreenMapMarker& marker : screen.map_markers) {
    if (marker.active == 0) continue;
    // The length is bounded by the array, so a name that fills it to the last byte without a
    // terminator is still read correctly.
    side.marker_names.emplace_back(marker.name, strnlen(marker.name, sizeof marker.name));
  }
  return side;
}

// The town answer's type and town name; its reader takes no length.
constexpr std::size_t kTownAnswerSize = 16;

}  // namespace

bool Screen_OnGame::on_game_message(std::uint32_t id, std::uint16_t, const std::uint8_t* bytes,
                                    std::size_t length) {
  const Route route = route_of(id);
  // Asked before the null checks below: an id outside the table is left to the session even when
  // there is no game or no bytes.
  if (route == Route::none) return false;
  // Past this line every case may use `game` and `bytes` without asking again. The length is still
  // unchecked, and zero is possible.
  if (game == nullptr || bytes == nullptr) return true;
  switch (route) {
    // Already returned above; the case stands here so that the switch names every route and needs
    // no default.
    case Route::none:
      break;
    case Route::chat:
      game->on_chat_message(bytes, length);
      break;
    case Route::npc_markers:
      game->on_npc_markers(bytes, length);
      break;
    case Route::guide_map_list:
      game->on_guide_map_list(bytes, length);
      break;
    case Route::recent_kills:
      game->on_recent_kills(bytes, length);
      break;
    case Route::take_out:
      on_warehouse_take_out(bytes, length);
      break;
    case Route::notify:
      // The dispatcher runs on the host's game; without a host nothing happens.
      if (notify_host() != nullptr && notify_host()->game != nullptr) {
        // Six ids share this route, so the id goes along for the dispatcher to tell them apart.
        notify_host()->game->notify_dispatch(id, bytes, length);
      }
      break;
    case Route::world_event:
      on_world_event(bytes, length);
      break;
    case Route::appear_leave:
      on_object_appear_leave(bytes, length);
      break;
    case Route::ground_object:
      on_ground_object(bytes, length);
      break;
    case Route::item_list:
      game->on_item_list(bytes, length);
      break;
    case Route::server_configuration:
      game->apply_server_configuration(bytes, length);
      break;
    case Route::player_stats:
      game->on_player_stats(bytes, length);
      break;
    case Route::town: {
      std::array<std::uint8_t, kTownAnswerSize> answer{};
      // Copies at most 16 bytes into the zeroed buffer, so the reader always has 16 to read. An
      // answer of 10 bytes leaves the last 6 zero; one of 40 is cut after 16.
      std::memcpy(answer.data(), bytes, std::min(length, answer.size()));
      game->on_citizenship_answer(answer.data());
      break;
    }
    case Route::shortcut_slots:
      game->on_shortcut_slots(bytes, length);
      break;
    case Route::contents_text:
      game->on_contents_text(bytes, length);
      break;
    case Route::news_text:
      game->on_news_text(bytes, length);
      break;
    case Route::spectator_shift:
      on_spectator_shift(bytes, length);
      break;
    case Route::motion_reply:
      game->on_motion_reply(bytes, length);
      break;
    case Route::object_event:
      game->on_object_event(bytes, length);
      break;
    case Route::travel_destinations:
      TravelManager::instance().set_destinations(bytes, length);
      break;
    case Route::travel_refusal:
      TravelManager::instance().show_travel_refusal(bytes, length);
      break;
    case Route::shop_list:
      ShopCatalog::instance().set_list(bytes, length);
      break;
  }
  return true;
}

void Screen_OnGame::on_world_event(const std::uint8_t* bytes, std::size_t length) {
  // Checked again because this handler is public and can be called without going through
  // on_game_message.
  if (game == nullptr) return;
  // Built anew for each message, so the marker names are those of the markers active at this
  // moment.
  world_events::ScreenSide side = side_of(*this);
  world_events::on_world_event(*game, side, bytes, length);
}

void Screen_OnGame::on_object_appear_leave(const std::uint8_t* bytes, std::size_t length) {
  if (game == nullptr) return;
  world_events::ScreenSide side = side_of(*this);
  world_events::on_object_appear_leave(*game, side, bytes, length);
}

// The one world event handler here that gets no screen side: it works from the game and the bytes
// alone.
void Screen_OnGame::on_ground_object(const std::uint8_t* bytes, std::size_t length) {
  if (game != nullptr) world_events::on_ground_object(*game, bytes, length);
}

void Screen_OnGame::on_spectator_shift(const std::uint8_t* bytes, std::size_t length) {
  if (game == nullptr) return;
  world_events::ScreenSide side = side_of(*this);
  world_events::on_spectator_shift(*game, side, bytes, length);
}

// Runs with or without the warehouse window. Without it the two warehouse members of the side keep
// their defaults and the answer is still handed on.
void Screen_OnGame::on_warehouse_take_out(const std::uint8_t* bytes, std::size_t length) {
  if (game == nullptr) return;
  world_events::ScreenSide side = side_of(*this);
  // The warehouse stops waiting and shows the record as the answer left it.
  DialogManager* windows = dialogs();
  // Null in three cases: no dialog manager, as before entry and after leaving, no window under
  // that id, or a window of another type.
  if (auto* bank = windows != nullptr ? dynamic_cast<DialogBox_Bank*>(windows->get_dialog(DialogBox_Bank::kId))
                                      : nullptr) {
    side.warehouse_waiting = &bank->state;
    // Holds the window by plain pointer, so it is good only while the dialog manager keeps that
    // window; it is meant for use within the call below.
    side.refresh_warehouse = [bank] {
      bank->rebuild_view();
      bank->save_settings();
    };
  }
  world_events::on_warehouse_take_out(*game, side, bytes, length);
}
