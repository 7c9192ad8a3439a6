// Operations that a fixed key and a key-binding action share, and the small
// commands the keys send.
#include <array>
#include <cstdint>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/ui/hud/guide_map_services.h"
#include "client/windows/crusade/crusade_build_placement.h"
#include "client/windows/chat/dialog_box_chat_history.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/boss/boss_cinematic.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/magic/dialog_box_magic.h"
#include "client/windows/options/sys_menu_window.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/keys/screen_keys_shared.h"
#include "client/world/screen/screen_on_game.h"

namespace qm::client::keys {

namespace {

// Carries out what the keys ask for: chat and whisper input, minimap zoom, spell book pages, party
// invites, the Escape key, sound switches, the special ability and fishing. The functions in the
// keys namespace work on the screen or game they are given, and the Screen_OnGame and CGame
// methods further down build on them. Chat text travels through game.chat_input: a caller sets
// that line first and open_chat_input then hands it to the text box. Short commands share
// send_player_command, which needs a player for the position it sends.
constexpr int kChatInputMaxLength = 77;
constexpr int kItemAmountWindow = 17;
constexpr std::uint16_t kPartyInvite = 2609;
constexpr std::size_t kPartyInviteSize = 69;

void post(CGame& game, const std::string& text) { game.add_event_message(text.c_str(), 10, true); }

// Can be null, which the Ctrl and Shift tests below read as not held.
qm::shared::render::IInput* input() { return qm::shared::render::get_input(); }
bool ctrl_held() { return input() != nullptr && input()->is_ctrl_down(); }
bool shift_held() { return input() != nullptr && input()->is_shift_down(); }

}  // namespace

bool in_world() { return GameModeManager::instance().get_mode() == 4; }
bool text_input_active() { return text_input_manager::instance().active; }
// Keeps the low 32 bits of the clock, which wrap after about 49.7 days, so compare two values by
// unsigned subtraction and not by size.
std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// True implies that dialogs() is not null, and callers use the pointer unchecked after it.
bool window_open(Screen_OnGame& screen, int id) {
  return screen.dialogs() != nullptr && screen.dialogs()->is_enabled(id);
}

void toggle_window(Screen_OnGame& screen, int id) {
  if (DialogManager* windows = screen.dialogs()) windows->toggle(id, 0, 0, 0, nullptr);
}

bool chat_window_has_focus(Screen_OnGame& screen) {
  if (!window_open(screen, dialog_id::kChatHistory)) return false;
  const DialogBox_ChatHistory* chat = chat_history_window(screen.dialogs());
  // Top-most, under the mouse, or already searching (so Ctrl+F closes it).
  return screen.dialogs()->get_top_dialog_id() == dialog_id::kChatHistory ||
         (chat != nullptr && (chat->hovered || chat->search_open));
}

// Whatever game.chat_input holds becomes the starting text, so set the line before calling. The
// box sits 16 units above the space reserved for the bottom bar: a height of 600 with a reserve of
// 60 gives y = 524.
void open_chat_input(CGame& game) {
  const auto& layout = qm::shared::render::get_screen_layout();
  text_input_manager& box = text_input_manager::instance();
  box.start_input(10, layout.logical_height - layout.bottom_hud_reserve - 16, kChatInputMaxLength,
                  game.chat_input);
  box.chat_mode = true;
}

// The running input has to end first: ending it writes the box back into chat_input, which would
// overwrite the new "/to" line if it came later.
void start_whisper_to(CGame& game, const std::string& name) {
  text_input_manager::end_input();
  game.chat_input = "/to " + name;
  open_chat_input(game);
}

void whisper_at_cursor(CGame& game) {
  const ChatManager& chat = ChatManager::instance();
  const char* name = chat.whisper_name(chat.whisper_cursor);
  if (name == nullptr || *name == '\0') return;
  start_whisper_to(game, name);
}

bool whisper_name_under_mouse(Screen_OnGame& screen) {
  DialogBox_ChatHistory* chat = chat_history_window(screen.dialogs());
  return chat != nullptr && chat->whisper_name_under_mouse();
}

// With a minimap image the zoom moves by the step. Without one there are just two states, so +1
// switches the map zoom setting on and -1 switches it off.
void zoom_minimap(CGame& game, int step) {
  if (has_minimap_image(game)) {
    step_minimap_zoom(game, step);
  } else {
    ConfigManager::get().set_zoom_map(step > 0);
  }
}

// client_time picks between two calls: true leaves the last argument of make_common_command out,
// false passes an explicit zero for it. Without a player nothing is sent.
void send_player_command(CGame& game, std::uint16_t command, bool client_time) {
  if (game.player == nullptr) return;
  std::array<std::uint8_t, 27> message{};
  if (client_time) {
    make_common_command(message.data(), command, game.player->x, game.player->y, 0);
  } else {
    make_common_command(message.data(), command, game.player->x, game.player->y, 0, 0);
  }
  game.send_message(message.data(), message.size());
}

void send_attack_mode_toggle(CGame& game) { send_player_command(game, 2571, true); }

// Does not check the name itself; party_invite_from_keys has already ruled out an empty hovered
// name and the player's own. The name is also kept in party_target_name.
void send_party_invite(CGame& game, const std::string& name) {
  if (game.player == nullptr) return;
  std::array<std::uint8_t, kPartyInviteSize> message{};
  make_long_common_command(message.data(), kPartyInvite, game.player->x, game.player->y, 0, 1, 0, 0,
                           name, 0);
  game.send_message(message.data(), message.size());
  game.party_target_name = name;
  post(game, "Party invite sent to " + name);
}

// Tries two sources in order: a name under the mouse in the open chat window, then the object at
// the locked tile. The player's own name in the chat does not end the search, it falls through to
// the tile.
void party_invite_from_keys(Screen_OnGame& screen) {
  CGame& game = *screen.owner();
  if (game.player == nullptr) return;
  const std::string& own = game.player->name;
  if (window_open(screen, dialog_id::kChatHistory)) {
    std::string hovered;
    const DialogBox_ChatHistory* chat = chat_history_window(screen.dialogs());
    if (chat != nullptr && chat->name_under_mouse(hovered) && !hovered.empty() && hovered != own) {
      send_party_invite(game, hovered);
      return;
    }
  }
  // A zero in either coordinate counts as no locked tile.
  if (game.lock_x == 0 || game.lock_y == 0 || game.map_data == nullptr) return;
  std::string name;
  std::int16_t type = 0;
  std::uint16_t id = 0;
  if (!game.map_data->get_object_at(game.lock_x, game.lock_y, name, type, nullptr, id)) return;
  // Types 1 to 6 with a nonzero id can be invited; other objects on the tile are ignored without a
  // message.
  if (id == 0 || type < 1 || type > 6 || name == own) return;
  send_party_invite(game, name);
}

// Takes the key as a digit character and ignores others. Pages count from 0 in keyboard order, so
// '1' opens page 0, '9' page 8 and '0' page 9. In the element view '1' to '6' are passed on as the
// numbers 1 to 6 instead.
void open_spell_book_page(Screen_OnGame& screen, int key) {
  if (key < '0' || key > '9') return;
  DialogManager* windows = screen.dialogs();
  if (windows == nullptr) return;
  // In the element view the first six digits pick an element instead.
  const auto* book = dynamic_cast<const DialogBox_Magic*>(windows->get_dialog(DialogBox_Magic::kId));
  if (book != nullptr && windows->is_enabled(DialogBox_Magic::kId) && book->view_mode == DialogBox_Magic::kElements &&
      key >= '1' && key <= '6') {
    windows->enable_dialog(DialogBox_Magic::kId, 4, key - '0', 0, nullptr);
    return;
  }
  const int page = key == '0' ? 9 : key - '1';
  windows->enable_dialog(DialogBox_Magic::kId, 1, page, 0, nullptr);
}

// One Escape press runs down this list, and the order is the priority: the system menu, a boss
// cinematic and a build placement each end the chain when they take the key. Steps near the end do
// not return, so one press can stop the logout count, cancel an item pick and clear the travel
// route together.
void run_escape_chain(Screen_OnGame& screen) {
  CGame& game = *screen.owner();
  DialogManager* windows = screen.dialogs();
  if (windows != nullptr) {
    if (auto* menu = dynamic_cast<DialogBox_SysMenu*>(windows->get_dialog(kSysMenuWindowId))) {
      if (menu->handle_escape()) return;
    }
  }
  if (boss_cinematic_active()) {
    skip_boss_cinematic();
    return;
  }
  if (crusade_build_placement_active()) {
    cancel_crusade_build_placement(game);
    return;
  }
  const bool typing = text_input_active();
  // The search is closed on each press that gets this far, even when a later step uses the key.
  if (DialogBox_ChatHistory* chat = chat_history_window(windows)) {
    chat->close_search();
    // A running input is ended below first; only a folded window uses the key.
    if (chat->on_escape() && !typing) return;
  }
  // While spectating, a plain Escape sends this command and stops here. Holding Shift skips it and
  // leads to the logout branch below.
  if (screen.spectator_mode != 0 && !typing && !shift_held()) {
    send_player_command(game, 2935, true);
    return;
  }
  if (!in_world()) return;
  if (typing) {
    // Ending the input writes the box back into the line: end it first.
    text_input_manager::end_input();
    game.chat_input.clear();
    game.pending_whisper_target.clear();
    return;
  }
  // With typing handled above, spectators get here by holding Shift. Their count starts at 1, not
  // at the 11 of start_logout_countdown, and one already running is left as it is.
  if (screen.spectator_mode != 0) {
    if (screen.logout_countdown < 0) {
      screen.logout_countdown = 1;
      screen.logout_tick_ms = now_ms();
    }
    if (windows != nullptr) windows->disable_dialog(kSysMenuWindowId);
    AudioManager::instance().play_sound(2, 14, 5, 0);
  } else if (screen.logout_countdown >= 0 && game.character_switch_pending == 0) {
    screen.logout_countdown = -1;
    post(game, "Logout count stopped.");
  }
  if (screen.pending_item_target != 0) {
    screen.pending_item_target = 0;
    screen.pending_item_slot = -1;
    post(game, "Canceled");
  }
  game.travel_route_active = 0;
}

}  // namespace qm::client::keys

