// The command processor: what the mouse of one frame asks of the observer
// camera, the shortcuts, the windows, a drag, or the player on the map.
#include "client/world/commands/player_input.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/world_fx/click_mark_fx.h"
#include "client/effects/world_fx/walk_path.h"
#include "client/media/death_replay_recorder.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/arena/arena_match.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/boss/boss_cinematic.h"
#include "client/windows/npc/amount_prompt.h"
#include "client/windows/npc/dialog_box_item_drop_amount.h"
#include "client/windows/players/player_menu.h"
#include "client/windows/npc/dialog_box_npc_action_query.h"
#include "client/world/map/map_data.h"
#include "client/world/commands/click_targets.h"
#include "client/world/commands/motion_messages.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/commands/object_picking.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "client/windows/items/travel_manager.h"

namespace {

constexpr int kMouseLeft = 0;
constexpr int kMouseRight = 1;
constexpr int kMouseMiddle = 2;
constexpr int kKeyW = 'W';
constexpr int kKeyA = 'A';
constexpr int kKeyS = 'S';
constexpr int kKeyD = 'D';

using mouse_cursor::kPressDragging;
using mouse_cursor::kPressIdle;
using mouse_cursor::kPressOnMap;
using mouse_cursor::kPressTaken;

// These values are compared with mouse_cursor::selected_type() and decide what a finished drag
// does: a window stays where it was moved, an item is dropped or given, and a spell or hotbar
// button goes to its hotbar handler.
constexpr int kHeldWindow = 1;
constexpr int kHeldItem = 2;
constexpr int kHeldSpell = 3;
constexpr int kHeldHotbarButton = 4;

constexpr int kTile = 32;
// A held press turns into a drag once the mouse is this far from the press point on either axis.
// With a press at (100, 100), (101, 101) is still a click and (102, 100) starts a drag.
constexpr int kDragPixels = 2;
// The time limit is exclusive and the distance limit inclusive: a second click 299 ms later and 4
// pixels away counts as a double click, one 300 ms later does not.
constexpr std::uint32_t kDoubleClickMs = 300;
constexpr int kDoubleClickPixels = 4;
constexpr std::uint32_t kDashKeepMs = 800;
constexpr std::uint32_t kHeldInputMaxAgeMs = 250;

constexpr std::uint8_t kActionIdle = 0;
constexpr std::uint8_t kActionWalk = 1;
constexpr std::uint8_t kActionRun = 2;
constexpr std::uint8_t kActionOwnTile = 5;
constexpr std::uint8_t kActionDash = 7;

// The amount prompt when it is the window the mouse holds.
DialogBox_ItemDropAmount* held_amount_prompt(DialogManager* dialogs) {
  // Both the type and the id are tested, because an id alone could equally be an inventory slot or
  // a spell number.
  if (dialogs == nullptr || mouse_cursor::selected_type() != kHeldWindow ||
      mouse_cursor::selected_id() != kItemDropAmountWindowId) {
    return nullptr;
  }
  // A null dialog, or one of another class, comes out of the cast as null, so callers need only
  // the one null check.
  return dynamic_cast<DialogBox_ItemDropAmount*>(dialogs->get_dialog(kItemDropAmountWindowId));
}

// Windows that keep a left click from reaching the landmark and the map spots.
constexpr std::array<int, 36> kSpotBlockingWindows = {
    11, 31, 23, 52, 14, 56, 16, 15, 3,  2,  1,   7,  13, 51, 69, 60, 61, 27,
    26, 24, 34, 8,  58, 63, 62, 64, 67, 112, 55, 20, 21, 40, 65, 68, 70, 91};

constexpr int kNpcActionQueryWindow = 20;
constexpr int kClassBookWindow = 69;
constexpr int kDepositWindow = 91;
constexpr int kNpcEditorWindow = 85;
// Dragging this window does not write its x and y in the drag case of process_player_input; the
// other held windows follow the mouse there.
constexpr int kHudPanelWindow = 29;
constexpr int kLevelUpWindow = 12;
constexpr int kNoDoubleClickWindow = 42;

constexpr char kCityHallMap[] = "cityhall_1";

// One clickable place on a map. A click within one tile of it on both axes opens the window, and
// value is passed along as that window's argument.
struct MapSpot {
  std::string_view map_key;
  int tile_x;
  int tile_y;
  int window;
  int value;
};

// The first matching row wins. Rows on the same map are at least four tiles apart on one axis, so
// their 3 by 3 fields do not overlap; a new row closer than three tiles on both axes would be
// hidden by the earlier one.
constexpr std::array<MapSpot, 9> kMapSpots = {{
    {kCityHallMap, 36, 33, kClassBookWindow, 0},
    {"viderid", 105, 98, kDepositWindow, 0},
    {"viderid", 100, 93, kDepositWindow, 1},
    {"viderid", 110, 101, kDepositWindow, 2},
    {"viderid", 115, 97, kDepositWindow, 3},
    {"viderid", 119, 94, kDepositWindow, 4},
    {"viderid", 114, 90, kDepositWindow, 5},
    {"viderid", 105, 90, kDepositWindow, 6},
    {"viderid", 109, 87, kDepositWindow, 7},
}};
// The deposit spots stop reacting once deposit_altars_done equals this value, that is, when all
// eight of its bits are set.
constexpr std::uint8_t kAllAltars = 0xFF;

constexpr std::uint16_t kPartyPingCommand = 0x0A33;
constexpr std::int32_t kPingFirstValue = 23;
constexpr std::int32_t kPingSecondValue = 11;
constexpr int kPingNumbers = 5;
constexpr std::uint8_t kLockLineColour = 10;

// Texts the player sees.
constexpr char kWantedBoardName[] = "Wanted Board";
constexpr char kClassBookName[] = "Book of Oathmere";
constexpr char kDashLockName[] = "Dash";
constexpr char kMeteorLockName[] = "Meteor";
constexpr char kLockLineJoin[] = " target locked on ";
constexpr char kLockFallbackName[] = "target";

// Both ends are inclusive. The editor window receives the id minus the first value, so object
// 10000 opens as 0 and object 29999 as 19999.
constexpr int kGmObjectFirst = 10000;
constexpr int kGmObjectLast = 29999;

// Forwards each call to the game or the screen and holds no state, so one shared instance serves
// all callers. It is used whenever no replacement has been set.
class GameCalls final : public IPlayerInputCalls {
 public:
  void step_action(CGame& game, std::uint16_t weapon_kind) override {
    game.step_action(weapon_kind);
  }
  std::uint8_t left_click_target(CGame& game, int mouse_x, int mouse_y, int tile_x, int tile_y,
                                 std::uint32_t now, std::uint16_t& weapon_kind) override {
    return game.handle_left_click_target(mouse_x, mouse_y, tile_x, tile_y, now, weapon_kind);
  }
  std::uint8_t right_click_target(CGame& game, int mouse_x, int mouse_y, int tile_x, int tile_y,
                                  std::uint32_t now, std::uint16_t& weapon_kind) override {
    return game.handle_right_click_target(mouse_x, mouse_y, tile_x, tile_y, now, weapon_kind);
  }
  void give_item_to(Screen_OnGame& screen, int inventory_slot, int mouse_x,
                    int mouse_y) override {
    screen.give_item_to(inventory_slot, mouse_x, mouse_y);
  }
  bool send(CGame& game, const std::uint8_t* bytes, std::size_t length) override {
    // Without a socket the message is dropped and false returned. The senders below ignore the
    // result, so their local changes stand either way.
    if (game.m_game_socket == nullptr) return false;
    return game.send_message(bytes, length);
  }
};

GameCalls& game_calls() {
  // A function-local static is built on first use and stays alive until the program ends, so
  // calls() can hand out a reference to it at any time.
  static GameCalls calls;
  return calls;
}

// Not owned: whoever sets a replacement must keep it alive until it is taken out again. Null
// selects the game's own calls.
IPlayerInputCalls* g_calls = nullptr;
// Process-wide: the next party ping's number, 1..5.
int g_ping_number = 1;

// The variable exists only so that its initialiser registers the callback during static
// initialisation. The callback puts both process-wide values above back to their starting state; a
// new global of this kind belongs in it too.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  g_calls = nullptr;
  g_ping_number = 1;
});

