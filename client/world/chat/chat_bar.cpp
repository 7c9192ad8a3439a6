// The chat bar: which typed characters open it, where Enter goes, and the
// "typing" notice the conversation partner sees.
#include <cstdint>
#include <string>

#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/core/settings/config_manager.h"
#include "client/core/settings/key_bindings.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/media/death_replay_recorder.h"
#include "client/gm/admin/dialog_box_admin_drop_editor.h"
#include "client/gm/admin/dialog_box_admin_npc_editor.h"
#include "client/gm/item_creator/dialog_box_item_creator.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_box_death_screen.h"
#include "client/windows/arena/dialog_box_pvp_arena.h"
#include "client/windows/bounties/dialog_box_bounties.h"
#include "client/windows/bounties/dialog_box_wanted_list.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/npc/dialog_box_extract_currency.h"
#include "client/windows/npc/dialog_box_guild_bank_deposit_amount.h"
#include "client/windows/npc/dialog_box_item_drop_amount.h"
#include "client/windows/traps/trap_state.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/chat/chat_side_windows.h"
#include "client/world/player/player_record.h"
#include "client/world/keys/screen_keys_shared.h"
#include "client/world/screen/screen_on_game.h"

namespace {

// Channel characters that open_chat_bar carries over from the last line. '%' is missing here but
// is in the list below, so it counts as a prefix when testing for a blank line and is not carried
// over.
constexpr char kCarriedChannels[] = "!#$@^~";
constexpr char kChannelPrefixes[] = "!~^@$#%";
constexpr std::int32_t kChatLineGapMs = 200;
constexpr std::uint32_t kTypingResendMs = 1000;
constexpr std::uint32_t kTypingStopMs = 3000;
constexpr int kEnterKey = 13;
constexpr std::uint8_t kNoticeColour = 10;

bool has_char(const char* set, char c) {
  for (const char* p = set; *p != '\0'; ++p) {
    if (*p == c) return true;
  }
  return false;
}

// True for any active text field, not just the chat line; route_enter tells them apart with
// is_bound_to.
bool typing() { return text_input_manager::instance().active; }

bool alt_held() {
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  return input != nullptr && input->is_alt_down();
}

bool ctrl_held() {
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  return input != nullptr && input->is_ctrl_down();
}

// Clears the text after opening, so a caller that wants text in the bar must set it after this
// call.
void start_chat_input(CGame& game) {
  qm::client::keys::open_chat_input(game);
  text_input_manager::instance().clear_text();
}

// Empty, or only spaces after a channel character.
bool blank_line(const std::string& line) {
  // Only one prefix is removed: "!   " is blank, while "!!" and "! hi" are not.
  std::string_view rest = line;
  if (!rest.empty() && has_char(kChannelPrefixes, rest.front())) rest.remove_prefix(1);
  return rest.find_first_not_of(' ') == std::string_view::npos;
}

// The game-master windows: 85 keeps Enter while it is open, sending the value
// being typed; 86 keeps it while a cell is typed, sending it; 54 keeps it as
// the top-most window with 85 and 86 closed.
bool gm_windows_take_enter(DialogManager* windows) {
  if (windows == nullptr) return false;
  if (windows->is_enabled(DialogBox_AdminNpcEditor::kId)) {
    auto* npc = dynamic_cast<DialogBox_AdminNpcEditor*>(windows->get_dialog(DialogBox_AdminNpcEditor::kId));
    // Enter is kept even when no value is being typed; only the commit depends on typing.
    if (npc != nullptr && npc->typing()) npc->commit_npc_edit(true);
    return true;
  }
  if (windows->is_enabled(DialogBox_AdminDropEditor::kId)) {
    auto* drops = dynamic_cast<DialogBox_AdminDropEditor*>(windows->get_dialog(DialogBox_AdminDropEditor::kId));
    if (drops == nullptr || !drops->typing()) return false;
    drops->commit_drop_edit(true);
    return true;
  }
  return windows->get_top_dialog_id() == DialogBox_ItemCreator::kId;
}

}  // namespace