namespace keys = qm::client::keys;

void Screen_OnGame::reload_backup_chat() {
  if (DialogManager* windows = dialogs()) {
    if (windows->is_enabled(keys::kItemAmountWindow) && text_input_manager::instance().active) {
      return;
    }
  }
  // An input in progress is kept, since loading the backup line would replace what is being typed.
  if (keys::text_input_active()) return;
  game->chat_input = game->backup_chat_line;
  keys::open_chat_input(*game);
}

void Screen_OnGame::whisper_previous_target() {
  if (!keys::in_world()) return;
  // Must come before whisper_at_cursor, which reads the cursor that this call leaves behind.
  ChatManager::instance().whisper_next();
  keys::whisper_at_cursor(*game);
}

// Works in two ways. With a suitable character under the mouse the finished "/to name" line is
// submitted at once; otherwise the chat input opens with "/to " so that the name can be typed. A
// whisper name under the mouse in the open chat window, or an open search there, makes it do
// nothing.
void Screen_OnGame::whisper_target() {
  if (!keys::ctrl_held() || !keys::in_world() || keys::text_input_active()) return;
  const bool chat_open = keys::window_open(*this, dialog_id::kChatHistory);
  if (chat_open && keys::whisper_name_under_mouse(*this)) return;
  const DialogBox_ChatHistory* chat = chat_history_window(dialogs());
  if (chat_open && chat != nullptr && chat->search_open) return;
  const std::uint16_t kind = game->mouse_object_kind;
  const std::string& name = game->mouse_object_name;
  // During a crusade, objects of side 254 or 255 are not addressed by name; the press then opens
  // the empty "/to " line.
  const bool enemy_in_war = game->crusade_war != 0 &&
                            (game->mouse_object_side == 254 || game->mouse_object_side == 255);
  if (kind >= 1 && kind <= 6 && !name.empty() && illusion_active == 0 && !enemy_in_war) {
    game->submit_chat_line(("/to " + name).c_str());
    return;
  }
  keys::start_whisper_to(*game, "");
}