IPlayerInputCalls& calls() { return g_calls != nullptr ? *g_calls : game_calls(); }

// Writes the low byte first whatever the host's byte order: 0x0A33 becomes 33 0A. The caller must
// provide two writable bytes.
void put_u16(std::uint8_t* at, std::uint16_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}
// Low byte first as well: 0x27B314D0 becomes D0 14 B3 27. Byte-wise writing also allows odd
// offsets such as 11, 15 and 19 in the party command.
void put_u32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The message is exactly seven bytes: the id at 0, a zero word at 4 and the direction at 6.
// Callers pass only 1 to 8, since 0 stands for no movement and must be filtered out before.
void send_camera_request(CGame& game, std::uint8_t direction) {
  std::array<std::uint8_t, player_input::kCameraRequestSize> m{};
  put_u32(m.data(), player_input::kCameraRequestId);
  put_u16(m.data() + 4, 0);
  m[6] = direction;
  calls().send(game, m.data(), m.size());
}

// Fields lie at fixed, unaligned offsets: command at 4, the player's tile at 6 and 8, a zero byte
// at 10, then value, object id and ping at 11, 15 and 19. Bytes from 23 to the end stay zero
// through the initialiser. The player must exist, because its position is read without a check.
void send_party_command(CGame& game, std::uint16_t command, std::int32_t value,
                        std::int32_t object_id, std::int32_t ping) {
  std::array<std::uint8_t, player_input::kPartyCommandSize> m{};
  put_u32(m.data(), player_input::kPartyCommandId);
  put_u16(m.data() + 4, command);
  put_u16(m.data() + 6, static_cast<std::uint16_t>(game.player->x));
  put_u16(m.data() + 8, static_cast<std::uint16_t>(game.player->y));
  m[10] = 0;
  put_u32(m.data() + 11, static_cast<std::uint32_t>(value));
  put_u32(m.data() + 15, static_cast<std::uint32_t>(object_id));
  put_u32(m.data() + 19, static_cast<std::uint32_t>(ping));
  calls().send(game, m.data(), m.size());
}

