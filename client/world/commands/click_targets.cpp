// The left and right click on the map when the player is ready: talk to an
// NPC, use the pointed spell, item or invitation, attack, charge, walk, turn,
// and the drop of a dragged item on the map.
#include "client/world/commands/click_targets.h"

#include <algorithm>
#include <array>
#include <cstdio>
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
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/button_bar_draw.h"
#include "client/windows/items/combat_rules.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/traps/trap_state.h"
#include "client/windows/social/dialog_box_party.h"
#include "client/windows/npc/dialog_box_item_drop_amount.h"
#include "client/windows/npc/dialog_box_npc_action_query.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/map/map_data.h"
#include "client/world/notify/crafting_notices.h"
#include "client/world/commands/motion_messages.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace click_targets {

namespace {

// Once 21 ids are stored the list stops growing. A later new id is never recorded, so
// recent_give_targets keeps answering true for it.
constexpr int kRecentGiveMax = 21;

// All that must outlive a single click: the key override, the give list and the time stamps of the
// throttles. Only the first give_count entries of give_ids are meaningful; the rest are zero
// filler.
struct State {
  std::function<Keys()> key_query;
  std::array<std::int16_t, kRecentGiveMax> give_ids{};
  int give_count = 0;
  bool give_flag = false;
  Throttles throttles;
};

// The function-local static is built on first use, so it exists even when another static
// initialiser reaches it first.
State& state() {
  static State value;
  return value;
}

// A static reset replaces the whole State, so it clears the give list and the throttle stamps and
// also drops any installed key query.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { state() = State{}; });

}  // namespace

// An installed query replaces the real input entirely. Without a query and without an input device
// the result is a default Keys.
Keys keys() {
  if (state().key_query) return state().key_query();
  Keys out;
  if (const auto* input = qm::shared::render::get_input()) {
    out.ctrl = input->is_ctrl_down();
    out.shift = input->is_shift_down();
    out.left_pressed = input->was_mouse_pressed(0);
  }
  return out;
}

void set_key_query(std::function<Keys()> query) { state().key_query = std::move(query); }

// Answers whether a drop on this id may open the drop window, and records the id as a side effect.
// A new id gets true; a listed one gets true only while the flag is off. With the flag on,
// dropping on id 7 twice gives true, then false.
bool recent_give_targets(std::int16_t id) {
  State& s = state();
  // The search ends at give_count and not at the array's end, otherwise id 0 would match the
  // unused zero entries.
  const auto listed = s.give_ids.begin() + s.give_count;
  if (std::find(s.give_ids.begin(), listed, id) != listed) return !s.give_flag;
  if (s.give_count < kRecentGiveMax) s.give_ids[static_cast<std::size_t>(s.give_count++)] = id;
  return true;
}

void set_recent_give_flag(bool on) { state().give_flag = on; }

int recent_give_count() { return state().give_count; }

// Returned by reference because callers write the stamps. In the users here a stamp of 0 means the
// action has not happened yet, so the first click passes whatever the clock says.
Throttles& throttles() { return state().throttles; }

}  // namespace click_targets

