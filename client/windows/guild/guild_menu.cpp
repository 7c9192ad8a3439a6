// The guild window's life: opening (on a page, with its first requests),
// closing, the item dropped on the bank page, the Enter key in the forms and
// the chat page, and the requests the frame and the forms share.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/net/messages.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/guild/guild_command.h"
#include "client/windows/guild/guild_state.h"
#include "client/windows/items/item.h"
#include "client/windows/npc/dialog_box_guild_bank_deposit_amount.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

// The window opened next to the bank page, by on_enable() here and by the BANK tab, so that items
// can be dragged across.
constexpr int kInventoryWindow = 2;
// A kind of mouse selection, not a window id; that it equals kInventoryWindow means nothing, and
// the two must not be merged.
constexpr int kHeldItem = 2;
constexpr int kBagSlots = 50;
constexpr std::uint16_t kLadderCommand = 2760;
// Counts the leading "^" that send_guild_chat() puts in front, so at most 126 bytes of the typed
// line go out.
constexpr std::size_t kChatLineChars = 127;
constexpr std::size_t kMotdChars = 37;
constexpr std::size_t kGuildNameChars = 20;

// The cast keeps the low 32 bits, so the value wraps after about 49.7 days. Compare times only by
// unsigned subtraction, as the polls do, never with a plain "later than".
std::uint32_t shared_now() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// The decimal value of the leading digits; anything else counts 0.
std::int64_t leading_number(const std::string& text) {
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    // Capping at each digit keeps the product far inside 64 bits and lets submit_form() cast the
    // result to 32 bits without loss: "99999999999" gives 2147483647, "12a5" gives 12 and "-5"
    // gives 0.
    value = std::min<std::int64_t>(value * 10 + (c - '0'), INT32_MAX);
  }
  return value;
}

}  // namespace

DialogBox_GuildMenu::DialogBox_GuildMenu(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(0, 0, kWidth, kHeight);
  close_on_right_click = false;
}

// The state belongs to the game screen, so it is null while there is none; callers check before
// use.
GuildState* DialogBox_GuildMenu::guild_state() const {
  Screen_OnGame* screen = get_game_screen();
  return screen != nullptr ? &screen->guild_state : nullptr;
}

bool DialogBox_GuildMenu::in_guild() const { return game != nullptr && game->guild_rank >= 0; }

void DialogBox_GuildMenu::send_guild_request(std::uint16_t sub_type) {
  const GuildCommand request(sub_type);
  send_message(request.data(), request.size(), false);
}

void DialogBox_GuildMenu::request_ladder() {
  std::uint8_t bytes[qm::shared::net::kCommonCommandSize] = {};
  const CPlayer* own = player();
  make_common_command(bytes, kLadderCommand, own != nullptr ? own->tile_x : 0, own != nullptr ? own->tile_y : 0, 0,
                      shared_now());
  send_message(bytes, sizeof bytes, true);
  // Stamped here rather than by the callers, so the ladder page's poll counts from the last
  // request whoever made it: opening, tab click or poll.
  last_ladder_request_ms = shared_now();
}

void DialogBox_GuildMenu::request_guild_list(const char* filter) {
  GuildCommand request(35);
  // The city goes out shifted by one to fit an unsigned byte: -1 is sent as 0, 0 as 1.
  request.text(6, filter != nullptr ? filter : "", kGuildNameChars)
      .u8(27, static_cast<std::uint8_t>(war_list_city + 1));
  send_message(request.data(), request.size(), false);
}

bool DialogBox_GuildMenu::on_enable(int type, std::int64_t, int, const char*) {
  members_online_only = ConfigManager::get().interface.guildMembersOnlineOnly;
  const bool was_open = enabled;
  // Type 0 keeps the page, form, scrolling and selection as they were; another type starts afresh,
  // 10 on the bank page and the rest on INFO.
  if (type != 0) {
    // Closing the form ends its input first, or the input would write the
    // old text back.
    if (mode != GuildMenuMode::None) text_input_manager::end_input();
    mode = GuildMenuMode::None;
    page = type == 10 ? GuildMenuPage::Bank : GuildMenuPage::Info;
    text.clear();
    select_member(-1);
    members_scroll = 0;
    vault_scroll_row = 0;
    if (in_guild()) {
      send_guild_request(25);
      send_guild_request(23);
      request_ladder();
      if (page == GuildMenuPage::Bank) {
        send_guild_request(29);
        enable_dialog(kInventoryWindow, 0, 0, 0, nullptr);
      }
    }
  }
  // Uses the state noted on entry, so enabling an already open window does not open the character
  // tab again.
  if (!was_open) open_character_tab(game, id);
  return true;
}

// Page, scrolling and selected member are left alone, which is what lets a later opening with type
// 0 return to them.
bool DialogBox_GuildMenu::on_disable() {
  text_input_manager::end_input();
  mode = GuildMenuMode::None;
  chat_input_active = false;
  return true;
}

bool DialogBox_GuildMenu::on_double_click() {
  if (page != GuildMenuPage::Bank || mouse_cursor::selected_type() != kHeldItem) return false;
  return on_item_drop();
}

bool DialogBox_GuildMenu::on_item_drop() {
  if (page != GuildMenuPage::Bank) return false;
  return deposit_held_item();
}