// Each press takes one step, decided by what is on now. From both on, the first press turns music
// off, the second turns sound off and the third turns both on again. Each change goes to the audio
// manager and to the settings, so the two stay in agreement.
void Screen_OnGame::toggle_sound_and_music() {
  if (!keys::ctrl_held() || !keys::in_world() || keys::text_input_active()) return;
  AudioManager& audio = AudioManager::instance();
  ConfigManager& config = ConfigManager::get();
  if (audio.music_enabled()) {
    audio.set_music_enabled(false);
    config.set_music_enabled(false);
    audio.stop_music();
    keys::post(*game, "Music Off");
    return;
  }
  if (audio.sound_enabled()) {
    audio.stop_sound(2, 38);
    audio.set_sound_enabled(false);
    config.set_sound_enabled(false);
    keys::post(*game, "Sound Off");
    return;
  }
  if (audio.is_initialized()) {
    audio.set_music_enabled(true);
    config.set_music_enabled(true);
    keys::post(*game, "Music On");
    audio.set_sound_enabled(true);
    config.set_sound_enabled(true);
    keys::post(*game, "Sound On");
  }
  game->start_map_music();
}

namespace {

// One row per ability type; the {} in each text takes the remaining time, in seconds or in whole
// minutes.
struct AbilityTexts {
  int type;
  const char* seconds;
  const char* minutes;
};

constexpr AbilityTexts kAbilityTexts[] = {
    {1, "Ability that decreases enemy's HP by 50%: Can be used after {} sec",
     "Ability that decreases enemy's HP by 50%: Can be used after {} minutes"},
    {2, "Ability that freezes enemy: Can be used after {} sec",
     "Ability that freezes enemy: Can be used after {} minutes"},
    {3, "Ability that paralyzes enemy: Can be used after {} sec",
     "Ability that paralyzes enemy: Can be used after {} minutes"},
    {4, "Ability that kills enemy at one time: Can be used after {} sec",
     "Ability that kills enemy at one time: Can be used after {} minutes"},
    {5, "Ability that earns same HP as you decrease enemy's HP: Can use after {}Sec",
     "Ability that earns same HP as you decrease enemy's HP: Can use after {}Min"},
    {50, "Ability that exhausts enemy's weapon: Can be used after {} sec",
     "Ability that exhausts enemy's weapon: Can be used after {} minutes"},
    {51, "Ability that protects from physical attack: Can be used after {} sec",
     "Ability that protects from physical attack: Can be used after {} minutes"},
    {52, "Ability that makes character untouchable: Can be used after {} sec",
     "Ability that makes character untouchable: Can be used after {} minutes"},
};

// Weapons and armour whose abilities the PvP events forbid.
bool is_event_forbidden_item(int id) {
  return id == 610 || id == 611 || id == 612 || id == 620 || id == 621 || id == 622 ||
         (id >= 1506 && id <= 1509);
}

// An event counts only while its flag is set and the player is on its own map, so standing on
// "team" with team_event at 0 is not enough.
bool in_pvp_event_map(const CGame& game) {
  return (game.gladiator_arena_open != 0 && game.map_key == "fightzone8") ||
         (game.last_blood_event != 0 && game.map_key == "fightzone7") ||
         (game.team_event != 0 && game.map_key == "team");
}

}  // namespace