namespace {

using click_targets::Keys;

constexpr std::uint8_t kLineColour = 10;
// Measured from the click that used a pointed action. It swallows the clicks right after it, so
// they do not turn into a walk or an attack.
constexpr std::uint32_t kPointingGraceMs = 750;
constexpr std::uint32_t kQuestOfficerPauseMs = 1000;
constexpr std::uint32_t kInspectionPauseMs = 1000;
constexpr std::uint32_t kNpcTalkPauseMs = 500;
constexpr std::uint32_t kNpcClickPauseMs = 1000;
constexpr int kNpcQueryWindow = 20;
constexpr int kShopWindow = 11;
constexpr int kQuestWindow114 = 114;
constexpr int kItemDropWindow = 4;
constexpr int kAmountPromptWindow = 17;
constexpr int kPartyWindow = 32;
constexpr int kPartyInvite = 200;
constexpr int kGiveReach = 8;
// Reach on each axis for the big types 66, 73, 81 and 91 when the weapon's own range is shorter.
constexpr int kSpecialReach = 2;
constexpr std::size_t kHostileByte = 17;
constexpr std::size_t kLongCommandSize = 69;
// Size of the short command. The values added here start at offset 11, and the zeroed buffer
// leaves the unwritten tail at 0.
constexpr std::size_t kCommandSize = 27;
constexpr std::uint16_t kCmdGive = 0x0A05;
constexpr std::uint16_t kCmdCastAt = 0x0A0D;
constexpr std::uint16_t kCmdUseItemAt = 0x0A11;
constexpr std::int32_t kPartyInviteValue = 1;
constexpr std::uint16_t kCmdQuestOfficer = 0x0A92;
constexpr std::uint16_t kCmdInspect = 0x0A9C;
constexpr int kPartyInviteSound = 14;
constexpr int kEffectSounds = 2;
using mouse_cursor::kPressTaken;

// Types 1 to 6 count as human; 0, the default type of an empty Target, does not.
bool is_human(int type) { return type >= 1 && type <= 6; }

bool is_hostile(const std::uint8_t* appearance) {
  return appearance[kHostileByte] == 254 || appearance[kHostileByte] == 255;
}

// Writes the low byte first and drops everything above 16 bits: 0x0A05 becomes 05 0A.
void put16(std::uint8_t* p, std::int32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* p, std::int32_t v) {
  put16(p, v);
  put16(p + 2, v >> 16);
}

// The 69-byte form: the player's tile, a byte, three 32-bit values, a name
// of at most 41 characters and a 32-bit value at 65.
std::array<std::uint8_t, kLongCommandSize> long_command(std::uint16_t command, const CPlayer& p,
                                                        std::uint8_t byte, std::int32_t v11,
                                                        std::int32_t v15, std::int32_t v19,
                                                        std::string_view name,
                                                        std::int32_t v65) {
  std::array<std::uint8_t, kLongCommandSize> out{};
  make_long_common_command(out.data(), command, p.x, p.y, byte, v11, v15, v19, name, v65);
  return out;
}

// What lies in the cell of a tile.
struct Target {
  bool present = false;
  std::string name;
  std::int16_t type = 0;
  std::int16_t npc_type = -1;
  std::uint16_t id = 0;
  std::array<std::uint8_t, kMapAppearanceBytes> appearance{};
};

// The defaults stand when there is no map, so a caller sees present false, id 0, type 0 and
// npc_type -1 and needs no map check of its own.
Target target_at(const CGame& game, int x, int y) {
  Target t;
  if (game.map_data == nullptr) return t;
  t.present = game.map_data->get_object_at(x, y, t.name, t.type, t.appearance.data(), t.id,
                                           &t.npc_type);
  return t;
}

bool peace_mode(const CPlayer& player) { return player.drawing[4] == 0; }

// Table entry for the item's id, or null when the id is below 1, past the table or its entry is
// empty. Callers then fall back on the item's own fields.
const CItem* item_definition(const CGame& game, const CItem& item) {
  if (item.id < 1 || static_cast<std::size_t>(item.id) >= game.item_table.size()) return nullptr;
  return game.item_table[static_cast<std::size_t>(item.id)].get();
}

// Walk, or run with Shift or the running setting while there is stamina.
void walk_to(CGame& game, CPlayer& player, int x, int y, const Keys& keys) {
  const bool wants_run = keys.shift || ConfigManager::get().display.runningMode;
  // Action 2 runs and action 1 walks. Running needs stamina above 0 and a human appearance, so a
  // player in another shape walks even with Shift held.
  player.set_action(wants_run && player.sp > 0 && is_human(player.appearance_type) ? 2 : 1);
  player.dest_x = static_cast<std::int16_t>(x);
  player.dest_y = static_cast<std::int16_t>(y);
  // The action and destination are set first, so they stay in place even when there is no map to
  // take a step on.
  if (game.map_data != nullptr) player.step_toward(player.x, player.y, *game.map_data);
}

void open_npc_query(CGame& game, int mode, int first, int second, int menu_code, const Target& t,
                    int hx, int hy, int mouse_x, int mouse_y) {
  DialogBox_NpcActionQuery::open_with(mode, first, second, menu_code, t.id, hx, hy,
                                      game.get_npc_name(t.npc_type));
  DialogManager* dialogs = get_dialog_manager();
  IDialogBox* window = dialogs != nullptr ? dialogs->get_dialog(kNpcQueryWindow) : nullptr;
  if (window == nullptr) return;
  const auto& layout = qm::shared::render::get_screen_layout();
  // Keeps the window on the screen: the left edge sits 117 left of the mouse, never below 0 nor
  // above the width minus 236. On an 800 wide layout a click at 790 gives 673, cut to 564; a click
  // at 50 gives 0.
  window->x = static_cast<std::int16_t>(std::min(std::max(mouse_x - 117, 0), layout.logical_width - 236));
  window->y = static_cast<std::int16_t>(std::min(std::max(mouse_y - 50, 0), layout.logical_height - 101));
}

// The record both the game and the window manager keep of the NPC being dealt with.
void remember_talk(CGame& game, int kind, const Target& t, int hx, int hy) {
  // Both copies must change together, since the game and the dialogs each hold their own. Without
  // a dialog manager only the game's copy is updated.
  game.talk_npc_kind = kind;
  game.talk_npc_id = t.id;
  game.talk_npc_tile_x = hx;
  game.talk_npc_tile_y = hy;
  if (DialogManager* dialogs = get_dialog_manager()) {
    dialogs->npc_kind = kind;
    dialogs->npc_id = t.id;
    dialogs->npc_tile_x = static_cast<std::int16_t>(hx);
    dialogs->npc_tile_y = static_cast<std::int16_t>(hy);
  }
}

// Where the player clicked an NPC: the quest giver's menu opens there when
// the server answers the talk. Kept at most once a second, so a double
// click's second press does not move it.
void remember_npc_click(CGame& game, const Target& t, int mouse_x, int mouse_y, std::uint32_t now) {
  if (!t.present || is_human(t.type)) return;
  click_targets::Throttles& th = click_targets::throttles();
  // The unsigned subtraction stays right when the millisecond clock wraps around. A click inside
  // the second leaves the stamp alone, so the pause counts from the last stored click and repeated
  // clicking does not extend it.
  if (th.npc_click_ms != 0 && now - th.npc_click_ms < kNpcClickPauseMs) return;
  th.npc_click_ms = now;
  game.npc_click_x = mouse_x;
  game.npc_click_y = mouse_y;
}

// A talk swallowed by its throttle also counts as handled, which keeps an impatient second click
// from becoming a walk or an attack.
enum class Talk { none, handled };

// The NPC talk table of the left click; none lets the click go on to the
// attack and walk decision. Every type without a talk entry goes on, not
// only players: taken literally, "any other type has no effect" would leave
// monsters and the big targets 66/73/81/91 that the attack rule names
// unattackable.
Talk talk_to(CGame& game, const CPlayer& player, const Target& t, int hx, int hy, int mouse_x,
             int mouse_y, std::uint32_t now) {
  click_targets::Throttles& th = click_targets::throttles();
  // (mode, the window the first option opens, the value it is opened with, menu code)
  const auto open = [&](int mode, int first, int second, int menu_code) {
    open_npc_query(game, mode, first, second, menu_code, t, hx, hy, mouse_x, mouse_y);
    return Talk::handled;
  };
  switch (t.type) {
    case 15:
      // Types 15, 20 and 24 are recorded before their menu opens; the other types leave the
      // previous record untouched.
      remember_talk(game, 15, t, hx, hy);
      return open(5, kShopWindow, t.npc_type, 15);
    case 19:
      return open(0, 16, 0, 19);
    case 20:
      remember_talk(game, 20, t, hx, hy);
      return open(0, 14, 0, 20);
    case 21:
      // Talk is offered only to a non-hostile target while the player is in peace mode. Otherwise
      // the click falls through to the attack decision, so changing this guard also changes who
      // can be attacked by a plain click.
      if (is_hostile(t.appearance.data()) || !peace_mode(player)) return Talk::none;
      return open(4, 0, 0, 21);
    case 24:
      remember_talk(game, 24, t, hx, hy);
      return open(5, kShopWindow, t.npc_type, 24);
    case 25:
      return t.npc_type == 115 ? open(0, 56, 0, 27) : open(0, 13, 0, 25);
    case 26:
      return open(0, 7, 0, 26);
    case 67:
    case 68:
    case 69:
      // The order matters: npc_type 139 and 65 are answered in either mode, and only the remaining
      // ones need peace mode. Type 67 with npc_type 139 in attack mode therefore still opens its
      // window.
      if (t.npc_type == 139) {
        if (DialogManager* dialogs = get_dialog_manager()) {
          dialogs->enable_dialog(kQuestWindow114, 0, t.id, 0, nullptr);
        }
        return Talk::handled;
      }
      if (t.npc_type == 65) return open(6, 0, 0, t.type);
      if (!peace_mode(player)) return Talk::none;
      return open(4, 0, 0, t.type);
    case 90:
      return open(6, 0, 0, 90);
    case 92:
      return open(0, 56, 0, 27);
    case 93:
      return open(0, 60, 0, 28);
    case 94:
    case 95:
    case 96: {
      // The stamp is shared by types 94, 95 and 96, so talking to one holds back the other two for
      // the same second.
      if (th.quest_officer_ms != 0 && now - th.quest_officer_ms < kQuestOfficerPauseMs) {
        return Talk::handled;
      }
      th.quest_officer_ms = now;
      std::array<std::uint8_t, kCommandSize> msg{};
      make_common_command(msg.data(), kCmdQuestOfficer, player.x, player.y,
                          static_cast<std::uint8_t>(t.type - 93));
      game.send_message(msg.data(), msg.size());
      game.add_event_message("Talking to Quest Officer...", kLineColour, true);
      return Talk::handled;
    }
    case 104:
    case 114: {
      // Each of the two types has its own stamp, so a click on one does not delay the other. The
      // reference lets the test and the update below serve both.
      std::uint32_t& last = t.type == 104 ? th.npc_104_ms : th.npc_114_ms;
      if (last != 0 && now - last < kNpcTalkPauseMs) return Talk::handled;
      last = now;
      return t.type == 104 ? open(0, 73, 0, 29) : open(0, 121, 0, 31);
    }
    default:
      return Talk::none;
  }
}

// Attack when the target is within reach, charge with a mastered weapon,
// else walk or run to it. 1 when the click is fully handled.
std::uint8_t attack_or_approach(CGame& game, CPlayer& player, const Target& t, int hx, int hy,
                                const Keys& keys, std::uint16_t& weapon_kind) {
  const CombatRules& rules = CombatRules::instance();
  const int dx = std::abs(hx - player.x);
  const int dy = std::abs(hy - player.y);
  const int range = rules.attack_range();
  const bool big = t.type == 66 || t.type == 73 || t.type == 81 || t.type == 91;
  // Both axes are tested separately, so the reach is a square and a diagonal counts as one step.
  // With range 1, a target 2 across and 1 down is out of reach for a common type but within it for
  // type 66.
  if ((dx <= range && dy <= range) || (big && dx <= kSpecialReach && dy <= kSpecialReach)) {
    weapon_kind = static_cast<std::uint16_t>(rules.attack_kind());
    player.set_action(3);
    player.dest_x = static_cast<std::int16_t>(hx);
    player.dest_y = static_cast<std::int16_t>(hy);
    return 1;
  }
  // Only these weapon skills can charge, and only when mastered. No upper distance is tested here;
  // any target beyond reach qualifies. An unmastered weapon falls out of the switch to the walk
  // below.
  switch (rules.weapon_skill_index()) {
    case 6:
    case 8:
    case 9:
    case 10:
    case 14:
    case 21:
      if (rules.weapon_mastered()) {
        weapon_kind = static_cast<std::uint16_t>(rules.attack_kind());
        player.set_action(8);
        player.dest_x = static_cast<std::int16_t>(hx);
        player.dest_y = static_cast<std::int16_t>(hy);
        return 1;
      }
      break;
    default:
      break;
  }
  walk_to(game, player, hx, hy, keys);
  return 0;
}

}  // namespace

