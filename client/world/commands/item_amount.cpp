// The amount prompt's confirmation (a stack handed to a receiver, a window or
// the ground), the chat line's channel cycle and the tile under the mouse.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/render/screen_layout.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/npc/dialog_box_item_drop_amount.h"
#include "client/windows/npc/dialog_box_sell_list.h"
#include "client/windows/commerce/dialog_box_bank.h"
#include "client/windows/commerce/dialog_box_exchange.h"
#include "client/windows/commerce/dialog_box_mail.h"
#include "client/windows/npc/dialog_box_npc_action_query.h"
#include "client/world/player/player_record.h"
#include "client/world/keys/screen_keys_shared.h"
#include "client/world/screen/screen_on_game.h"

namespace {

// Serves both a give to a tile and a bank deposit. The two differ in what they put in the words
// after byte 10.
constexpr std::uint16_t kGiveCommand = 0x0A05;
constexpr std::uint16_t kDropCommand = 0x0A01;
constexpr std::size_t kHandOverSize = 69;
// Counted on each axis by itself: a receiver 8 tiles across and 8 down is still in reach, 9 on
// either axis is not.
constexpr int kMaxGiveDistance = 8;
// The deposit puts the bank tab in the top byte of the amount's 32-bit word, which leaves 24 bits,
// or 16,777,215, for the amount.
constexpr std::uint32_t kMaxDepositAmount = 0xFFFFFF;
constexpr int kNpcActionQueryWindow = 20;

void post(CGame& game, const char* text) { game.add_event_message(text, 10, true); }

// The leading run of digits as an unsigned 64-bit number; false for a text
// that does not begin with a digit or whose number does not fit.
bool read_amount(const std::string& text, std::uint64_t& out) {
  // Keeps "no number" apart from zero: an empty text or "abc" fails here, while "0" succeeds with
  // 0 and "12ab" succeeds with 12.
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Tested before the multiplication, because an unsigned overflow would wrap silently. With
    // 1844674407370955161 read so far, a further 5 just fits and a further 6 is refused.
    if (value > (UINT64_MAX - digit) / 10) return false;
    value = value * 10 + digit;
  }
  // Written only on success, so a failed read leaves the caller's value as it was.
  out = value;
  return true;
}

using HandOver = std::array<std::uint8_t, kHandOverSize>;

// The 69-byte layout shared by the give, deposit and drop requests.
HandOver hand_over(std::uint16_t command, const CPlayer& player, std::uint8_t byte10,
                   std::uint32_t at11, std::uint32_t at15, std::uint32_t at19,
                   const std::string& name, std::uint32_t at65) {
  HandOver out{};
  // The casts only change the type; the bits go out as given, even when a tab in the top byte sets
  // the sign bit.
  make_long_common_command(out.data(), command, player.x, player.y, byte10,
                           static_cast<std::int32_t>(at11), static_cast<std::int32_t>(at15),
                           static_cast<std::int32_t>(at19), name, static_cast<std::int32_t>(at65));
  return out;
}

// Gives nullptr both for a slot outside the inventory and for an empty one, so callers need one
// test. The inventory keeps ownership of the item.
const CItem* inventory_item(const CPlayer& player, int slot) {
  if (slot < 0 || slot >= static_cast<int>(player.inventory.size())) return nullptr;
  return player.inventory[static_cast<std::size_t>(slot)].get();
}

// Opens the query around the pointer but keeps its 235 by 100 area on the screen. On an 800 wide
// layout a click at x 790 would start at 673 and end at 908, so x becomes 564 and the right edge
// falls on 799.
void place_action_query(DialogManager& windows, int mouse_x, int mouse_y) {
  IDialogBox* query = windows.get_dialog(kNpcActionQueryWindow);
  if (query == nullptr) return;
  const auto& layout = qm::shared::render::get_screen_layout();
  const int width = layout.logical_width;
  const int height = layout.logical_height;
  int x = std::max(mouse_x - 117, 0);
  if (x + 235 > width - 1) x = width - 236;
  int y = std::max(mouse_y - 50, 0);
  if (y + 100 > height - 1) y = height - 101;
  query->x = static_cast<std::int16_t>(x);
  query->y = static_cast<std::int16_t>(y);
}

}  // namespace