// What one frame's devices say beyond the buttons the caller passes.
struct FrameInput {
  bool alt = false;
  bool ctrl = false;
  bool middle_pressed = false;
  bool left_pressed = false;
  bool right_pressed = false;
  bool key_w = false;
  bool key_a = false;
  bool key_s = false;
  bool key_d = false;
};

FrameInput read_frame_input() {
  FrameInput f;
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  // With no input device all flags stay false, so the modifier and press branches are skipped
  // while the button states passed by the caller still work.
  if (input == nullptr) return f;
  f.alt = input->is_alt_down();
  f.ctrl = input->is_ctrl_down();
  f.middle_pressed = input->was_mouse_pressed(kMouseMiddle);
  f.left_pressed = input->was_mouse_pressed(kMouseLeft);
  f.right_pressed = input->was_mouse_pressed(kMouseRight);
  f.key_w = input->is_key_down(kKeyW);
  f.key_a = input->is_key_down(kKeyA);
  f.key_s = input->is_key_down(kKeyS);
  f.key_d = input->is_key_down(kKeyD);
  return f;
}

// The scroll direction of the observer's view, 0 for none.
std::uint8_t spectator_scroll_direction(const CGame& game, const FrameInput& f, int mouse_x,
                                        int mouse_y) {
  const auto& layout = qm::shared::render::get_screen_layout();
  const int w = layout.logical_width;
  const int h = layout.logical_height;
  const int map_w = game.map_data != nullptr ? game.map_data->map_size_x : 0;
  const int map_h = game.map_data != nullptr ? game.map_data->map_size_y : 0;
  const int cx = game.camera.target_x;
  const int cy = game.camera.target_y;
  // The view may scroll only while the camera target is more than a screen, rounded down to whole
  // tiles, from the map's edge. With a height of 600, 600 / 32 gives 18 tiles, so up needs a
  // target below pixel row 576; on a map 100 tiles high, down needs one above (100 - 18) * 32 =
  // 2624.
  const bool up = (h / kTile) * kTile < cy;
  const bool down = cy < (map_h - h / kTile) * kTile;
  const bool left = (w / kTile) * kTile < cx;
  const bool right = cx < (map_w - w / kTile) * kTile;

  // Letters typed into a text field must not scroll the view, but the screen edges keep working
  // meanwhile. One direction is returned per call, so W together with D scrolls up only, unless
  // the top limit is reached.
  if (!text_input_manager::instance().active) {
    if (f.key_w && up) return 1;
    if (f.key_s && down) return 5;
    if (f.key_a && left) return 7;
    if (f.key_d && right) return 3;
  }
  const bool at_left = mouse_x == 0;
  const bool at_right = mouse_x == w - 1;
  const bool at_top = mouse_y == 0;
  const bool at_bottom = mouse_y == h - 1;
  // Corners are tested before edges, or a corner would never give a diagonal. When one axis is at
  // its limit the test falls through to the edges: in the top left corner with only left possible,
  // the result is 7. Directions run clockwise from 1 for up, with the diagonals even.
  if (at_left && at_top && left && up) return 8;
  if (at_right && at_top && right && up) return 2;
  if (at_right && at_bottom && right && down) return 4;
  if (at_left && at_bottom && left && down) return 6;
  if (at_left && left) return 7;
  if (at_right && right) return 3;
  if (at_top && up) return 1;
  if (at_bottom && down) return 5;
  return 0;
}

// The map's answer for one tile. When found is false the other fields must not be relied on.
struct TileObject {
  bool found = false;
  std::string name;
  std::int16_t type = 0;
  std::array<std::uint8_t, kMapAppearanceBytes> appearance{};
  std::uint16_t id = 0;
};

