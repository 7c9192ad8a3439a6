// Item and NPC lookups of the game object.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <unordered_set>

#include "client/assets/null_sprite.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_sprite_metadata.h"

namespace {

constexpr int kFirstItemId = 1;
// Exclusive bound: 6999 is the last id accepted.
constexpr int kItemIdEnd = 7000;

// The atlas types callers pass: sheets 0, 1 and 2 hold equipped, ground and
// pack frames.
constexpr int kAtlasEquip = 0;
constexpr int kAtlasGround = 1;
constexpr int kAtlasPack = 2;

// An item that cannot be drawn is reported once per (display id, atlas type)
// for the whole run, however often it is drawn.
void report_unmapped(std::int16_t display_id, int atlas_type) {
  static std::unordered_set<std::uint64_t> reported;
  // The display id fills the high half and the atlas type the low half, so 5 and 2 give
  // 0x0000000500000002. Casting to 32 bits first keeps a negative atlas type from overwriting the
  // id.
  const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(display_id)) << 32) |
                            static_cast<std::uint32_t>(atlas_type);
  if (!reported.insert(key).second) return;
  qm::logger::write(0, qm::logger::warn,
                    "get_item_draw: unmapped display_id=" + std::to_string(display_id) +
                        " atlas_type=" + std::to_string(atlas_type) +
                        " (check inventory for items with missing sprites)");
}

// Never returns null despite its name: it passes on the address of the reference from
// get_or_missing.
qm::shared::sprite::ISprite* sheet_or_null(const SpriteTable& sheets, int number) {
  return &sheets.get_or_missing(number);
}

}  // namespace

CItem* CGame::get_item_config(int item_id) const {
  // The size check also covers a table shorter than the id range. An id in range still gives null
  // when its entry is empty.
  if (item_id < kFirstItemId || item_id >= kItemIdEnd || static_cast<std::size_t>(item_id) >= item_table.size()) {
    return nullptr;
  }
  return item_table[static_cast<std::size_t>(item_id)].get();
}

std::uint16_t CGame::find_item_id_by_name(const char* name) const {
  return item_name_index.first_id_of_field(item_table, name);
}

std::uint16_t CGame::find_item_id_named(std::string_view name) const {
  return item_name_index.first_id(item_table, name);
}

// Tries the pak frames first, then the item's own sheet, then the shared atlases. Both the
// metadata and the requested atlas must exist before any of these is tried.
ItemDraw CGame::get_item_draw(std::int16_t display_id, int atlas_type, int female) const {
  const ItemSpriteMeta* meta = display_id >= 0 ? ItemSpriteMetadata::instance().find(display_id) : nullptr;
  qm::shared::sprite::ISprite* atlas =
      atlas_type >= 0 ? item_sprites.get(static_cast<std::uint64_t>(atlas_type)) : nullptr;
  // When both are missing, the placeholder is named after the display id.
  if (meta == nullptr || atlas == nullptr) {
    report_unmapped(display_id, atlas_type);
    return {&qm::shared::sprite::NullSprite::named(meta == nullptr ? "item display" : "item atlas",
                                                   meta == nullptr ? display_id : atlas_type),
            0};
  }

  if (meta->has_pak) {
    const ItemSpriteFrames& frames = female != 0 ? meta->female : meta->male;
    switch (atlas_type) {
      case kAtlasEquip: return {atlas, frames.equip_frame_index};
      case kAtlasGround: return {atlas, frames.ground_frame_index};
      case kAtlasPack: return {atlas, frames.pack_frame_index};
      default: return {atlas, 0};
    }
  }

  // A ground request without its own ground frame uses the sheet's normal frame. If the sheet
  // cannot be fetched, control falls through to the shared atlases.
  if (meta->sheet >= 0 && meta->sheet_frame >= 0) {
    if (qm::shared::sprite::ISprite* sheet = item_sprites.get(static_cast<std::uint64_t>(meta->sheet))) {
      const bool ground = atlas_type == kAtlasGround && meta->sheet_ground_frame >= 0;
      return {sheet, ground ? meta->sheet_ground_frame : meta->sheet_frame};
    }
  }

  switch (atlas_type) {
    // Without pak frames there is no equip frame to use, so the pack sheet's inventory frame is
    // drawn instead.
    case kAtlasEquip: return {sheet_or_null(item_sprites, kAtlasPack), meta->inventory_frame_index};
    case kAtlasGround: return {atlas, meta->ground_frame_index};
    default: return {atlas, meta->inventory_frame_index};
  }
}

std::string CGame::get_npc_name(std::int16_t npc_type) const {
  // The unsigned cast lets one comparison reject negative types as well: -1 becomes 65535, beyond
  // the 200 entries.
  const auto index = static_cast<std::uint16_t>(npc_type);
  if (index >= npc_types.size() || npc_types[index].present == 0) return "Unknown";
  return npc_types[index].name;
}