// Returns false once the prompt has been closed, and true when it stays as it is or there is none
// to confirm. A refusal that closes the prompt must return before the shared end of the method,
// which locks the slot.
bool Screen_OnGame::confirm_item_amount() {
  // Typing ends before any check, so it is over on every way out, also on those that leave the
  // prompt open.
  text_input_manager::end_input();
  DialogManager* windows = dialogs();
  auto* prompt = windows != nullptr ? dynamic_cast<DialogBox_ItemDropAmount*>(
                                          windows->get_dialog(kItemDropAmountWindowId))
                                    : nullptr;
  if (prompt == nullptr || game->player == nullptr) return true;
  constexpr const char* kBusy = "You can not give or drop before the actual Item transaction.";
  if (using_skill == 1) {
    post(*game, kBusy);
    return true;
  }
  const auto* query = dynamic_cast<const DialogBox_NpcActionQuery*>(windows->get_dialog(kNpcActionQueryWindow));
  const int query_mode = query != nullptr ? query->mode : 0;
  // Modes 1 and 2 are queries this method opens itself further down, so one still waiting for its
  // answer blocks a second hand-over. Mode 3 does not block.
  if ((windows->is_enabled(kNpcActionQueryWindow) && (query_mode == 1 || query_mode == 2)) ||
      windows->is_enabled(4) || windows->is_enabled(23) || windows->is_enabled(26)) {
    post(*game, kBusy);
    return true;
  }
  std::uint64_t typed = 0;
  // A text without a leading number leaves the prompt open. A typed 0 gets past this line and
  // closes the prompt at the zero check below.
  if (!read_amount(game->input_text(), typed)) return true;

  const CPlayer& player = *game->player;
  const int slot = prompt->slot;
  const CItem* item = inventory_item(player, slot);
  const auto close_prompt = [windows] { windows->disable_dialog(kItemDropAmountWindowId); };
  // The stack went away while the prompt was open: nothing is left to hand over.
  if (item == nullptr) {
    close_prompt();
    return false;
  }
  // Compared in 64 bits, so a huge typed number is cut down before it is narrowed. Typing 500 on a
  // stack of 120 hands over 120; the last bound keeps the result within a signed 32-bit value.
  const std::uint64_t amount64 = std::min<std::uint64_t>({typed, item->count, 2147483647u});
  const auto amount = static_cast<std::int32_t>(amount64);
  if (amount == 0) {
    close_prompt();
    return false;
  }
  const CItem* definition = game->get_item_config(item->id);

  // A target x of 0 means the ground: such a prompt skips the distance checks and the receiver
  // types and ends in the drop request at the bottom.
  if (prompt->target_x != 0) {
    const auto dx = static_cast<std::uint16_t>(std::abs(static_cast<std::int16_t>(
        static_cast<std::int16_t>(prompt->target_x) - player.x)));
    const auto dy = static_cast<std::uint16_t>(std::abs(static_cast<std::int16_t>(
        static_cast<std::int16_t>(prompt->target_y) - player.y)));
    // The player's own tile is refused before the distance test, which it would pass with 0 on
    // both axes.
    if (dx == 0 && dy == 0) {
      post(*game, "You can not give the item to your self.");
      close_prompt();
      return false;
    }
    if (dx > kMaxGiveDistance || dy > kMaxGiveDistance) {
      post(*game, "Too far to give the Item.");
      close_prompt();
      return false;
    }
    const int type = prompt->target_type;
    // Sends nothing: the query window takes over slot, amount and target, and the method then runs
    // on to the lock at its end. Placing comes after opening.
    const auto open_query = [&](int mode, int tile_x, int tile_y) {
      DialogBox_NpcActionQuery::open_with(mode, slot, type, amount, game->target_object_id, tile_x, tile_y,
                                          prompt->target_name, windows);
      place_action_query(*windows, mouse_x, mouse_y);
    };
    if (type >= 1 && type <= 6) {
      open_query(1, prompt->target_x, prompt->target_y);
    } else if (type == 20) {
      open_query(3, prompt->target_x, prompt->target_y);
    } else if (type == 15 || type == 24) {
      open_query(2, 0, 0);
    } else if (type == DialogBox_Exchange::kPromptPurpose) {
      auto* exchange = dynamic_cast<DialogBox_Exchange*>(windows->get_dialog(DialogBox_Exchange::kId));
      // A refused offer returns before the lock at the end, so the prompt stays open and the slot
      // is not locked here.
      if (exchange == nullptr || !exchange->offer_amount(prompt->target_id, amount)) return true;
    } else if (type == 1001) {
      auto* sell = dynamic_cast<DialogBox_SellList*>(windows->get_dialog(DialogBox_SellList::kId));
      if (sell != nullptr && sell->add_row(prompt->target_id, amount)) {
        // Locks the index the sell list accepted; the end of the method also locks the prompt's
        // own slot.
        InventoryManager::instance().lock_slot(prompt->target_id);
      } else {
        // Nothing took the stack: closing while typing releases its lock.
        post(*game, "You can not see more than 12 items at the same time");
        close_prompt();
        return false;
      }
    } else if (type == DialogBox_Bank::kPromptPurpose) {
      const int stored = InventoryManager::count_warehouse_items(player);
      // The deposit takes its item from the slot the window manager remembers, while the amount
      // was capped by the stack in the prompt's slot. The two have to name the same slot.
      const CItem* deposited = inventory_item(player, windows->dropped_item_slot);
      const CItem* deposited_definition =
          deposited != nullptr ? game->get_item_config(deposited->id) : nullptr;
      // Full means every usable slot is taken: the last free one takes a deposit.
      if (stored >= game->server_config_bank_size) {
        post(*game, "There is no empty space left in warehouse.");
      } else if (deposited_definition != nullptr) {
        const auto* bank = dynamic_cast<const DialogBox_Bank*>(windows->get_dialog(DialogBox_Bank::kId));
        // Without a bank window the deposit goes to tab 0.
        const std::uint32_t tab = bank != nullptr ? static_cast<std::uint32_t>(bank->tab) : 0u;
        // A larger amount cannot be told in 24 bits: the deposit takes the most it can.
        const std::uint32_t kept = std::min(static_cast<std::uint32_t>(amount), kMaxDepositAmount);
        // Tab and amount share one word: tab 2 with 500 pieces goes out as 0x020001F4. The NPC's
        // tile fills the next two words and its id the last one.
        const HandOver message = hand_over(
            kGiveCommand, player, static_cast<std::uint8_t>(windows->dropped_item_slot),
            (tab << 24) | kept, static_cast<std::uint32_t>(windows->npc_tile_x),
            static_cast<std::uint32_t>(windows->npc_tile_y), deposited_definition->name,
            static_cast<std::uint32_t>(windows->npc_id));
        game->send_message(message.data(), message.size());
      }
    } else if (type == DialogBox_Mail::kPromptPurpose) {
      auto* mail = dynamic_cast<DialogBox_Mail*>(windows->get_dialog(DialogBox_Mail::kId));
      // Nothing took the stack: closing while typing releases its lock.
      if (mail == nullptr || !mail->add_attachment(prompt->target_id, amount)) {
        close_prompt();
        return false;
      }
    } else if (definition != nullptr) {
      // The slot travels in byte 10 and the receiver's tile in the two words after the amount. The
      // last word, which a deposit fills with the NPC's id, is 0 here.
      const HandOver message =
          hand_over(kGiveCommand, player, static_cast<std::uint8_t>(slot),
                    static_cast<std::uint32_t>(amount), static_cast<std::uint32_t>(prompt->target_x),
                    static_cast<std::uint32_t>(prompt->target_y), definition->name, 0);
      game->send_message(message.data(), message.size());
    }
  } else if (definition != nullptr) {
    // A drop is laid out differently from a give: byte 10 stays 0, the slot moves into the word at
    // 11 and the amount into the one at 15.
    const HandOver message = hand_over(kDropCommand, player, 0, static_cast<std::uint32_t>(slot),
                                       static_cast<std::uint32_t>(amount), 0, definition->name, 0);
    game->send_message(message.data(), message.size());
  }
  InventoryManager::instance().lock_slot(slot);
  // The receiver holds the stack now: the prompt lets go without unlocking it.
  prompt->close_handed_over();
  return false;
}