TileObject object_at(const CGame& game, int tile_x, int tile_y) {
  TileObject o;
  if (game.map_data == nullptr) return o;
  o.found = game.map_data->get_object_at(tile_x, tile_y, o.name, o.type, o.appearance.data(), o.id);
  return o;
}

// A lock target: another human character, or a monster or NPC marked
// attackable in its appearance record; types 7..9 never.
bool lockable(const TileObject& o, const std::string& own_name) {
  // Id 0 is refused because lock_id and party_marked_id use 0 for no target.
  if (!o.found || o.id == 0) return false;
  // The player is told apart by name rather than by object id, so the caller has to pass the
  // player's own name.
  if (o.type >= 1 && o.type <= 6) return o.name != own_name;
  if (o.type >= 10) return o.appearance[17] == 254 || o.appearance[17] == 255;
  return false;
}

// Keeps only ASCII letters, digits and spaces, so "Orc_Lord" becomes "OrcLord". A name with none
// of these, such as one written wholly in another script, gives the fallback word, and the message
// never ends in a blank.
std::string lock_line_name(const std::string& name) {
  std::string out;
  for (const char c : name) {
    const bool keep = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                      (c >= 'a' && c <= 'z') || c == ' ';
    if (keep) out.push_back(c);
  }
  return out.empty() ? std::string(kLockFallbackName) : out;
}

bool any_spot_blocking_window_open(const DialogManager& dialogs) {
  return std::any_of(kSpotBlockingWindows.begin(), kSpotBlockingWindows.end(),
                     [&](int id) { return dialogs.is_enabled(id); });
}

// The map key must match exactly. The class book row needs nothing more; the deposit rows also
// need a running deposit event with altars still open.
bool spot_applies(const MapSpot& spot, const CGame& game, const Screen_OnGame* screen) {
  if (spot.map_key != game.map_key) return false;
  if (spot.window != kDepositWindow) return true;
  return screen != nullptr && screen->deposit_event_active != 0 &&
         screen->deposit_altars_done != kAllAltars;
}

void open_class_book_query(DialogManager& dialogs, int value) {
  // The query is opened first and moved afterwards, since its position is set on the dialog object
  // that get_dialog returns.
  DialogBox_NpcActionQuery::open_with(0, kClassBookWindow, value, 30, 0, 0, 0, kClassBookName, &dialogs);
  IDialogBox* query = dialogs.get_dialog(kNpcActionQueryWindow);
  if (query == nullptr) return;
  const auto& layout = qm::shared::render::get_screen_layout();
  const int w = layout.logical_width;
  const int h = layout.logical_height;
  // Places the query around the mouse and then pushes it back inside the screen, taking it as 110
  // by 60. On an 800 by 600 screen with the mouse at (790, 10), x starts as 735 and becomes 689,
  // and y is raised from -36 to 0.
  int x = std::max(scaled_mouse_x() - 55, 0);
  int y = std::max(scaled_mouse_y() - 46, 0);
  if (w - 1 < x + 110) x = w - 111;
  if (h - 1 < y + 60) y = h - 61;
  query->x = static_cast<std::int16_t>(x);
  query->y = static_cast<std::int16_t>(y);
}

// Compares the hovered name with the player's, and only counts while the player's appearance type
// is one of 1 to 6. The player must not be null.
bool is_player_itself(const CGame& game) {
  const CPlayer& p = *game.player;
  return game.hover_name == p.name && p.appearance_type >= 1 && p.appearance_type <= 6;
}

bool own_cell_busy(const CGame& game) {
  if (game.map_data == nullptr) return false;
  const CPlayer& p = *game.player;
  const MapCell* cell = game.map_data->cell_at(p.x, p.y);
  // The cell's animation says something about the player only while the cell still carries the
  // player's object id; otherwise the player counts as not busy.
  if (cell == nullptr || cell->object_id != p.object_id) return false;
  return cell->animation.action >= 3 && cell->animation.action <= 8;
}

// Turns the player on the spot without waiting for a reply: the new direction is stored locally, a
// motion message with a fresh counter goes out, and pending_commands rises by one for it. Call it
// only for a direction from 1 to 8 that differs from the present one, or needless messages are
// sent.
void send_turn(CGame& game, std::uint8_t direction, std::uint32_t now) {
  CPlayer& p = *game.player;
  p.direction = direction;
  const std::uint32_t counter = game.next_motion_counter();
  MotionMessage m{};
  make_motion_message(m, 0, p.x, p.y, direction, 0, 0, 0, static_cast<std::int32_t>(counter));
  calls().send(game, m.data(), m.size());
  ++p.pending_commands;
  // The map keeps its own record of the player's object, so the direction has to be written there
  // as well as into the player record.
  if (game.map_data != nullptr) {
    game.map_data->update_object(p.object_id, p.x, p.y,
                                 static_cast<std::uint16_t>(p.appearance_type), direction,
                                 p.drawing.data(), p.status.data(), p.name, 0, 0, 0, 0, 0, 10,
                                 -1, 0, false);
  }
  p.last_command_ms = now;
}

}  // namespace

