// World events, objects appearing and leaving, ground objects, the
// spectator's view shift and the warehouse take-out answer. Every read is
// checked against the received length: a field past the end reads as zero.
#include "client/world/screen/world_event_handlers.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/base/logger.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/engine/effect_manager.h"
#include "client/net/asio_socket.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/commands/item_position_message.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

namespace world_events {

namespace {

// Server messages are decoded here and applied to the map, effects, floating texts, camera and
// player record. Each public handler wraps the raw bytes in a Reader, takes the message type or
// result from offset 4, and passes the fields on at fixed offsets. on_world_event further
// dispatches by type to the item, cast, volley and label handlers. The handlers share two
// process-wide objects, the hook set and the effect name table, and an empty hook is skipped. Most
// targets may be absent, so they are tested for null before use.
class Reader {
 public:
  Reader(const std::uint8_t* bytes, std::size_t length) : b_(bytes), n_(bytes ? length : 0) {}
  std::uint8_t u8(std::size_t at) const { return at < n_ ? b_[at] : 0; }
  std::uint16_t u16(std::size_t at) const {
    return static_cast<std::uint16_t>(u8(at) | (u8(at + 1) << 8));
  }
  std::int16_t i16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
  std::uint32_t u32(std::size_t at) const {
    return static_cast<std::uint32_t>(u16(at)) | (static_cast<std::uint32_t>(u16(at + 2)) << 16);
  }
  std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
  // Up to `max` characters from `at`, ending at the first zero or at `end`.
  std::string text(std::size_t at, std::size_t max, std::size_t end) const {
    std::string out;
    for (std::size_t i = at; i < end && i < n_ && out.size() < max; ++i) {
      if (b_[i] == 0) break;
      out.push_back(static_cast<char>(b_[i]));
    }
    return out;
  }
  std::size_t size() const { return n_; }