// Puts the bag item held by the mouse into the bank. A stack of two or more goes through the
// amount window first; a single item, or one without a definition, is sent at once. False means
// nothing was done and the item stays on the mouse.
bool DialogBox_GuildMenu::deposit_held_item() {
  const int slot = mouse_cursor::selected_id();
  const CPlayer* own = player();
  if (game == nullptr || own == nullptr || slot < 0 || slot >= kBagSlots) return false;
  const CItem* item = own->inventory[static_cast<std::size_t>(slot)].get();
  // Compared unsigned, so "no guild" (-1) fails like a Member (3).
  if (item == nullptr || static_cast<unsigned>(game->guild_rank) > 2) return false;
  const CItem* definition = game->get_item_config(item->id);
  if (definition != nullptr && definition->stackable != 0 && item->count > 1) {
    // The dialog takes an int, so a larger count is capped before the cast instead of turning
    // negative.
    const auto count = static_cast<int>(std::min<std::uint64_t>(item->count, INT_MAX));
    enable_dialog(DialogBox_GuildBankDepositAmount::kId, slot, count, count, nullptr);
    mouse_cursor::clear_selection();
    return true;
  }
  GuildCommand deposit(31);
  deposit.u8(6, static_cast<std::uint8_t>(slot)).i32(10, 0);
  send_message(deposit.data(), deposit.size(), false);
  mouse_cursor::clear_selection();
  // Sent after the deposit; asked earlier, the bank's contents would be those without the new
  // item.
  send_guild_request(29);
  return true;
}

// Keep this list in step with the cases of submit_form(): a mode named only here would reach its
// default branch, where Enter does nothing.
bool DialogBox_GuildMenu::wants_enter() const {
  return mode == GuildMenuMode::CreateGuild || mode == GuildMenuMode::Donate || mode == GuildMenuMode::DeclareWar ||
         mode == GuildMenuMode::EditMotd;
}

// A case that breaks closes the form, even when nothing was sent, as with an amount of 0 or an
// empty enemy name. A case that returns leaves it open: adding a founder, or a creation that
// submit_create_guild() turned down.
void DialogBox_GuildMenu::submit_form() {
  switch (mode) {
    case GuildMenuMode::CreateGuild:
      // The founders' list takes its own Enter; elsewhere Enter is the
      // "Create Guild" button, so the emblem and founders are never lost.
      if (text_input_manager::instance().is_bound_to(founder_name)) {
        add_founder();
        return;
      }
      if (!submit_create_guild()) return;
      break;
    case GuildMenuMode::Donate: {
      const std::int64_t amount = leading_number(text);
      if (amount > 0) {
        GuildCommand donate(27);
        donate.u8(6, static_cast<std::uint8_t>(donate_currency)).i32(10, static_cast<std::int32_t>(amount));
        send_message(donate.data(), donate.size(), false);
      }
      break;
    }
    case GuildMenuMode::DeclareWar:
      if (!text.empty()) {
        GuildCommand war(37);
        war.text(6, text, kGuildNameChars);
        send_message(war.data(), war.size(), false);
      }
      break;
    case GuildMenuMode::EditMotd:
      save_motd();
      break;
    default: return;
  }
  close_form();
}

void DialogBox_GuildMenu::save_motd() {
  GuildCommand motd(52);
  motd.text(6, text, kMotdChars);
  send_message(motd.data(), motd.size(), false);
  // The local copy changes at once, without waiting for an answer, and is cut to the same length
  // as the sent text. An empty text is sent too and clears the message.
  if (GuildState* state = guild_state()) set_guild_text(state->motd, std::string_view(text).substr(0, kMotdChars));
}

void DialogBox_GuildMenu::send_guild_chat(const std::string& line) {
  if (!line.empty() && game != nullptr) {
    const std::string sent = ("^" + line).substr(0, kChatLineChars);
    game->submit_chat_line(sent.c_str());
    chat_scroll = 0;
  }
  // Also reached with an empty line, so Enter on an empty input simply leaves it.
  text.clear();
  chat_input_active = false;
}

void DialogBox_GuildMenu::close_form() {
  text_input_manager::end_input();
  mode = GuildMenuMode::None;
}

// Keeps the name beside the index, because a new member list may put the same person in another
// row. An index outside the list, such as -1, clears both.
void DialogBox_GuildMenu::select_member(int index) {
  const GuildState* state = guild_state();
  if (state == nullptr || index < 0 || index >= state->members_listed) {
    selected_member = -1;
    selected_member_name.clear();
    return;
  }
  selected_member = index;
  selected_member_name = std::string(guild_field_text(state->members[static_cast<std::size_t>(index)].name));
}

// Finds the selected member in the current list and corrects the index. If row 4 was chosen and
// the name now stands in row 2, the first test fails, the search stores 2 and returns that row.
// The pointer leads into the guild state, so ask again rather than keep it across list updates.
const GuildMember* DialogBox_GuildMenu::selected_guild_member() {
  const GuildState* state = guild_state();
  if (state == nullptr || selected_member_name.empty()) {
    selected_member = -1;
    return nullptr;
  }
  // The count is held within the array, so neither the quick test nor the search can read past the
  // roster.
  const std::size_t listed = static_cast<std::size_t>(std::clamp<std::int32_t>(state->members_listed, 0, kGuildRosterSize));
  const auto named = [&](std::size_t i) { return guild_field_text(state->members[i].name) == selected_member_name; };
  if (selected_member >= 0 && static_cast<std::size_t>(selected_member) < listed && named(static_cast<std::size_t>(selected_member))) {
    return &state->members[static_cast<std::size_t>(selected_member)];
  }
  for (std::size_t i = 0; i < listed; ++i) {
    if (named(i)) {
      selected_member = static_cast<int>(i);
      return &state->members[i];
    }
  }
  // The name is kept, so the selection comes back by itself if a later list holds that member
  // again.
  selected_member = -1;
  return nullptr;
}