// Handles just the talk part of a left click and never walks or attacks. False means nothing was
// taken and the click is still open for the caller. A hover coordinate of 0 means no tile is
// hovered.
bool click_targets::talk_to_hovered_npc(CGame& game, int mouse_x, int mouse_y, std::uint32_t now) {
  if (game.player == nullptr || game.hover_tile_x == 0 || game.hover_tile_y == 0) return false;
  // An aimed spell, item or cast, an inspection or a Ctrl click wait for the
  // standstill as before.
  const Screen_OnGame* screen = get_game_screen();
  if (screen != nullptr &&
      (screen->pointing_mode == 1 || screen->pending_item_target != 0 || screen->object_lookup_flag != 0)) {
    return false;
  }
  if (keys().ctrl) return false;
  const Target t = target_at(game, game.hover_tile_x, game.hover_tile_y);
  if (!t.present || is_human(t.type) || t.name == game.player->name) return false;
  remember_npc_click(game, t, mouse_x, mouse_y, now);
  if (talk_to(game, *game.player, t, game.hover_tile_x, game.hover_tile_y, mouse_x, mouse_y, now) != Talk::handled) {
    return false;
  }
  // Set only after the talk was taken, so a click that returns false does not disturb the current
  // target.
  game.target_object_id = static_cast<std::int16_t>(t.id);
  return true;
}