 private:
  const std::uint8_t* b_;
  std::size_t n_;
};

// The item variants read up to their trailing u16 at 61.
constexpr std::size_t kItemEventSize = 63;
constexpr int kNetworkLog = 1;
constexpr std::size_t kWorldEventMinSize = 16;
constexpr std::size_t kLabelEventSize = 81;
constexpr std::size_t kLabelTextMax = 65;
constexpr std::uint32_t kLabelMaxMs = 15000;
constexpr int kAutoPickupItem = 90;
constexpr int kDropSparkleEffect = 4;
constexpr int kTileMarkerKind = 257;
constexpr int kLevelUpKind = 150;
constexpr int kVolleyEffect = 253;
constexpr int kVolleyMax = 12;
constexpr int kNearTiles = 2;
constexpr int kArrivalEffect = 64;
constexpr int kFirstNpcId = 10000;
constexpr std::size_t kStatusByte = 17;
constexpr int kWarehouseWindow = 14;
constexpr int kInventoryWindow = 2;
constexpr std::uint16_t kRefused = 3861;
constexpr int kWarehouseLast = 999;
constexpr std::int8_t kFreeOrder = -1;

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

void on_item_event(CGame& game, const Reader& r, std::uint16_t type) {
  // A short event is dropped whole, because the zeros read past its end would otherwise be stored
  // as item data.
  if (r.size() < kItemEventSize) {
    if (qm::logger::is_enabled(qm::logger::log)) {
      qm::logger::write(kNetworkLog, qm::logger::log, "[WORLD-EVENT] short item event ignored");
    }
    return;
  }
  const std::int16_t x = r.i16(6);
  const std::int16_t y = r.i16(8);
  const std::int16_t item = r.i16(10);
  // The appends below fill 8 + 16 + 2 + 6 + 6 + 13 = 51 bytes without a bounds check, so
  // kMapGroundItemBytes must not fall below that. Their order is the record's layout.
  std::array<std::uint8_t, kMapGroundItemBytes> record{};
  std::size_t o = 0;
  const std::int32_t raw_count = r.i32(12);
  // The received count is 32-bit and signed, the stored one eight bytes with the lowest first. A
  // count of 300 is stored as 44, 1 and six zeros; a negative one becomes 0.
  const std::uint64_t count = raw_count > 0 ? static_cast<std::uint64_t>(raw_count) : 0;
  for (int i = 0; i < 8; ++i) record[o++] = static_cast<std::uint8_t>(count >> (8 * i));
  for (std::size_t at = 20; at < 36; ++at) record[o++] = r.u8(at);
  record[o++] = r.u8(16);
  record[o++] = r.u8(18);
  for (std::size_t at = 36; at < 42; ++at) record[o++] = r.u8(at);
  for (std::size_t at = 42; at < 48; ++at) record[o++] = r.u8(at);
  for (std::size_t at = 48; at < 61; ++at) record[o++] = r.u8(at);
  const bool dropped = type == kEventItemDropped;
  if (dropped && item == kAutoPickupItem && game.effects != nullptr) {
    game.effects->add_effect(kDropSparkleEffect, x, y, 0, 0, 0, 1, 0);
  }
  if (game.map_data != nullptr) {
    game.map_data->set_ground_item(x, y, item, record.data(), dropped ? 1 : 0, r.u16(61));
  }
}

bool is_marker_name(const ScreenSide& screen, const std::string& name) {
  return std::find(screen.marker_names.begin(), screen.marker_names.end(), name) !=
         screen.marker_names.end();
}

void show_cast_text(CGame& game, ScreenSide& screen, int x, int y, int kind,
                    const std::string* found_name) {
  // Kind 100 is an NPC cast for the caller but gets no text, so the spell index below starts at 1;
  // kind 130 looks up entry 30.
  if (!ConfigManager::get().interface.showNpcCastText || kind <= 100) return;
  const int spell = kind - 100;
  const CMagic* magic = spell < static_cast<int>(game.magic_table.size())
                            ? game.magic_table[static_cast<std::size_t>(spell)].get()
                            : nullptr;
  // Past this point a null magic implies a found_name, which is what makes reading magic->name
  // below valid.
  if (magic == nullptr && found_name == nullptr) return;
  if (game.map_data == nullptr || screen.texts == nullptr) return;
  std::string name;
  std::int16_t owner_type = 0;
  std::array<std::uint8_t, kMapAppearanceBytes> appearance{};
  std::uint16_t id = 0;
  // The speaker is looked up on the caster's tile, as the event carries no object id; if nobody is
  // found there, no text appears.
  if (!game.map_data->get_object_at(x, y, name, owner_type, appearance.data(), id)) return;
  if (id == 0 || owner_type < 10) return;
  if (game.player != nullptr && name == game.player->name) return;
  const std::string text = found_name != nullptr ? *found_name : magic->name + "!";
  const std::uint8_t text_kind =
      appearance[kStatusByte] == 1 || is_marker_name(screen, name) ? 2 : 1;
  // Earlier texts of this object go first, so repeated casts replace the line instead of piling
  // up.
  screen.texts->remove_all_of(id);
  screen.texts->add_status_text(text_kind, text, now_ms(), id, game.map_data.get());
}

void on_cast_event(CGame& game, ScreenSide& screen, const Reader& r) {
  const int x = r.i16(6);
  const int y = r.i16(8);
  const int tx = r.i16(10);
  const int ty = r.i16(12);
  const int kind = r.i16(14);
  const int parameter = r.i16(16);
  // The variant is optional: -1 marks an event too short to hold it, whereas the reader's own 0
  // could not be told from a sent 0.
  const int variant = r.size() >= 20 ? r.i16(18) : -1;
  WorldEventHooks& h = hooks();
  if (kind == kTileMarkerKind) {
    if (game.effects != nullptr) game.effects->add_tile_marker(x, y);
    return;
  }
  // When the hook returns true it has taken the event over, and the ordinary effect is not added.
  if (kind == kLevelUpKind && h.level_up_effect && h.level_up_effect(x, y)) return;
  const bool npc_cast = kind >= 100 && kind <= 199;
  const std::string* found_name = nullptr;
  if (npc_cast) {
    auto& names = effect_name_table();
    auto it = names.find(static_cast<std::int16_t>(parameter));
    // The pointer refers into the shared table and is used after the monster_effect hook has run,
    // so that hook must not erase the entry.
    if (it != names.end()) found_name = &it->second;
  }
  // A name from the table replaces the effect: the cast then shows as text only, apart from what
  // the monster_effect hook does.
  if (found_name == nullptr && game.effects != nullptr) {
    const int hd_kind = h.hd_effect_kind ? h.hd_effect_kind(kind, variant) : 0;
    const bool hd_drawn = h.hd_effect_cast && h.hd_effect_cast(hd_kind, x, y, tx, ty);
    // The suppression flag is set just for the add_effect call and then put back to its former
    // value, so it does not reach later effects or break an outer setting.
    const bool former = h.swap_effect_suppression ? h.swap_effect_suppression(hd_drawn) : false;
    game.effects->add_effect(kind, x, y, tx, ty, 0, parameter, 0);
    if (h.swap_effect_suppression) h.swap_effect_suppression(former);
  }
  if (!npc_cast) return;
  if (h.monster_effect) h.monster_effect(game, x, y, tx, ty);
  show_cast_text(game, screen, x, y, kind, found_name);
}

void on_volley_event(CGame& game, const Reader& r) {
  const int x = r.i16(6);
  const int y = r.i16(8);
  const int tx = r.i16(10);
  const int ty = r.i16(12);
  // A count of 0 or less still shows one shot, and 40 is cut to 12, which bounds the loop whatever
  // was sent.
  const int count = std::clamp<int>(r.i16(14), 1, kVolleyMax);
  bool near = false;
  if (game.player != nullptr) {
    // Both axes must be within two tiles. For a target at (50, 50), a player at (52, 48) is near
    // and one at (53, 50) is not.
    near = std::abs(game.player->tile_x - tx) <= kNearTiles &&
           std::abs(game.player->tile_y - ty) <= kNearTiles;
  }
  if (game.effects == nullptr) return;
  for (int i = 0; i < count; ++i) {
    // The index i goes along as the last argument, so the otherwise identical shots can be told
    // apart.
    game.effects->add_effect(kVolleyEffect, x, y, tx, ty, 0, near ? 1 : 0, i);
  }
}

void on_label_event(CGame& game, const Reader& r) {
  if (r.size() < kLabelEventSize || game.map_data == nullptr) return;
  CMapData& map = *game.map_data;
  MapCell* cell = map.cell_at(r.i16(6), r.i16(8));
  if (cell == nullptr) return;
  // The label names the item it was meant for; if another item lies on the tile by now, it is
  // ignored. The cast compares a negative stored id by its bits with the unsigned one received.
  if (static_cast<std::uint16_t>(cell->ground_item_id) != r.u16(10)) return;
  // 65 characters from offset 16 end exactly at 81, the length checked above. A text that fills
  // them all needs no closing zero.
  cell->item_label = r.text(16, kLabelTextMax, kLabelEventSize);
  cell->item_label_start_ms = now_ms();
  // The cap is applied while the value is unsigned, so 0xFFFFFFFF becomes 15000 and not a negative
  // duration.
  cell->item_label_duration_ms = static_cast<std::int32_t>(std::min(r.u32(12), kLabelMaxMs));
}

bool item_stackable(const CGame& game, const CItem& item) {
  if (item.id < 1 || item.id >= 7000) return false;
  const auto index = static_cast<std::size_t>(item.id);
  // An id beyond the loaded table or with an empty entry counts as not stackable.
  if (index >= game.item_table.size() || game.item_table[index] == nullptr) return false;
  return game.item_table[index]->stackable != 0;
}

std::string display_name(const CItem& item) {
  std::string name = ItemTextBuilder::instance().item_display_name(item).text;
  // The item's own name stands in when the text builder returns an empty one.
  return name.empty() ? item.name : name;
}

void send_to_inventory(CGame& game, int slot) {
  std::int16_t icon_x = 40;
  std::int16_t icon_y = 30;
  DialogManager* dialogs = get_dialog_manager();
  IDialogBox* inventory = dialogs != nullptr ? dialogs->get_dialog(kInventoryWindow) : nullptr;
  // The fallback of (40, 30) stays when the window is absent or has no size yet. For a window of
  // 200 by 100, the position is (68, 10): 100 - 32, and 50 - 44 raised to the minimum of 10.
  if (inventory != nullptr && inventory->w > 0 && inventory->h > 0) {
    icon_x = static_cast<std::int16_t>(std::max(10, inventory->w / 2 - 32));
    icon_y = static_cast<std::int16_t>(std::max(10, inventory->h / 2 - 44));
  }
  send_item_position(game, slot, icon_x, icon_y);
}

// Every gap closes and the order stays, as the server's own list closes up:
// a pass that only pulls each next item one step down leaves later gaps, and
// the slot numbers of the next withdraws would name other items.
void close_up_warehouse(CPlayer& player) {
  std::size_t filled = 0;
  for (auto& item : player.warehouse) {
    if (item == nullptr) continue;
    // Slots holding A, empty, B, empty, C become A, B, C, empty, empty. filled never runs ahead of
    // the loop, so the target is the same slot or an empty one, and the address test avoids moving
    // an item onto itself.
    if (&item != &player.warehouse[filled]) player.warehouse[filled] = std::move(item);
    ++filled;
  }
}

}  // namespace

WorldEventHooks& hooks() {
  // Built on the first call and shared by every later one, so hooks can be installed before the
  // first event arrives.
  static WorldEventHooks instance;
  return instance;
}

std::unordered_map<std::int16_t, std::string>& effect_name_table() {
  static std::unordered_map<std::int16_t, std::string> table;
  return table;
}

void on_world_event(CGame& game, ScreenSide& screen, const std::uint8_t* bytes,
                    std::size_t length) {
  // The minimum covers the fields up to offset 15. A cast of exactly 16 bytes is accepted with
  // parameter 0 and variant -1.
  if (bytes == nullptr || length < kWorldEventMinSize) return;
  const Reader r(bytes, length);
  const std::uint16_t type = r.u16(4);
  switch (type) {
    case kEventItemDropped:
    case kEventItemPresent:
      on_item_event(game, r, type);
      break;
    case kEventCast:
      on_cast_event(game, screen, r);
      break;
    case kEventVolley:
      on_volley_event(game, r);
      break;
    case kEventItemLabel:
      on_label_event(game, r);
      break;
    default:
      break;
  }
}

void on_object_appear_leave(CGame& game, ScreenSide& screen, const std::uint8_t* bytes,
                            std::size_t length) {
  if (bytes == nullptr) return;
  const Reader r(bytes, length);
  const std::uint16_t event = r.u16(4);
  const std::uint16_t id = r.u16(6);
  const std::int16_t x = r.i16(8);
  const std::int16_t y = r.i16(10);
  std::array<std::uint8_t, kMapDrawingBytes> block_a{};
  std::array<std::uint8_t, kMapAppearanceBytes> block_b{};
  std::uint16_t owner_type = 0;
  std::int16_t npc_index = -1;
  std::string name;
  const std::uint8_t direction = r.u8(14);
  // The id alone decides which of two layouts follows: both place the name at 15, but with 11
  // characters for ids below 10000 and 5 for the rest, so all later offsets differ.
  const bool npc = id >= kFirstNpcId;
  if (!npc) {
    owner_type = r.u16(12);
    name = r.text(15, 11, 26);
    for (std::size_t i = 0; i < kMapDrawingBytes; ++i) block_a[i] = r.u8(26 + i);
    for (std::size_t i = 0; i < kMapAppearanceBytes; ++i) block_b[i] = r.u8(94 + i);
  } else {
    npc_index = r.i16(12);
    // The index comes from the message and is checked before use; for an unknown or absent type
    // owner_type stays 0 and the object is still passed on.
    if (npc_index >= 0 && npc_index < static_cast<int>(game.npc_types.size())) {
      const NpcType& entry = game.npc_types[static_cast<std::size_t>(npc_index)];
      if (entry.present != 0) owner_type = static_cast<std::uint16_t>(entry.sprite_type);
    }
    name = r.text(15, 5, 20);
    block_a[26] = r.u8(20);
    block_a[27] = r.u8(21);
    // Only the first 18 appearance bytes are sent for an NPC. The last of them is kStatusByte,
    // taken from offset 39, which show_cast_text later reads to choose the text kind.
    for (std::size_t i = 0; i < 18; ++i) block_b[i] = r.u8(22 + i);
  }
  CMapData* map = game.map_data.get();
  if (event == kAppears) {
    if (map != nullptr) {
      map->update_object(id, x, y, owner_type, direction, block_a.data(), block_b.data(), name,
                         0, 0, 0, 0, 0, 0, npc_index, 0, true);
    }
    if (npc && hooks().monster_effect_loader) hooks().monster_effect_loader(name);
    if (owner_type >= 43 && owner_type <= 47 && game.effects != nullptr) {
      // The effect is placed in pixels, hence tile times 32: tile 10 becomes 320.
      game.effects->add_effect(kArrivalEffect, x * 32, y * 32, 0, 0, 0, 1, 0);
    }
  } else if (event == kLeaves && map != nullptr) {
    // Leaving uses the same call with -1, -1 in place of the received position and the last
    // argument false.
    map->update_object(id, -1, -1, owner_type, direction, block_a.data(), block_b.data(), name,
                       0, 0, 0, 0, 0, 0, npc_index, 0, false);
    const bool self = game.player != nullptr && game.player->object_id == id;
    // The local player's own id is exempt from the duplicate removal.
    if (!self) map->remove_duplicate_object(id, -1, -1);
  }
  // Texts are keyed by object id, so they are removed on appearing as well; an object that takes
  // over an id does not inherit the old one's lines.
  if (screen.texts != nullptr) screen.texts->remove_all_of(id);
}

void on_ground_object(CGame& game, const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr || game.map_data == nullptr) return;
  const Reader r(bytes, length);
  const std::uint16_t event = r.u16(4);
  // Other events must stop here, since kind would be 0 for them and the call below would write
  // that to the tile.
  if (event != kAppears && event != kLeaves) return;
  const std::int16_t kind = event == kAppears ? r.i16(10) : std::int16_t{0};
  game.map_data->set_ground_object(r.i16(6), r.i16(8), 0, kind, 1);
}