// Two cases. A ready ability is checked against the PvP rules and then requested from the server.
// One that is not ready sends nothing and posts the reason: no such item, already in use, or the
// time left.
void Screen_OnGame::activate_special_ability() {
  if (!keys::in_world() || keys::text_input_active() || game->player == nullptr) return;
  CPlayer& player = *game->player;
  if (player.special_ability_ready != 0) {
    if (player.special_ability_type == 0) {
      keys::post(*game, "No item with special ability is equipped.");
      return;
    }
    if (in_pvp_event_map(*game)) {
      for (int position : {8, 9, 7, 2}) {
        const int slot = game->equipped_slot_by_position[static_cast<std::size_t>(position)];
        // An equipment position without a valid inventory slot is skipped, so -1 never becomes an
        // index.
        if (slot < 0 || slot >= static_cast<int>(player.inventory.size())) continue;
        const CItem* item = player.inventory[static_cast<std::size_t>(slot)].get();
        if (item != nullptr && is_event_forbidden_item(item->id)) {
          keys::post(*game, "You cannot activate this item inside PvP events.");
          return;
        }
      }
    }
    keys::send_player_command(*game, 2624, true);
    // Cleared right after the request, so a second press takes the path below and does not send
    // the command again.
    player.special_ability_ready = 0;
    return;
  }
  if (player.special_ability_type == 0) {
    keys::post(*game, "No item with special ability is equipped.");
    return;
  }
  if (ability_in_use != 0) {
    keys::post(*game, "You are already using a special ability.");
    return;
  }
  // Worked example: with a wait of 1200 s and 90500 ms gone, passed is 90 and remaining 1110,
  // shown as 18 minutes. Both divisions drop the rest, so 119 s reads as 1 minute, while 59 s
  // still uses the seconds text.
  const long long passed = (keys::now_ms() - ability_cooldown_ms) / 1000u;
  long long remaining = static_cast<long long>(player.special_ability_wait_s) - passed;
  if (remaining < 0) remaining = 0;
  for (const AbilityTexts& texts : kAbilityTexts) {
    if (texts.type != player.special_ability_type) continue;
    keys::post(*game, remaining < 60 ? format_fields(texts.seconds, {remaining})
                                     : format_fields(texts.minutes, {remaining / 60}));
    return;
  }
  keys::post(*game, "");
}