// The checks run by priority: trap, armed cast, bobber, pointed action, grace time, the player's
// own body, empty ground, and last the target. Each early return hides the later ones, so moving a
// block changes which meaning wins. The result is 1 when the click is used up and 0 when it set a
// walk or action 5 on the own tile.
std::uint8_t CGame::handle_left_click_target(int mouse_x, int mouse_y, int tile_x, int tile_y,
                                             std::uint32_t now, std::uint16_t& weapon_kind) {
  if (player == nullptr) return 0;
  CPlayer& me = *player;
  Screen_OnGame* screen = get_game_screen();
  if (handle_trap_map_click(tile_x, tile_y)) return 1;
  // The fishing key armed a cast: this click picks the spot, whether or not
  // the cast is taken.
  if (screen != nullptr && screen->pending_item_target != 0) {
    // Disarmed before the attempt, so one key press gives exactly one try and the next click is an
    // ordinary one again.
    screen->pending_item_target = 0;
    screen->pending_item_slot = -1;
    fishing_attempt(tile_x, tile_y);
    return 1;
  }
  // A fish on the hook: the click on its bobber pulls and goes no further.
  if (crafting_notices::fishing_bobber_click_handler(*this, mouse_x, mouse_y)) return 1;

  const bool hovered = hover_tile_x != 0 && hover_tile_y != 0;
  if (screen != nullptr && screen->pointing_mode == 1) {
    // Must run while pointing_action still holds the choice. The hovered tile is preferred over
    // the tile under the mouse, because what is drawn there may stand on another tile.
    apply_pointing_action(hovered ? hover_tile_x : tile_x, hovered ? hover_tile_y : tile_y, 255);
    me.ready = 0;
    me.last_command_ms = now;
    screen->pointing_mode = 0;
    // Starts the grace time tested below. With a use at 10000, a click at 10600 is swallowed and
    // one at 10750 goes through.
    screen->pointing_since_ms = static_cast<std::int32_t>(now);
    return 1;
  }
  // A notice on the tile takes the press; the click still goes on below.
  if (screen != nullptr && screen->notification_layer.hit_test(tile_x, tile_y)) {
    mouse_cursor::set_press_state(kPressTaken);
  }
  if (screen != nullptr && screen->pointing_since_ms != 0 &&
      now - static_cast<std::uint32_t>(screen->pointing_since_ms) < kPointingGraceMs) {
    return 1;
  }

  const Keys keys = click_targets::keys();
  int hx = hover_tile_x;
  int hy = hover_tile_y;
  // With Ctrl, a hovered cell holding ground object kind 4 or 5 is passed over, and the click aims
  // at the tile under the mouse instead.
  if (keys.ctrl && hovered && map_data != nullptr) {
    const MapCell* cell = map_data->cell_at(hx, hy);
    if (cell != nullptr && (cell->ground_object_kind == 4 || cell->ground_object_kind == 5)) {
      hx = tile_x;
      hy = tile_y;
    }
  }

  bool treat_as_empty = !hovered;
  // Hovering the player's own name. A human shape takes action 5 on its own tile; any other shape
  // does so only with a known item lying there, and otherwise the click counts as one on empty
  // ground.
  if (hovered && !me.name.empty() && hover_name == me.name) {
    const bool here = target_at(*this, hx, hy).name == me.name;
    const bool above = !here && target_at(*this, hx, hy - 1).name == me.name;
    bool plain_click = false;
    if (!is_human(me.appearance_type)) {
      const MapCell* own = map_data != nullptr ? map_data->cell_at(me.x, me.y) : nullptr;
      // The id is checked against the table's size before it is used as an index, and an id
      // without a table entry counts as no item.
      const bool item_here = own != nullptr && own->ground_item_id > 0 &&
                             static_cast<std::size_t>(own->ground_item_id) < item_table.size() &&
                             item_table[static_cast<std::size_t>(own->ground_item_id)] != nullptr;
      plain_click = !item_here;
    }
    if (!plain_click) {
      me.set_action(5);
      me.dest_x = me.x;
      me.dest_y = me.y;
      return 0;
    }
    if (above) --hy;
    treat_as_empty = true;
  }

  if (treat_as_empty) {
    walk_to(*this, me, tile_x, tile_y, keys);
    // The mark appears only on the fresh press. While the button is held the walk keeps being
    // updated without a new mark.
    if (keys.left_pressed) ClickMarkFx::set(*this, tile_x, tile_y);
    return 0;
  }

  const Target t = target_at(*this, hx, hy);
  target_object_id = static_cast<std::int16_t>(t.id);
  // Ctrl skips both inspection and talk, which makes it the way to reach the attack decision on an
  // NPC that would otherwise open a menu.
  if (!keys.ctrl) {
    if (screen != nullptr && screen->object_lookup_flag != 0 && t.id != 0) {
      click_targets::Throttles& th = click_targets::throttles();
      if (th.inspection_ms == 0 || now - th.inspection_ms >= kInspectionPauseMs) {
        th.inspection_ms = now;
        std::array<std::uint8_t, kCommandSize> msg{};
        make_common_command(msg.data(), kCmdInspect, me.x, me.y, 0);
        put32(msg.data() + 11, t.id);
        send_message(msg.data(), msg.size());
        inspected_tile_x = tile_x;
        inspected_tile_y = tile_y;
      }
      // Also reached during the inspection pause: the click is swallowed, so it neither talks nor
      // attacks while lookup is on.
      return 1;
    }
    remember_npc_click(*this, t, mouse_x, mouse_y, now);
    if (talk_to(*this, me, t, hx, hy, mouse_x, mouse_y, now) == Talk::handled) return 1;
  }
  return attack_or_approach(*this, me, t, hx, hy, keys, weapon_kind);
}