void Screen_OnGame::open_chat_bar() {
  if (game == nullptr || typing()) return;
  // The bar reopens on the channel last used: after "!hello" it starts with "!", after "hello" it
  // starts empty.
  char carried = '\0';
  if (!game->backup_chat_line.empty() && has_char(kCarriedChannels, game->backup_chat_line[0])) {
    carried = game->backup_chat_line[0];
  }
  start_chat_input(*game);
  if (carried != '\0') text_input_manager::instance().set_text(std::string(1, carried));
}

// True means the character is used up here; false leaves it to the caller. The order of the tests
// matters, as earlier ones keep a character from reaching the later ones and from opening the chat
// bar.
bool Screen_OnGame::on_char(std::uint32_t code_point) {
  // The replay viewer has the keyboard: no character reaches chat or hotkeys.
  if (DeathReplayRecorder::instance().is_viewer_open()) return true;
  const bool is_typing = typing();
  // A spectator cannot open the chat bar by typing, but a field that is already active still gets
  // its characters.
  if (spectator_mode != 0 && !is_typing) return true;
  // The held wheel key must not start a chat line.
  if (!is_typing && trap_wheel_open()) return true;
  const bool death_open =
      dialog_manager_ != nullptr && dialog_manager_->is_enabled(dialog_id::kDeathScreen);
  if ((code_point == 'F' || code_point == 'f') && !is_typing && !alt_held() && death_open &&
      DeathReplayRecorder::instance().can_open()) {
    DeathReplayRecorder::instance().open_viewer(game);
    return true;
  }
  if ((code_point == 'R' || code_point == 'r') && !is_typing && !alt_held() && !ctrl_held() &&
      death_open) {
    auto* death =
        dynamic_cast<DialogBox_DeathScreen*>(dialog_manager_->get_dialog(dialog_id::kDeathScreen));
    // If the death screen does not use the key, the character goes on through the tests below like
    // any other.
    if (death != nullptr && death->on_key()) return true;
  }
  // Works once: the first character typed outside a text field clears the deadline, whether it is
  // dropped or not. With a deadline of 5000, a character at 4900 is dropped and another at 4950 is
  // already let through. Zero means that no deadline is set.
  if (!is_typing && swallow_chars_until_ms != 0) {
    const std::int32_t until = swallow_chars_until_ms;
    swallow_chars_until_ms = 0;
    if (game != nullptr && static_cast<std::int32_t>(game->now_ms) < until) return true;
  }
  // A digit bound to an action without modifiers must not open the chat bar as well. Only whether
  // a binding exists matters here; the action found is not used.
  if (!is_typing && code_point >= '0' && code_point <= '9') {
    int action = 0;
    if (KeyBindings::get().find_action(static_cast<int>(code_point), false, false, false, action)) {
      return true;
    }
  }
  // An active field's characters are left to the caller. Control codes such as Backspace (8) and
  // Enter (13), and Delete (127), never open the bar.
  if (is_typing || ConfigManager::get().display.toggleToChat ||
      GameModeManager::instance().overlay() != nullptr || code_point < 32 || code_point == 127) {
    return false;
  }
  if (game == nullptr) return false;
  start_chat_input(*game);
  return true;
}

void Screen_OnGame::update_text_input(std::uint32_t now) {
  text_input_manager& box = text_input_manager::instance();
  if (game != nullptr) {
    // Set before the update so that the box works with the current name. A pending whisper target
    // takes precedence over the established one.
    box.whisper_label =
        !game->pending_whisper_target.empty() ? game->pending_whisper_target : game->whisper_target;
  }
  box.update(now);
}

