// The second step of a targeted item: the item the player chose first is
// used on the target the second click named.
#include <cstdint>

#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr std::uint16_t kCommandUseItem = 2577;
constexpr std::size_t kLongCommandBytes = 69;
constexpr int kCarriedSlots = 50;
// Tools of this kind keep the player busy with their skill until it ends.
constexpr int kSkillToolCategory = 5;

}  // namespace

void CGame::use_pending_target(int a, int b, int c) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr || player == nullptr) return;
  const int slot = screen->pending_target_value;
  if (slot < 0 || slot >= kCarriedSlots) return;
  const CItem* item = player->inventory[static_cast<std::size_t>(slot)].get();
  if (item == nullptr) return;
  std::uint8_t message[kLongCommandBytes] = {};
  make_long_common_command(message, kCommandUseItem, player->tile_x, player->tile_y, 0, slot, a, b, {}, c);
  send_message(message, sizeof message);
  const CItem* definition = get_item_config(item->id);
  if (definition != nullptr && definition->type == kSkillToolCategory) screen->skill_in_use = 1;
}