// Cancels an aim first, then turns in place on empty ground, or attacks a permitted target.
// Cancelling a trap aim ends the click, but cancelling a pointed action does not, so the same
// click may also turn the player or attack.
std::uint8_t CGame::handle_right_click_target(int, int, int tile_x, int tile_y,
                                              std::uint32_t now, std::uint16_t& weapon_kind) {
  if (player == nullptr) return 0;
  CPlayer& me = *player;
  Screen_OnGame* screen = get_game_screen();
  if (cancel_trap_aim()) return 1;
  if (screen != nullptr && screen->pointing_mode == 1) {
    screen->pointing_mode = 0;
    screen->pointing_action = -1;
    stop_skill_in_use();
    if (FloatingTextList* texts = get_floating_texts()) texts->remove_all_of(me.object_id);
    add_event_message("Canceled", kLineColour, true);
  }
  const bool hovered = hover_tile_x != 0 && hover_tile_y != 0;
  if (hovered && !me.name.empty() && hover_name == me.name && is_human(me.appearance_type)) {
    me.set_action(5);
    me.dest_x = me.x;
    me.dest_y = me.y;
    return 0;
  }
  // Stops the current action before the readiness test, so a right click halts a walk even when no
  // new command can be sent yet. At two pending commands nothing further is sent.
  me.set_action(0);
  if (me.ready == 0 || me.pending_commands >= 2) return 1;

  const Keys keys = click_targets::keys();
  if (!hovered) {
    const std::uint8_t d = get_direction_to(me.x, me.y, static_cast<std::int16_t>(tile_x),
                                            static_cast<std::int16_t>(tile_y));
    // A dead player does not turn, and neither 0 nor the direction already faced causes a message.
    if (me.hp > 0 && d != 0 && d != me.direction) {
      stop_skill_in_use();
      me.direction = d;
      MotionMessage msg{};
      make_motion_message(msg, 0, me.x, me.y, d, 0, 0, 0,
                          static_cast<std::int32_t>(next_motion_counter()));
      send_message(msg.data(), msg.size());
      // Counts the turn among the commands in flight; together with ready 0 below it holds back
      // the next command.
      ++me.pending_commands;
      if (map_data != nullptr) {
        // Shows the new direction on the local map at once.
        map_data->update_object(me.object_id, me.x, me.y,
                                static_cast<std::uint16_t>(me.appearance_type), d,
                                me.drawing.data(), me.status.data(), me.name,
                                static_cast<std::int16_t>(me.action), 0, 0, 0, 0, 10, -1, 0,
                                false);
      }
      me.ready = 0;
      me.last_command_ms = now;
    }
    return 1;
  }

  const int hx = hover_tile_x;
  const int hy = hover_tile_y;
  if (hx == me.x && hy == me.y) return 1;
  const Target t = target_at(*this, hx, hy);
  target_object_id = static_cast<std::int16_t>(t.id);
  // The types Ctrl cannot attack by right click: none at all, and the three whose talk is
  // recorded. Without Ctrl this list is not consulted and only the hostile byte decides.
  const bool excluded = t.type == 0 || t.type == 15 || t.type == 20 || t.type == 24;
  const bool attackable = keys.ctrl ? !excluded : is_hostile(t.appearance.data());
  if (!attackable) return 1;
  return attack_or_approach(*this, me, t, hx, hy, keys, weapon_kind);
}