// Offers Enter to one receiver after another and stops at the first that takes it, so the order of
// the blocks decides who wins when several windows are open. False does not mean that Enter went
// unused: every branch returns it except the item amount prompt, which passes on the result of
// confirm_item_amount().
bool Screen_OnGame::route_enter() {
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  if (game == nullptr || input == nullptr || !input->was_key_pressed(kEnterKey)) return false;
  // The amount prompts take Enter before any text field: window 17 while it
  // waits for its amount, 84 and 92 only as the top-most window.
  if (DialogManager* windows = dialogs()) {
    if (windows->is_enabled(DialogBox_ItemDropAmount::kId)) {
      const auto* prompt =
          dynamic_cast<DialogBox_ItemDropAmount*>(windows->get_dialog(DialogBox_ItemDropAmount::kId));
      if (prompt != nullptr && prompt->state == DialogBox_ItemDropAmount::kTyping) return confirm_item_amount();
    }
    if (windows->is_enabled(DialogBox_PvpArena::kId)) {
      auto* arena = dynamic_cast<DialogBox_PvpArena*>(windows->get_dialog(DialogBox_PvpArena::kId));
      // An open arena window without pending input does not hold Enter back; the search for a
      // receiver goes on. The same goes for the bounty board and the wanted list below.
      if (arena != nullptr && arena->has_pending_input()) {
        arena->commit_pending_input();
        return false;
      }
    }
    // The bounty board asks before the wanted list; the search box just
    // keeps what was typed.
    if (windows->is_enabled(DialogBox_Bounties::kId)) {
      auto* board = dynamic_cast<DialogBox_Bounties*>(windows->get_dialog(DialogBox_Bounties::kId));
      if (board != nullptr && is_bounty_input_active(*board)) {
        board->on_enter();
        return false;
      }
    }
    if (windows->is_enabled(DialogBox_WantedList::kId)) {
      auto* wanted = dynamic_cast<DialogBox_WantedList*>(windows->get_dialog(DialogBox_WantedList::kId));
      if (wanted != nullptr && is_wanted_search_active(*wanted)) {
        text_input_manager::end_input();
        return false;
      }
    }
    // These two prompts react only on top, so Enter cannot confirm an amount in a window covered
    // by another.
    const int top = windows->get_top_dialog_id();
    if (top == DialogBox_GuildBankDepositAmount::kId) {
      if (auto* deposit = dynamic_cast<DialogBox_GuildBankDepositAmount*>(windows->get_dialog(top))) {
        deposit->confirm();
        return false;
      }
    }
    if (top == DialogBox_ExtractCurrency::kId) {
      if (auto* extract = dynamic_cast<DialogBox_ExtractCurrency*>(windows->get_dialog(top))) {
        extract->confirm();
        return false;
      }
    }
  }
  if (qm::client::keys::end_warehouse_search(*this)) return false;
  text_input_manager& box = text_input_manager::instance();
  // Has to come before the general text field case below, which would end the guild window's field
  // without sending its line.
  if (route_guild_enter(box)) return false;
  if (qm::client::chat::side_window_takes_enter(dialogs())) return false;
  if (DialogManager* windows = dialogs(); windows != nullptr &&
                                          windows->is_enabled(dialog_id::kTesterMenu)) {
    auto* tester = dynamic_cast<DialogBox_TesterMenu*>(windows->get_dialog(dialog_id::kTesterMenu));
    if (tester != nullptr && tester->is_editing()) {
      tester->submit_field();
      return false;
    }
  }
  if (gm_windows_take_enter(dialogs())) return false;
  // A window's own text field takes its line; the windows that confirm
  // amounts or edit records on Enter handle the key themselves.
  if (box.active && !box.is_bound_to(game->chat_input)) {
    text_input_manager::end_input();
    return false;
  }
  // With no field active and no window wanting the key, Enter opens the bar; a second Enter then
  // sends the line.
  if (!box.active) {
    open_chat_bar();
    return false;
  }
  std::string line = box.get_text();
  text_input_manager::end_input();
  // Stored before the blank test, so a bare "!" is not sent but still becomes the channel the next
  // opening starts with. Entering an empty line forgets the channel.
  game->backup_chat_line = line;
  if (blank_line(line)) line.clear();
  if (line.empty()) return false;
  // With the last line at 10000, one at 10150 is 150 ms later and goes back into the bar; from
  // 10200 on it is accepted. A refused line leaves last_chat_ms alone, so repeated tries do not
  // lengthen the wait.
  if (static_cast<std::int32_t>(game->now_ms) - last_chat_ms < kChatLineGapMs) {
    // Too soon after the last one: the line goes back into the bar instead
    // of being lost.
    start_chat_input(*game);
    box.set_text(line);
    return false;
  }
  last_chat_ms = static_cast<std::int32_t>(game->now_ms);
  // The time was already taken above, so a refused public line also starts the 200 ms gap. It is
  // not put back into the bar.
  if (line[0] == '!' && !ChatManager::instance().public_chat_allowed) {
    game->add_event_message("Unable to chat in public.", kNoticeColour, true);
    return false;
  }
  game->submit_chat_line(line.c_str());
  return false;
}