void on_spectator_shift(CGame& game, ScreenSide& screen, const std::uint8_t* bytes,
                        std::size_t length) {
  if (bytes == nullptr) return;
  const Reader r(bytes, length);
  const auto x = static_cast<std::int16_t>(r.u16(6));
  const auto y = static_cast<std::int16_t>(r.u16(8));
  const auto direction = static_cast<std::int8_t>(r.u8(10));
  // One step moves all three views of the position together: a step of (1, 0) adds 32 to the
  // camera target, 1 to tile_x, and the map shifts in the same direction.
  const PixelOffset step = direction_tile_step(direction);
  game.camera.target_x += step.x * 32;
  game.camera.target_y += step.y * 32;
  if (game.player != nullptr) {
    game.player->tile_x = static_cast<std::int16_t>(game.player->tile_x + step.x);
    game.player->tile_y = static_cast<std::int16_t>(game.player->tile_y + step.y);
  }
  // The map is shifted before the received objects are applied, so they are applied to the view as
  // it stands after the step.
  if (game.map_data != nullptr) game.map_data->shift_view(static_cast<std::uint8_t>(direction));
  const std::size_t block_at = 11;
  // A message that ends at or before offset 11 passes a null block with length 0, never a pointer
  // past its end.
  const std::uint8_t* block = length > block_at ? bytes + block_at : nullptr;
  game.apply_view_objects(x, y, block, length > block_at ? length - block_at : 0);
  if (screen.spectator_shift_pending != nullptr) *screen.spectator_shift_pending = 0;
}