// pointing_action selects the meaning: 100 to 199 is a cast, 0 to 49 an inventory slot, 200 a
// party invitation, and other values do nothing. The value argument reaches only the item message.
// The caller clears the pointing mode.
void CGame::apply_pointing_action(int target_x, int target_y, int value) {
  Screen_OnGame* screen = get_game_screen();
  if (player == nullptr || screen == nullptr) return;
  const CPlayer& me = *player;
  const int action = screen->pointing_action;
  // Looked up at the hovered tile and not at target_x and target_y, so a cast can carry an
  // object's id alongside the coordinates it was given.
  const Target hovered = target_at(*this, hover_tile_x, hover_tile_y);
  if (action >= 100 && action <= 199) {
    // A 3D map's line of sight would clip the target here; flat maps keep it.
    std::array<std::uint8_t, kCommandSize> msg{};
    make_common_command(msg.data(), kCmdCastAt, me.x, me.y, 0);
    put16(msg.data() + 11, target_x);
    put16(msg.data() + 13, target_y);
    // The whole action number is sent, so 105 goes out as 105 and not as 5. The id after it is 0
    // when no object is hovered.
    put32(msg.data() + 15, action);
    put32(msg.data() + 19, hovered.type != 0 ? hovered.id : 0);
    send_message(msg.data(), msg.size());
    qm::hud::note_global_cooldown(qm::shared::get_time_ms());
    return;
  }
  if (action >= 0 && action <= 49) {
    const auto msg = long_command(kCmdUseItemAt, me, static_cast<std::uint8_t>(action), value,
                                  target_x, target_y, std::string_view(hover_name).substr(0, 41),
                                  0);
    send_message(msg.data(), msg.size());
    const CItem* item = me.inventory[static_cast<std::size_t>(action)].get();
    const CItem* def = item != nullptr ? item_definition(*this, *item) : nullptr;
    // The table's kind wins over the carried item's own, and an empty slot counts as kind 0. Only
    // kind 5 marks a skill as in use.
    if ((def != nullptr ? def->item_kind : item != nullptr ? item->item_kind : 0) == 5) {
      screen->using_skill = 1;
    }
    return;
  }
  if (action != kPartyInvite) return;
  DialogManager* dialogs = get_dialog_manager();
  auto* party = dialogs != nullptr ? dynamic_cast<DialogBox_Party*>(dialogs->get_dialog(kPartyWindow)) : nullptr;
  AudioManager::instance().play_sound(kEffectSounds, kPartyInviteSound, 5, 0);
  // An empty name, the player's own name and one starting with an underscore are refused and lead
  // to the notice below.
  if (!hover_name.empty() && hover_name != me.name && hover_name[0] != '_') {
    // Cut once, so the window, the message and party_target_name all hold the same text.
    const std::string name = hover_name.substr(0, kPartyPendingChars);
    if (party != nullptr) {
      party->modal_state = PartyModal::Waiting;
      party->set_pending_name(name);
    }
    const auto msg = DialogBox_Party::party_command_bytes(me, party_command::kRequest, kPartyInviteValue, name);
    send_message(msg.data(), msg.size());
    party_target_name = name;
    return;
  }
  if (party != nullptr) party->modal_state = PartyModal::None;
  add_event_message(
      "A character for party member has not been selected. You can not join party.",
      kLineColour, true);
}