// The channel is the first character of the typed text, so cycling swaps that character and keeps
// the rest: "hi" becomes "$hi", then "@hi", and "%hi" goes back to "hi".
void Screen_OnGame::cycle_chat_channel() {
  text_input_manager& box = text_input_manager::instance();
  // A closed chat line is opened first and cycled in the same call. If the active box edits some
  // other text, the method leaves, or the prefix would land in that field.
  if (!box.active) {
    open_chat_bar();
  } else if (box.bound_text != &game->chat_input) {
    return;
  }
  std::string text = box.get_text();
  // A prefix put in front of a slash command would keep the text from starting with its slash, so
  // commands stay untouched.
  if (!text.empty() && text[0] == '/') return;
  char current = 0;
  if (!text.empty() && std::strchr("$@^~!%", text[0]) != nullptr) {
    // '^' has no place of its own in the cycle and counts as '@': "^hi" moves on to "~hi".
    current = text[0] == '^' ? '@' : text[0];
    text.erase(0, 1);
  }
  // The leading 0 stands for no prefix. The entries are single bytes, so sizeof is also their
  // number, and the modulo leads from '%' back to 0.
  static constexpr char kCycle[] = {0, '$', '@', '~', '!', '%'};
  std::size_t at = 0;
  for (std::size_t i = 0; i < sizeof kCycle; ++i) {
    if (kCycle[i] == current) at = i;
  }
  const char next = kCycle[(at + 1) % sizeof kCycle];
  if (next != 0) text.insert(text.begin(), next);
  box.set_text(text);
}

void Screen_OnGame::tile_under_mouse(std::int16_t& tile_x, std::int16_t& tile_y) const {
  // The 3D view's ground pick is not built: the mouse stays as it is.
  const std::int32_t px = mouse_x;
  const std::int32_t py = mouse_y;
  // Adds the view's position in pixels to the mouse and divides by the 32-pixel tile. With the
  // mouse at 100, a view starting at tile 15 and no pixel shift, (100 + 480 - 17) / 32 + 1 gives
  // tile 18.
  tile_x = static_cast<std::int16_t>((px + (view_origin_x + view_tile_x) * 32 + view_pixel_x - 17) / 32 + 1);
  tile_y = static_cast<std::int16_t>((py + (view_origin_y + view_tile_y) * 32 + view_pixel_y - 17) / 32 + 1);
}