void on_warehouse_take_out(CGame& game, ScreenSide& screen, const std::uint8_t* bytes,
                           std::size_t length) {
  if (bytes == nullptr) return;
  const Reader r(bytes, length);
  const std::uint16_t result = r.u16(4);
  const std::uint16_t slot = r.u16(6);
  const auto inventory_slot = static_cast<std::int8_t>(r.u8(8));
  // A waiting mark of 255 is cleared up front because the early returns below skip the reset and
  // refresh at the end.
  if (screen.warehouse_waiting != nullptr && *screen.warehouse_waiting == 255) {
    *screen.warehouse_waiting = 0;
  }
  // Outside the world there is no warehouse to take from.
  if (result != kRefused && game.player != nullptr) {
    CPlayer& me = *game.player;
    // The slot is unsigned, so this one test bounds it; it relies on the warehouse having at least
    // 1000 places.
    if (slot > kWarehouseLast) return;
    auto& stored = me.warehouse[slot];
    const bool slot_valid =
        inventory_slot >= 0 && inventory_slot < static_cast<int>(me.inventory.size());
    // An invalid slot counts as occupied, which keeps it from being used as an index: a received
    // byte of 255 reads as -1 and never reaches the branch that stores the item.
    const bool occupied =
        !slot_valid || me.inventory[static_cast<std::size_t>(inventory_slot)] != nullptr;
    if (stored == nullptr) {
      if (occupied) return;
    } else {
      // The text is built while the warehouse still owns the item; after the move below, stored is
      // null.
      const std::string text = "You took out " + display_name(*stored) + ".";
      game.add_event_message(text.c_str(), 10, true);
      if (item_stackable(game, *stored) && occupied) {
        // A stackable item whose target slot is taken leaves the warehouse here without touching
        // the inventory entry or its count.
        stored.reset();
      } else if (occupied) {
        return;
      } else {
        const auto at = static_cast<std::size_t>(inventory_slot);
        me.inventory[at] = std::move(stored);
        send_to_inventory(game, inventory_slot);
        auto free = std::find(game.inventory_order.begin(), game.inventory_order.end(), kFreeOrder);
        // The slot takes the first free place in the order list; with none free the list stays as
        // it is, though the item is still stored.
        if (free != game.inventory_order.end()) *free = inventory_slot;
        game.inventory_equipped[at] = 0;
        InventoryManager::instance().unlock_slot(inventory_slot);
      }
    }
    // Runs only after the slot has been emptied, or was empty already, so that the gap it leaves
    // is closed before the window refreshes.
    close_up_warehouse(me);
  }
  if (screen.warehouse_waiting != nullptr) *screen.warehouse_waiting = 0;
  // A refused request lands here too, so the window is refreshed and stops waiting although
  // nothing was moved.
  if (screen.refresh_warehouse) screen.refresh_warehouse();
}

}  // namespace world_events