namespace player_input {

void set_calls(IPlayerInputCalls* replacement) { g_calls = replacement; }
int ping_number() { return g_ping_number; }

}  // namespace player_input

// Handles one frame as a chain of gates, most of which end the frame when they apply: observer and
// spectator views, middle-button commands, map spots, windows and drags, a step under way, a dash,
// held input. Only what passes them all reaches the click targets and the action step, so the
// order of the blocks is also their priority.
void CGame::process_player_input(int mouse_x, int mouse_y, int tile_x, int tile_y,
                                 std::uint8_t left, std::uint8_t right) {
  if (player == nullptr) return;
  if (DeathReplayRecorder::instance().is_viewer_open()) return;
  CPlayer& p = *player;
  // The clock is cut to 32 bits and wraps after about 49.7 days. Unsigned differences such as now
  // - last still give the right interval across the wrap.
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  std::uint16_t weapon_kind = 0;
  const FrameInput f = read_frame_input();
  const int state_at_start = mouse_cursor::press_state();
  // A boss cinematic blanks the buttons, except when a window already holds the press or a drag is
  // running. Those must go on seeing the real button, or blanking it would look like a release and
  // trigger a click or a drop.
  if (boss_cinematic_active() && state_at_start != kPressTaken &&
      state_at_start != kPressDragging) {
    left = 0;
    right = 0;
  } else if (right != 0 && spell_readied != 0) {
    spell_readied = 0;
  }

  // In this mode the frame ends here whether or not a camera request was needed, so no player
  // command can follow.
  if (check_view_restriction()) {
    const std::uint8_t direction = observer_follow_step();
    if (direction >= 1 && direction <= 8) send_camera_request(*this, direction);
    return;
  }

  Screen_OnGame* screen = get_game_screen();
  DialogManager* dialogs = screen != nullptr ? screen->dialogs() : nullptr;
  if (screen != nullptr && screen->spectator_mode == 1) {
    // One scroll request at a time: while the flag set by the previous request stands, holding a
    // key or resting at an edge sends nothing more.
    if (screen->spectator_shift_pending != 0) return;
    if (in_arena_match(*this)) return;
    const std::uint8_t direction = spectator_scroll_direction(*this, f, mouse_x, mouse_y);
    if (direction != 0) {
      send_camera_request(*this, direction);
      screen->spectator_shift_pending = 1;
    }
    return;
  }

  if (p.is_game_master != 0 && !f.alt && !f.ctrl && f.middle_pressed && hover_tile_x != 0 &&
      hover_tile_y != 0) {
    const TileObject o = object_at(*this, hover_tile_x, hover_tile_y);
    // Objects outside the id range, and empty tiles, do not end the frame; it goes on as if the
    // middle button had not been pressed.
    if (o.found && o.id >= kGmObjectFirst && o.id <= kGmObjectLast && dialogs != nullptr) {
      dialogs->enable_dialog(kNpcEditorWindow, o.id - kGmObjectFirst, 0, 0, nullptr);
      return;
    }
  }

  if (f.alt && f.middle_pressed) {
    const std::int32_t party = screen != nullptr ? screen->party_member_count : 0;
    // A non-zero party count can only have come from an existing screen, which is why screen is
    // used here without its own null check.
    const bool ping = party != 0 && screen->party_pings_enabled != 0;
    const bool keep = party != 0 || (screen != nullptr && !screen->party_members.empty());
    if (hover_tile_x == 0 || hover_tile_y == 0) return;
    const TileObject o = object_at(*this, hover_tile_x, hover_tile_y);
    if (!lockable(o, p.name)) return;
    // Choosing the marked target again takes back both the mark and the lock, and no ping is sent
    // for it.
    if (party_marked_id == o.id) {
      party_marked_id = 0;
      lock_x = -1;
      lock_y = -1;
      lock_id = 0;
      return;
    }
    if (keep) party_marked_id = o.id;
    if (ping) {
      // A ping is a pair of commands sent in this order; only the second carries the target's id
      // and the ping number.
      send_party_command(*this, kPartyPingCommand, kPingFirstValue, 0, 0);
      send_party_command(*this, kPartyPingCommand, kPingSecondValue, o.id, g_ping_number);
      // Cycles through 1 to 5: 4 % 5 + 1 gives 5, and 5 % 5 + 1 gives 1 again.
      g_ping_number = g_ping_number % kPingNumbers + 1;
    }
    // Only these two classes keep a lock on the target; for the others the mark and the ping are
    // all that happens.
    if (player_class == 3 || player_class == 7) {
      lock_x = hover_tile_x;
      lock_y = hover_tile_y;
      lock_id = o.id;
      lock_ms = now;
      const std::string line = std::string(player_class == 3 ? kDashLockName : kMeteorLockName) +
                               kLockLineJoin + lock_line_name(o.name);
      add_event_message(line.c_str(), kLockLineColour, true);
    }
    return;
  }

  p.alt_held = f.alt ? 1 : 0;

  // Only a fresh press outside all dialogs may reach the landmark and the spots. A non-null
  // dialogs implies a non-null screen, so the block uses screen directly.
  if (left != 0 && mouse_cursor::press_state() == kPressIdle && dialogs != nullptr &&
      !dialogs->is_point_over_dialog(mouse_x, mouse_y) &&
      !any_spot_blocking_window_open(*dialogs)) {
    if (screen->landmark_hovered != 0) {
      DialogBox_NpcActionQuery::open_with(0, 0, 0, 32, 0, 0, 0, kWantedBoardName, dialogs);
      // Marking the press as taken keeps the button, still held in the next frames, from passing
      // through the idle case again and acting on the map.
      mouse_cursor::set_press_state(kPressTaken);
      return;
    }
    for (const MapSpot& spot : kMapSpots) {
      if (!spot_applies(spot, *this, screen)) continue;
      // One tile of tolerance on both axes: the spot at (105, 98) accepts tiles 104 to 106 by 97
      // to 99.
      if (std::abs(spot.tile_x - tile_x) > 1 || std::abs(spot.tile_y - tile_y) > 1) continue;
      if (spot.window == kClassBookWindow) {
        open_class_book_query(*dialogs, spot.value);
      } else {
        dialogs->enable_dialog(spot.window, spot.value, 0, 0, nullptr);
      }
      mouse_cursor::set_press_state(kPressTaken);
      return;
    }
  }

  if (right != 0 && map_key == kCityHallMap && mouse_cursor::press_state() == kPressIdle &&
      f.right_pressed && dialogs != nullptr && !dialogs->is_point_over_dialog(mouse_x, mouse_y) &&
      mouse_cursor::has_hover_target()) {
    const mouse_cursor::HoverTarget& target = mouse_cursor::hover_target();
    // The player's own character is left out. If the menu does not open for the target, the right
    // click carries on to its usual handling below.
    if (target.valid != 0 && target.kind == 1 && target.id != p.object_id &&
        DialogBox_PlayerMenu::open_for(target)) {
      return;
    }
  }

  // While the player stands on a teleport tile with no command outstanding, a button held on a
  // window or in a drag does not end the frame. The cases below break instead of returning, so the
  // later stages still run.
  const bool stay_on_map =
      map_data != nullptr && map_data->is_teleport_at(p.x, p.y) && p.pending_commands == 0;
  const bool keeps_walking = p.action == kActionWalk || p.action == kActionRun;
  // A left press starts idle and becomes either a map press or one taken by a window. A taken
  // press ends as a click when released in place, or turns into a drag once the mouse moves and
  // ends as a drop. Map presses leave the switch and go on to the stages below; taken presses
  // normally return.
  switch (mouse_cursor::press_state()) {
    case kPressIdle:
      if (left == 0) {
        if (right != 0) {
          if (f.right_pressed && navi_right_click(mouse_x, mouse_y)) {
            mouse_cursor::set_press_state(kPressTaken);
            return;
          }
          if (dialogs != nullptr && dialogs->dispatch_right_click(now)) return;
        }
      } else {
        // The order decides who gets the press: the navigation first, then the windows, and the
        // map only when neither wants it.
        if (navi_left_click(mouse_x, mouse_y)) {
          mouse_cursor::set_press_state(kPressTaken);
          return;
        }
        const int taken = dialogs != nullptr ? dialogs->dispatch_press() : 0;
        if (taken != 0) {
          mouse_cursor::set_press_state(kPressTaken);
          return;
        }
        mouse_cursor::set_press_state(kPressOnMap);
      }
      break;
    case kPressOnMap:
      if (left == 0) mouse_cursor::set_press_state(kPressIdle);
      break;
    case kPressTaken:
      if (left != 0) {
        if (stay_on_map) break;
        if (std::abs(mouse_x - mouse_cursor::press_x()) < kDragPixels &&
            std::abs(mouse_y - mouse_cursor::press_y()) < kDragPixels) {
          // A walk already under way needs its action step each frame, even while a window holds
          // the mouse; returning without it would leave the walk standing.
          if (keeps_walking) calls().step_action(*this, 0);
          return;
        }
        mouse_cursor::set_press_state(kPressDragging);
        mouse_cursor::set_press_position(mouse_x, mouse_y);
        // The amount prompt's typing pauses while it is dragged.
        if (DialogBox_ItemDropAmount* prompt = held_amount_prompt(dialogs);
            prompt != nullptr && prompt->state == DialogBox_ItemDropAmount::kTyping) {
          text_input_manager::end_input();
          prompt->state = DialogBox_ItemDropAmount::kPaused;
        }
        return;
      }
      mouse_cursor::set_press_state(kPressIdle);
      if (dialogs != nullptr) {
        const int held_type = mouse_cursor::selected_type();
        const int held_id = mouse_cursor::selected_id();
        // These two windows get a plain click for each release, so that quick repeated clicks are
        // not swallowed as double clicks.
        const bool single_only = held_type == kHeldWindow &&
                                 (held_id == kLevelUpWindow || held_id == kNoDoubleClickWindow) &&
                                 dialogs->is_enabled(held_id);
        if (single_only) {
          dialogs->dispatch_click();
        } else {
          const std::uint32_t last = mouse_cursor::last_click_time();
          const bool double_click =
              last != 0 && now - last < kDoubleClickMs &&
              std::abs(mouse_x - mouse_cursor::last_click_x()) <= kDoubleClickPixels &&
              std::abs(mouse_y - mouse_cursor::last_click_y()) <= kDoubleClickPixels;
          bool used = false;
          if (double_click) {
            mouse_cursor::forget_last_click();
            used = dialogs->dispatch_double_click();
          }
          // A double click that no window used still counts as an ordinary click.
          if (!used) dialogs->dispatch_click();
        }
      }
      // Stored only now, because the double-click test above needs the previous click. The
      // selection is likewise cleared last, since the dispatch and the held id depend on it.
      mouse_cursor::set_last_click(mouse_x, mouse_y, now);
      mouse_cursor::clear_selection();
      return;
    case kPressDragging:
      if (left != 0) {
        if (stay_on_map) break;
        if (mouse_cursor::selected_type() == kHeldWindow &&
            mouse_cursor::selected_id() != kHudPanelWindow && dialogs != nullptr) {
          if (IDialogBox* window = dialogs->get_dialog(mouse_cursor::selected_id())) {
            // Subtracting the grab offset keeps the window under the same point of the mouse: with
            // the mouse at 300 and an offset of 20 its x becomes 280.
            window->x = static_cast<std::int16_t>(mouse_x - mouse_cursor::grab_dx());
            window->y = static_cast<std::int16_t>(mouse_y - mouse_cursor::grab_dy());
          }
        }
        mouse_cursor::set_press_position(mouse_x, mouse_y);
        if (keeps_walking) calls().step_action(*this, 0);
        return;
      }
      mouse_cursor::set_press_state(kPressIdle);
      switch (mouse_cursor::selected_type()) {
        case kHeldWindow:
          if (DialogBox_ItemDropAmount* prompt = held_amount_prompt(dialogs);
              prompt != nullptr && prompt->state == DialogBox_ItemDropAmount::kPaused) {
            // Typing starts again at the prompt's present position, because the drag has moved the
            // window and the input field must move with it.
            amount_prompt::start_typing(*this, prompt->x + 80, prompt->y + 56);
            prompt->state = DialogBox_ItemDropAmount::kTyping;
          }
          break;
        case kHeldItem: {
          // The windows are offered the item first. Only when none takes it is it given to
          // whatever lies under the mouse on the map.
          const bool dropped_on_window = dialogs != nullptr && dialogs->dispatch_item_drop();
          if (!dropped_on_window && screen != nullptr && screen->spectator_mode == 0) {
            calls().give_item_to(*screen, mouse_cursor::selected_id(), mouse_x, mouse_y);
          }
          break;
        }
        case kHeldSpell:
          hotbar_drop_spell(mouse_cursor::selected_id(), mouse_x, mouse_y);
          break;
        case kHeldHotbarButton:
          hotbar_drop_button(mouse_cursor::selected_id(), mouse_x, mouse_y);
          break;
        default:
          break;
      }
      mouse_cursor::clear_selection();
      return;
    default:
      break;
  }

  // With ready at 0 no new action is started. Input may only redirect or stop the walk under way,
  // or talk or turn while standing, and the frame ends in either case.
  if (p.ready == 0) {
    if ((p.action == kActionWalk || p.action == kActionRun) && (left != 0 || right != 0)) {
      WalkPath::cancel();
      const bool itself = is_player_itself(*this);
      if (!itself) {
        if (left != 0) {
          if (f.left_pressed && click_targets::talk_to_hovered_npc(*this, mouse_x, mouse_y, now)) return;
          // A held left button moves the destination every frame, so the walk follows the mouse.
          // Talking to an NPC and the click mark are tied to the press itself and do not repeat.
          p.dest_x = static_cast<std::int16_t>(tile_x);
          p.dest_y = static_cast<std::int16_t>(tile_y);
          if (f.left_pressed) ClickMarkFx::set(*this, tile_x, tile_y);
          return;
        }
        // A right click ends the walk by making the player's own tile the destination. The wanted
        // facing is kept in pending_facing, as the player is still in the middle of a step; a
        // direction of 0 leaves the earlier value.
        p.dest_x = p.x;
        p.dest_y = p.y;
        const std::uint8_t facing = get_direction_to(p.x, p.y, static_cast<std::int16_t>(tile_x),
                                                     static_cast<std::int16_t>(tile_y));
        if (facing != 0) p.pending_facing = facing;
        return;
      }
      p.set_action(kActionOwnTile);
      p.dest_x = p.x;
      p.dest_y = p.y;
      return;
    }
    // Between the last step and the standstill a tap on an NPC would be lost.
    if (p.action == kActionIdle && left != 0 && f.left_pressed && !is_player_itself(*this) &&
        click_targets::talk_to_hovered_npc(*this, mouse_x, mouse_y, now)) {
      return;
    }
    if (p.action == kActionIdle && right != 0 && (screen == nullptr || screen->pointing_mode == 0) &&
        !own_cell_busy(*this)) {
      const std::uint8_t d = get_direction_to(p.x, p.y, static_cast<std::int16_t>(tile_x),
                                              static_cast<std::int16_t>(tile_y));
      // The comparison with the present direction keeps a held right button from sending a turn
      // every frame.
      if (d != 0 && d != p.direction) send_turn(*this, d, now);
    }
    return;
  }

  // This stands after the press handling, so windows can still be clicked and dragged when the
  // player is dead, travelling or locked by an effect.
  if (p.hp < 1 || TravelManager::instance().in_progress() || player_effect_lock_active()) return;

  if (p.dash_direction != 0) {
    // A start time of 0 keeps the dash going without a limit. With a start at 1000 the dash still
    // holds at 1800; at 1801 its fields are cleared and the frame continues with normal input.
    if (p.dash_start_ms == 0 || now - p.dash_start_ms <= kDashKeepMs) {
      p.action = kActionDash;
      calls().step_action(*this, 0);
      return;
    }
    p.dash_direction = 0;
    p.dash_value = 0;
    p.dash_start_ms = 0;
  }

  if (replaying_input == 0 && ConfigManager::get().movementLab.inputHoldReplay &&
      now < input_hold_until_ms) {
    // Frames without a button leave the stored input alone, so a short tap during the hold is not
    // lost.
    if (left != 0 || right != 0) {
      const HeldInput& h = held_input;
      // Unchanged input keeps its old time stamp until it is more than 250 ms old. Movement of the
      // mouse within the same tile does not refresh it, but a new tile or button does.
      const bool refresh = h.valid == 0 || h.tile_x != tile_x || h.tile_y != tile_y ||
                           h.left != left || h.right != right ||
                           now - h.stored_ms > kHeldInputMaxAgeMs;
      if (refresh) {
        held_input.valid = 1;
        held_input.stored_ms = now;
        held_input.mouse_x = static_cast<std::int16_t>(mouse_x);
        held_input.mouse_y = static_cast<std::int16_t>(mouse_y);
        held_input.tile_x = static_cast<std::uint16_t>(tile_x);
        held_input.tile_y = static_cast<std::uint16_t>(tile_y);
        held_input.left = left;
        held_input.right = right;
        // The hover and target values are stored along with the click, because they may have
        // changed by the time the input is used.
        held_input.hover_tile_x = hover_tile_x;
        held_input.hover_tile_y = hover_tile_y;
        held_input.target_object_id = target_object_id;
        held_input.hover_name = hover_name;
      }
    }
    return;
  }

  if (left != 0 || right != 0) {
    // While the navigation blocks input, clicks neither cancel the walk path nor reach the
    // targets, yet the action step below still runs.
    const bool navi = navi_blocks_input();
    if (!navi) {
      WalkPath::cancel();
    }
    std::uint8_t handled = 0;
    // With both buttons down only the left one is handled. The target handlers may set weapon_kind
    // through the reference, and a non-zero result means the action step must not run this frame.
    if (left != 0 && !navi) {
      handled = calls().left_click_target(*this, mouse_x, mouse_y, tile_x, tile_y, now,
                                          weapon_kind);
    } else if (right != 0 && !navi) {
      handled = calls().right_click_target(*this, mouse_x, mouse_y, tile_x, tile_y, now,
                                           weapon_kind);
    }
    if (handled != 0) return;
  }
  // Runs without any button as well, so that an action already begun carries on. weapon_kind is
  // then still 0.
  calls().step_action(*this, weapon_kind);
}
