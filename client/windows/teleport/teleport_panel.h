// The teleport panel: the destinations the server offered as a scrolling
// list over a large preview of the chosen map, its cost against the
// player's gold, and a confirm box for paid trips. The command hall window
// hosts it in its teleport mode and acts on the click results.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/net/messages.h"

class CGame;

namespace qm::client::teleport_panel {

// The panel's texts in English, each looked up in the interface language
// when drawn; the patterns are filled after the lookup.
namespace teleport_text {
inline constexpr const char* kTitle = "Teleport List";
inline constexpr const char* kDestinations = "Destinations";
inline constexpr const char* kDestination = "Destination";
inline constexpr const char* kCost = "Cost";
inline constexpr const char* kYourGold = "Your gold";
inline constexpr const char* kMap = "Map";
inline constexpr const char* kArrival = "Arrival";
inline constexpr const char* kFree = "Free";
inline constexpr const char* kGold = "Gold";
inline constexpr const char* kGoldAmount = "{} {}";
inline constexpr const char* kNotEnoughGold = "Not enough Gold";
inline constexpr const char* kMapSize = "{} × {} tiles";
inline constexpr const char* kRandomEntrance = "Random entrance of the map";
inline constexpr const char* kDoubleClickHint = "Double click to travel";
inline constexpr const char* kNoDestinations = "No destinations configured.";
inline constexpr const char* kTeleport = "Teleport";
inline constexpr const char* kConfirmQuestion = "Teleport to {} for {}?";
inline constexpr const char* kConfirm = "Confirm";
inline constexpr const char* kCancel = "Cancel";
}  // namespace teleport_text

inline constexpr int kTeleportPanelWidth = 520;
inline constexpr int kTeleportPanelHeight = 385;
inline constexpr int kTeleportHeaderHeight = 34;
inline constexpr int kTeleportRowHeight = 50;
inline constexpr int kConfirmHeaderHeight = 30;
inline constexpr std::uint16_t kTeleportCommand = 2741;

struct Box {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// Every rectangle of the panel at (x, y), with the panel state clamped to
// the store as it is now.
struct TeleportPanelLayout {
  int x = 0;
  int y = 0;
  Box panel;
  Box content;
  int list_top = 0;
  int visible_rows = 0;
  Box list;
  int first = 0;
  int last = 0;
  int count = 0;
  Box close;
  Box teleport;
  Box confirm_box;
  Box confirm;
  Box cancel;
  Box confirm_close;
  Box row(int index) const;
};

// Code 0 not handled, 1 handled, 2 close the window, 3 travel to `id`.
inline constexpr std::uint8_t kNotHandled = 0;
inline constexpr std::uint8_t kHandled = 1;
inline constexpr std::uint8_t kClose = 2;
inline constexpr std::uint8_t kTravel = 3;
struct TeleportClick {
  std::uint8_t code = kNotHandled;
  std::uint16_t id = 0;
};

// Outlives the window: reopening keeps selection and scroll.
struct TeleportPanelState {
  int selected = 0;
  int scroll = 0;
  int confirm_index = -1;
  // What the open confirm box shows and would send, kept when it opened so
  // that a store refilled meanwhile cannot change the trip.
  std::uint16_t confirm_id = 0;
  std::uint32_t confirm_cost = 0;
  std::string confirm_name;
};
TeleportPanelState& teleport_panel_state();

// Clears the confirm box and the preview transition only.
void reset_teleport_panel();
// The panel's place for a screen of that size: centred, clear of the HUD
// bar at the bottom, never above y 4.
int teleport_panel_left(int screen_width);
int teleport_panel_top(int screen_height);

TeleportPanelLayout teleport_panel_layout(int x, int y);
// The visible row under the point, -1 while the confirm box is open.
int teleport_row_at(const TeleportPanelLayout& layout, int mouse_x, int mouse_y);

void draw_teleport_panel(CGame& game, int x, int y);
TeleportClick handle_teleport_click(CGame& game, int x, int y);
TeleportClick handle_teleport_double_click(CGame& game, int x, int y);
// Selects the destination; travels at once when free, opens the confirm box
// when paid, does nothing more when the gold falls short.
TeleportClick request_teleport(CGame& game, int index);

// The player's gold: every carried gold item summed, stopping at the
// largest value.
std::uint64_t teleport_player_gold(const CGame& game);

// The travel message for the player standing on (tile_x, tile_y).
std::array<std::uint8_t, qm::shared::net::kLongCommandSize> make_teleport_travel(std::int16_t tile_x,
                                                                                 std::int16_t tile_y,
                                                                                 std::uint16_t id);

// "{number} Gold", with the gold word in the interface language.
std::string teleport_gold_text(std::uint64_t amount);

}  // namespace qm::client::teleport_panel