// True means that the guild window used Enter and route_enter must stop.
bool Screen_OnGame::route_guild_enter(text_input_manager& box) {
  DialogManager* windows = dialogs();
  auto* guild = windows != nullptr ? dynamic_cast<DialogBox_GuildMenu*>(windows->get_dialog(DialogBox_GuildMenu::kId))
                                   : nullptr;
  // A chat line being typed is the player's, whatever form the guild
  // window shows.
  if (guild == nullptr || game == nullptr || box.is_bound_to(game->chat_input)) return false;
  // A guild chat line needs the chat page, its input flag and an active box together; otherwise
  // Enter may still submit a form through wants_enter().
  if (guild->page == GuildMenuPage::Chat && guild->chat_input_active && box.active) {
    const std::string line = box.get_text();
    text_input_manager::end_input();
    guild->send_guild_chat(line);
    return true;
  }
  if (!guild->wants_enter()) return false;
  guild->submit_form();
  return true;
}

// Compares the text with that of the previous call, so it has to run regularly while a field is
// open. The typing_* fields of the game hold the state between calls: the last text, when it
// changed, when a notice was last sent, whether one stands, and to whom.
void Screen_OnGame::update_typing_indicator() {
  if (game == nullptr) return;
  CGame& g = *game;
  text_input_manager& box = text_input_manager::instance();
  // A reply typed in the whispers window is addressed to its partner.
  std::string partner = qm::client::chat::whisper_reply_partner(dialogs());
  if (partner.empty()) {
    partner = !g.pending_whisper_target.empty() ? g.pending_whisper_target : ChatManager::instance().tab_whisper_name;
  }
  const bool chat_line = box.is_bound_to(g.chat_input);
  // With no partner, a chat line is announced with an empty name, unless it starts with '/'.
  const bool public_line = partner.empty() && chat_line &&
                           (box.get_text().empty() || box.get_text()[0] != '/');
  const auto send = [&](std::int32_t state, const std::string& to) {
    // Without a player the notice carries tile (0, 0).
    const std::int16_t x = g.player != nullptr ? g.player->tile_x : 0;
    const std::int16_t y = g.player != nullptr ? g.player->tile_y : 0;
    const auto message = make_typing_message(x, y, state, to);
    g.send_message(message.data(), message.size());
  };
  if (box.active && (!partner.empty() || public_line)) {
    const std::string& text = box.get_text();
    // Only a change of text counts as typing; a line left standing in the bar sends nothing new.
    if (text != g.typing_last_text) {
      g.typing_last_text = text;
      g.typing_changed_ms = g.now_ms;
      // Sent at most once a second: with a notice at 0, changes at 400 and 900 are silent and one
      // at 1100 sends again. Emptying the line counts as a change but announces nothing.
      if (!text.empty() && g.now_ms - g.typing_sent_ms >= kTypingResendMs) {
        send(1, partner);
        g.typing_sent_ms = g.now_ms;
        g.typing_announced = 1;
        g.typing_partner = partner;
      }
    }
    // After a last change at 5000, the stop goes out once the clock passes 8000. It goes to the
    // remembered partner, since the current one may differ by then, and clearing the flag keeps it
    // from being repeated on each call.
    if (g.typing_announced != 0 && g.now_ms - g.typing_changed_ms > kTypingStopMs) {
      send(0, g.typing_partner);
      g.typing_announced = 0;
    }
    return;
  }
  // The bar closed (or lost its partner) while "typing" was announced: the
  // partner is told it stopped rather than left waiting.
  if (g.typing_announced != 0) send(0, g.typing_partner);
  // Forgetting the text makes the same words count as a change when they are typed again later.
  g.typing_last_text.clear();
  g.typing_announced = 0;
}
