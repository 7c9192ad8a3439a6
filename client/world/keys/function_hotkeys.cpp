// The F1..F3 hotkeys: each holds an inventory item or a spell; with Ctrl the
// item or spell used last is stored, without it the hotkey's one is used.
#include <array>
#include <cstdint>
#include <string>

#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/net/asio_socket.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/windows/items/bag/dialog_box_inventory.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/items/spell_caster.h"
#include "client/world/player/player_record.h"

namespace {

// Stores an item or spell under a function key and uses it again later. One number covers both
// kinds: 0 to 49 is an inventory index, 100 to 199 is a spell index plus 100, and anything else
// counts as empty. A key press finds its number through function_hotkey_slot. With Ctrl held,
// last_used_hotkey_value is written there and send_function_hotkeys sends slots 1 to 3; otherwise
// the number goes to SpellCaster or to the inventory window.
constexpr std::uint32_t kMsgFunctionHotkeys = 0x0FC94290;
constexpr std::size_t kFunctionHotkeysSize = 12;
constexpr int kInventoryItems = 50;
constexpr int kFirstSpellValue = 100;
constexpr int kSpellCount = 100;

bool in_the_world() { return GameModeManager::instance().get_mode() == 4; }

// Slots past 3 continue at F11: slot 4 gives 11 and slot 5 gives 12.
int function_key_number(int slot) { return slot <= 3 ? slot : slot + 7; }

void post(CGame& game, const std::string& text) { game.add_event_message(text.c_str(), 10, true); }

void post_empty_hotkey_help(CGame& game, int key) {
  post(game, " There is no item or magic for hotkey selected.");
  post(game, " To Equip an item, weapon, or magic in the F" + std::to_string(key) + " Key");
  post(game, " Cast a spell first then press the [control]-[F" + std::to_string(key) +
                 "] to set as a hotkey");
}

// Values 50..99 name neither an inventory entry nor a spell: such a hotkey
// counts as empty, so it never reaches the 50 equipped flags.
bool is_item_value(int value) { return value >= 0 && value < kInventoryItems; }
bool is_spell_value(int value) {
  return value >= kFirstSpellValue && value < kFirstSpellValue + kSpellCount;
}

// Null covers three cases alike: no player, an index outside 0 to 49, and an inventory entry that
// holds nothing.
const CItem* inventory_item(const CGame& game, int index) {
  if (game.player == nullptr || !is_item_value(index)) return nullptr;
  return game.player->inventory[static_cast<std::size_t>(index)].get();
}

// Writes the low byte first whatever the host's byte order; -1 goes out as FF FF.
void put_i16(std::uint8_t* out, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  out[0] = static_cast<std::uint8_t>(bits);
  out[1] = static_cast<std::uint8_t>(bits >> 8);
}

}  // namespace

// Slot 0 has a field of its own, so slot n is element n - 1 of slot_shortcuts. A slot outside both
// gives null.
std::int16_t* CGame::function_hotkey_slot(int slot) {
  if (slot == 0) return &slot_shortcut_before;
  if (slot >= 1 && slot <= static_cast<int>(slot_shortcuts.size())) {
    return &slot_shortcuts[static_cast<std::size_t>(slot - 1)];
  }
  return nullptr;
}

void CGame::use_function_hotkey(int slot) {
  if (!in_the_world()) return;
  std::int16_t* value = function_hotkey_slot(slot);
  if (value == nullptr) return;
  const int key = function_key_number(slot);
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  const bool ctrl = input != nullptr && input->is_ctrl_down();

  if (ctrl) {
    const int last = last_used_hotkey_value;
    if (!is_item_value(last) && !is_spell_value(last)) {
      post_empty_hotkey_help(*this, key);
      return;
    }
    *value = static_cast<std::int16_t>(last);
    // The number is in range here, but the spell or item behind it can be gone. Then both the
    // stored and the last used number go back to -1, and the message below is still sent so that
    // it carries the cleared hotkey.
    if (is_spell_value(last)) {
      const CMagic* spell = magic_table[static_cast<std::size_t>(last - kFirstSpellValue)].get();
      if (spell != nullptr) {
        post(*this, "Magic(" + spell->name + ") : set to [F" + std::to_string(key) + "].");
      } else {
        *value = -1;
        last_used_hotkey_value = -1;
      }
    } else if (const CItem* item = inventory_item(*this, last)) {
      const ItemNameText name = ItemTextBuilder::instance().item_display_name(*item);
      post(*this, "Item(" + name.text + "  ) : set to [F" + std::to_string(key) + "].");
    } else {
      *value = -1;
      last_used_hotkey_value = -1;
    }
    send_function_hotkeys();
    return;
  }

  const int stored = *value;
  if (is_spell_value(stored)) {
    SpellCaster::instance().cast_spell(stored - kFirstSpellValue);
    return;
  }
  if (!is_item_value(stored)) {
    post_empty_hotkey_help(*this, key);
    return;
  }
  if (inventory_equipped[static_cast<std::size_t>(stored)] != 0) return;
  if (DialogBox_Inventory* bag = inventory_window()) bag->use_inventory_item(stored, false);
}

void CGame::send_function_hotkeys() {
  if (!in_the_world() || m_game_socket == nullptr) return;
  std::array<std::uint8_t, kFunctionHotkeysSize> message{};
  message[0] = static_cast<std::uint8_t>(kMsgFunctionHotkeys);
  message[1] = static_cast<std::uint8_t>(kMsgFunctionHotkeys >> 8);
  message[2] = static_cast<std::uint8_t>(kMsgFunctionHotkeys >> 16);
  message[3] = static_cast<std::uint8_t>(kMsgFunctionHotkeys >> 24);
  for (int slot = 1; slot <= 3; ++slot) {
    // Slot 1 lands at bytes 6 and 7 and slot 3 at bytes 10 and 11, the end of the message; bytes 4
    // and 5 stay zero. Relies on slot_shortcuts holding at least three entries.
    put_i16(message.data() + 4 + 2 * slot, *function_hotkey_slot(slot));
  }
  if (try_send_alternate(*m_game_socket, message.data(), message.size())) return;
  on_send_result(m_game_socket->send(message.data(), message.size()));
}