// Decides what a dragged item does where it is released. Once the player is known to exist, each
// way out ends the drag, including the refusals, so the item never stays stuck to the mouse.
void Screen_OnGame::give_item_to(int inventory_slot, int mouse_x, int mouse_y) {
  if (game == nullptr || game->player == nullptr) return;
  CGame& g = *game;
  const CPlayer& me = *g.player;
  const auto end_drag = [] { mouse_cursor::clear_selection(); };
  if (inventory_slot < 0 || inventory_slot >= kInventorySlots) return end_drag();
  const CItem* item = me.inventory[static_cast<std::size_t>(inventory_slot)].get();
  // Only a carried item that is neither worn nor in use may leave the bag.
  if (item == nullptr || g.inventory_equipped[static_cast<std::size_t>(inventory_slot)] != 0 ||
      InventoryManager::instance().is_slot_locked(inventory_slot)) {
    return end_drag();
  }
  const CItem* def = item_definition(g, *item);
  const bool stackable = (def != nullptr ? def->stackable : item->stackable) != 0;
  // Capped before narrowing, so a count above 2147483647 becomes that value and not a negative
  // number.
  const auto count = static_cast<std::int32_t>(std::min<std::uint64_t>(item->count, 0x7FFFFFFF));
  DialogManager* windows = dialogs();
  const int px = mouse_x - 140;
  const int py = std::max(mouse_y - 70, 0);
  // Both windows take the slot as their type and the count as their first value.
  const auto open_at = [&](int window) {
    if (windows == nullptr) return;
    windows->enable_dialog(window, inventory_slot, count, 0, nullptr);
    if (IDialogBox* box = windows->get_dialog(window)) {
      box->x = static_cast<std::int16_t>(px);
      box->y = static_cast<std::int16_t>(py);
    }
  };
  // The prompt's confirmation gives to the receiver its fields name; none
  // (all 0) drops the stack on the ground.
  const auto open_prompt = [&] {
    // The prompt's fields are filled from give_target before the window opens, so remember_target
    // must run first; otherwise the previous receiver would be used.
    if (auto* prompt = windows != nullptr ? dynamic_cast<DialogBox_ItemDropAmount*>(
                                                windows->get_dialog(DialogBox_ItemDropAmount::kId))
                                          : nullptr) {
      prompt->target_x = give_target.valid != 0 ? give_target.tile_x : 0;
      prompt->target_y = give_target.valid != 0 ? give_target.tile_y : 0;
      prompt->target_type = give_target.valid != 0 ? give_target.type : 0;
      prompt->target_id = give_target.valid != 0 ? give_target.object_id : 0;
      // A name longer than the field is cut and still ends in a zero byte.
      std::snprintf(prompt->target_name, sizeof prompt->target_name, "%s",
                    give_target.valid != 0 ? give_target.name.c_str() : "");
    }
    open_at(kAmountPromptWindow);
  };

  const int hx = g.hover_tile_x;
  const int hy = g.hover_tile_y;
  Target t;
  if (hx != 0 && hy != 0) t = target_at(g, hx, hy);
  // The receiver must be a real object other than the player, at most 8 tiles away on each axis: 8
  // across still gives, 9 opens the drop window instead.
  const bool valid = t.present && t.type != 0 && t.id != 0 && t.id != me.object_id &&
                     std::abs(hx - me.x) <= kGiveReach && std::abs(hy - me.y) <= kGiveReach;
  if (!valid) {
    open_at(kItemDropWindow);
    return end_drag();
  }
  const bool human = is_human(t.type);
  const auto remember_target = [&] {
    // Cleared before the type test, so a stack released on a type that takes no gifts leaves no
    // receiver, and the prompt then means a drop on the ground.
    give_target = GiveTarget{};
    if (!(human || t.type == 15 || t.type == 20 || t.type == 24 || t.type == 26)) return;
    give_target = GiveTarget{1, hx, hy, t.type, t.id, human ? t.name : g.get_npc_name(t.npc_type)};
  };
  // Comes before the choice by type: a stack of more than one asks for an amount first, even for
  // types 20, 26 and 67, which are handled differently below.
  if (stackable && item->count > 1) {
    remember_target();
    open_prompt();
    return end_drag();
  }
  if (human) {
    DialogBox_NpcActionQuery::open_with(1, inventory_slot, 0, count, t.id, hx, hy, t.name);
  } else if (t.type == 20) {
    DialogBox_NpcActionQuery::open_with(3, inventory_slot, 20, count, t.id, hx, hy,
                                        g.get_npc_name(t.npc_type));
  } else if (t.type == 26) {
    // Type 26 gets the item at once, without a window to confirm it. The message carries the low
    // 24 bits of the count; a single item goes out as 1.
    const auto msg = long_command(kCmdGive, me, static_cast<std::uint8_t>(inventory_slot),
                                  count & 0xFFFFFF, hx, hy, g.get_npc_name(t.npc_type), t.id);
    g.send_message(msg.data(), msg.size());
  } else if (t.type == 67 && t.npc_type == 139) {
    // The same window that talking opens. Here its type is 1 and its value the slot, while a talk
    // passes 0 and the NPC's id.
    if (windows != nullptr) windows->enable_dialog(kQuestWindow114, 1, inventory_slot, 0, nullptr);
  } else if (t.type == 67) {
    g.add_event_message("He doesn't want that.", kLineColour, true);
  } else if (t.type == 15 || t.type == 24) {
    // These two use the amount prompt even for a single item, since its fields carry the receiver.
    remember_target();
    open_prompt();
  } else if (click_targets::recent_give_targets(static_cast<std::int16_t>(t.id))) {
    open_at(kItemDropWindow);
  }
  end_drag();
}