namespace {
// Index into equipped_slot_by_position, which gives the inventory slot of the item worn there.
constexpr std::size_t kTwoHandPosition = 9;
}  // namespace

// Checks the conditions one by one and posts the first that fails. When all hold, it does not send
// anything: it marks the rod as the item waiting for a target and asks for a position.
void CGame::start_fishing(Screen_OnGame& screen) {
  const int rod_slot = equipped_slot_by_position[kTwoHandPosition];
  const CItem* rod = nullptr;
  if (player != nullptr && rod_slot >= 0 && rod_slot < static_cast<int>(player->inventory.size())) {
    rod = player->inventory[static_cast<std::size_t>(rod_slot)].get();
  }
  const CItem* config = rod != nullptr ? get_item_config(rod->id) : nullptr;
  // A config is looked up only for an existing rod, so passing this test also means that rod is
  // not null in the durability check below.
  if (config == nullptr || config->item_kind != 10) {
    keys::post(*this, "Equip a fishing rod first (double-click it in your inventory).");
    return;
  }
  if (map_key != "2ndmiddle") {
    keys::post(*this, "You can only fish in Rorarizizid.");
    return;
  }
  if (player_invisible != 0) {
    keys::post(*this, "You can't fish while invisible.");
    return;
  }
  if (screen.using_skill != 0) {
    keys::post(*this, "You are already using another skill.");
    return;
  }
  if (rod->durability == 0) {
    keys::post(*this, "You can't use this item because it is exhausted.");
    return;
  }
  // Target and slot belong together; run_escape_chain cancels the pick by setting them back to 0
  // and -1.
  screen.pending_item_target = 1;
  screen.pending_item_slot = static_cast<std::int16_t>(rod_slot);
  const ItemNameText name = ItemTextBuilder::instance().item_display_name(*rod);
  keys::post(*this, "Item " + name.text + ": Select a position which you want to use.");
}
