// What lies on the ground: player corpses from the object blocks, items and
// the animated ground objects.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "client/assets/clock.h"
#include "client/base/rand_source.h"
#include "client/effects/engine/effect_manager.h"
#include "client/render/screen_layout.h"
#include "client/world/map/map_data.h"
#include "client/world/map/map_game_links.h"

namespace links = qm::client::map_links;

namespace {

constexpr int kDropSoundCategory = 2;
constexpr int kDropSoundId = 11;
constexpr int kDropEffect = 14;
constexpr int kVanishEffect = 15;
// The leading bytes that decide whether a tile received the same item again; ground_item_record
// stores its 64-bit count in them.
constexpr std::size_t kInstanceBytes = 8;
constexpr std::size_t kRarityByte = 27;

// Gives 0 to n - 1 for a non-negative random value; n must not be zero.
int rand_mod(int n) { return qm::shared::rand_value() % n; }

// Resets only the type, NPC type and name. The other corpse fields keep stale values until
// add_corpse rewrites them, so they mean nothing while the type is 0.
void clear_corpse(MapCell& cell) {
  cell.corpse_type = 0;
  cell.corpse_npc_type = -1;
  cell.corpse_name.clear();
}

// Takes world pixels, not tiles. Without an effect manager the effect is silently dropped.
void add_effect(CGame* game, int type, int x, int y, int flag) {
  if (EffectManager* effects = links::effect_manager(game)) {
    effects->add_effect(type, x, y, 0, 0, static_cast<std::uint8_t>(flag), 0, 0);
  }
}

}  // namespace

// The first match wins: an item both epic and custom gives 3, and byte 27 matters only when
// neither mark is set.
std::uint8_t CMapData::ground_item_rarity(bool epic, bool custom, const std::uint8_t* record) {
  if (epic) return 3;
  if (custom) return 2;
  return record != nullptr && record[kRarityByte] != 0 ? 1 : 0;
}

// Corpses are matched by player name, not by id. The result tells whether the tile lies in the
// loaded window, not whether a corpse was placed: a type outside 1..6 on a valid tile only removes
// the old corpse and still returns true.
bool CMapData::add_corpse(std::uint16_t id, std::int16_t x, std::int16_t y, std::uint16_t type,
                          std::uint8_t direction, const std::uint8_t* drawing,
                          const std::uint8_t* appearance, const std::string& name,
                          std::int16_t npc_type) {
  auto clear_everywhere = [&] {
    for (MapCell& cell : cells) {
      if (cell.corpse_name == name) clear_corpse(cell);
    }
  };
  // With the new tile outside the window there is nowhere to put the corpse, but the old one must
  // still go.
  MapCell* target = cell_at(x, y);
  if (target == nullptr) {
    clear_everywhere();
    return false;
  }
  // A player has one corpse: a nearby older one goes first.
  bool cleared = false;
  // Tries the 5x5 tiles around the new spot first, which usually spares the scan of the whole
  // grid.
  for (int cx = x - 2; cx <= x + 2; ++cx) {
    if (cx < pivot_x || cx >= pivot_x + kObjectWindowSize) continue;
    for (int cy = y - 2; cy <= y + 2; ++cy) {
      MapCell* cell = cell_at(cx, cy);
      if (cell == nullptr) break;
      if (cell->corpse_name != name) continue;
      clear_corpse(*cell);
      cleared = true;
    }
  }
  // The near search can leave tiles unvisited, so finding nothing there leads to the full scan.
  if (!cleared) clear_everywhere();
  if (type < 1 || type > 6) return true;

  target->corpse_id = id;
  target->corpse_type = static_cast<std::int16_t>(type);
  target->corpse_npc_type = npc_type;
  target->corpse_direction = direction;
  // A missing block is zeroed rather than skipped, or the tile would show the look of an earlier
  // corpse.
  if (drawing != nullptr) std::memcpy(target->corpse_drawing.data(), drawing, kMapDrawingBytes);
  else target->corpse_drawing.fill(0);
  if (appearance != nullptr) std::memcpy(target->corpse_appearance.data(), appearance, kMapAppearanceBytes);
  else target->corpse_appearance.fill(0);
  target->corpse_fade = 255;
  target->corpse_time_ms = frame_ms;
  target->corpse_name = name;
  // Corpse positions are stored negated: one at (120, 85) is kept as -120, -85, so readers of
  // these tables must mind the sign. An id beyond the table still gets its corpse, just no entry.
  if (id < kObjectIdTableSize) {
    x_by_id[id] = -x;
    y_by_id[id] = -y;
  }
  return true;
}

// Item id 0 empties the tile through the same path: glow and rarity become 0 and no drop effect
// plays. A non-null record must hold kMapGroundItemBytes bytes.
bool CMapData::set_ground_item(std::int16_t x, std::int16_t y, std::int16_t item_id,
                               const std::uint8_t* record, std::uint8_t dropped,
                               std::uint32_t highlight_ms) {
  MapCell* cell = cell_at(x, y);
  if (cell == nullptr) return false;
  std::array<std::uint8_t, kMapGroundItemBytes> incoming{};
  if (record != nullptr) std::memcpy(incoming.data(), record, kMapGroundItemBytes);

  // The same item instance sent again keeps its label.
  if (item_id != cell->ground_item_id ||
      std::memcmp(incoming.data(), cell->ground_item.data(), kInstanceBytes) != 0) {
    cell->item_label.clear();
    cell->item_label_duration_ms = 0;
  }
  // These writes must follow the comparison above, which needs the tile's previous id and record.
  // Since only the first 8 bytes are compared, a change further on updates the record but keeps
  // the label.
  cell->ground_item_id = item_id;
  cell->ground_item = incoming;

  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  // Potions that restore HP, MP or SP are too common to be highlighted.
  const bool highlight =
      item_id != 0 && highlight_ms != 0 && !links::restores_points(game, item_id);
  // Holds an end time, not a duration: at 10000 ms with a highlight of 5000 it is 15000. Zero
  // means no glow, and rarity is worked out only for glowing items.
  cell->item_glow_until_ms = highlight ? now + highlight_ms : 0;
  if (cell->item_glow_until_ms != 0) {
    bool epic = false;
    bool custom = false;
    links::item_marks(item_id, incoming.data(), epic, custom);
    cell->item_rarity = ground_item_rarity(epic, custom, incoming.data());
  } else {
    cell->item_rarity = 0;
  }

  // Only the value 1 counts as a fresh drop; any other places the item without sound or effect.
  if (item_id != 0 && dropped == 1) {
    int camera_x = 0;
    int camera_y = 0;
    links::camera_position(game, camera_x, camera_y);
    const auto& layout = qm::shared::render::get_screen_layout();
    // Finds the tile near the middle of the screen: pixels / 32 are tiles, and width / 64 is half
    // the width in tiles. Camera x 3200 with width 800 gives 100 + 12 = 112.
    const int centre_x = camera_x / 32 + layout.logical_width / 64;
    const int centre_y = camera_y / 32 + (layout.logical_height - 53) / 64 + 1;
    // The larger axis difference is the distance, so 3 tiles across and 1 down counts as 3.
    const int distance = std::max(std::abs(centre_x - x), std::abs(centre_y - y));
    links::play_sound(kDropSoundCategory, kDropSoundId, distance, 0);
    add_effect(game, kDropEffect, 32 * x, 32 * y, 0);
    for (int i = 0; i < 2; ++i) {
      // Scatters each extra effect by -9 to +10 pixels around the tile's position.
      const int ex = 32 * x + 10 - rand_mod(20);
      const int ey = 32 * y + 10 - rand_mod(20);
      const int flag = rand_mod(2);
      add_effect(game, kDropEffect, ex, ey, flag);
    }
  }
  return true;
}

bool CMapData::set_ground_object(std::int16_t x, std::int16_t y, std::uint16_t /*unused*/,
                                 std::int16_t kind, std::uint8_t spawned) {
  MapCell* cell = cell_at(x, y);
  if (cell == nullptr) return false;
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  // The old kind must be read before it is overwritten, because removal (kind 0) behaves
  // differently depending on what stood here.
  const std::int16_t old = cell->ground_object_kind;
  cell->ground_object_kind = kind;
  // A random default frame from 0 to 4, so objects placed together need not animate in step.
  // Several cases below replace it.
  cell->ground_object_frame = static_cast<std::int8_t>(rand_mod(5));
  cell->ground_object_start_ms = now;
  cell->ground_object_drift.fill(0);

  switch (kind) {
    case 0:
      if (old == 1) {
        add_effect(game, kVanishEffect, 32 * x, 32 * y, 0);
        for (int i = 0; i < 3; ++i) {
          const int ex = 32 * x + 10 - rand_mod(20);
          // The vertical scatter is twice as wide, -19 to +20 pixels.
          const int ey = 32 * y + 20 - rand_mod(40);
          add_effect(game, kVanishEffect, ex, ey, 0);
        }
      } else if (old == 10 || old == 11) {
        // It vanishes over the next ticks instead of at once.
        cell->ground_object_kind = 12;
        cell->ground_object_frame = 0;
        cell->ground_object_start_ms = now;
      }
      break;
    case 2: {
      // The drift holds a start offset of -8 to 7 and a speed of -3 to 3 on each axis, all well
      // within the signed bytes they are stored in.
      const int offset_x = rand_mod(16) - 8;
      const int offset_y = rand_mod(16) - 8;
      const int speed_x = rand_mod(7) - 3;
      const int speed_y = rand_mod(7) - 3;
      cell->ground_object_drift = {static_cast<std::int8_t>(offset_x), static_cast<std::int8_t>(offset_y),
                                   static_cast<std::int8_t>(speed_x), static_cast<std::int8_t>(speed_y)};
      break;
    }
    case 6:
    case 15:
      // Kinds 6 and 15 start in frames 0 to 3, kinds 7 and 16 in 4 to 7, so the two groups never
      // share a start frame.
      cell->ground_object_frame = static_cast<std::int8_t>(rand_mod(4));
      break;
    case 7:
    case 16:
      cell->ground_object_frame = static_cast<std::int8_t>(4 + rand_mod(4));
      break;
    case 10:
      if (spawned != 0) {
        // Shows up to seven ticks late.
        cell->ground_object_frame = static_cast<std::int8_t>(-rand_mod(8));
      } else {
        // An object that was already there skips the delayed start: it becomes kind 11 at a random
        // frame from 0 to 7. Removal treats 10 and 11 alike.
        cell->ground_object_kind = 11;
        cell->ground_object_frame = static_cast<std::int8_t>(rand_mod(8));
      }
      break;
    default:
      break;
  }
  return true;
}

// The record's field order: a 64-bit count, eight 16-bit words, then bytes;
// the decoded description fills the count, the first two words and the
// first attribute bytes, the rest stays zero.
std::array<std::uint8_t, kMapGroundItemBytes> CMapData::ground_item_record(const ItemDescription& item) {
  std::array<std::uint8_t, kMapGroundItemBytes> record{};
  // A negative quantity is stored as 0 instead of wrapping to a huge unsigned count.
  const std::uint64_t count = item.quantity > 0 ? static_cast<std::uint64_t>(item.quantity) : 0;
  // Lowest byte first, whatever the machine's byte order: 300 is stored as 0x2C, 0x01 and six
  // zeros.
  for (std::size_t i = 0; i < 8; ++i) record[i] = static_cast<std::uint8_t>(count >> (8 * i));
  // The unsigned cast keeps the bit pattern of negative values: -2 becomes 0xFFFE and is stored as
  // 0xFE, 0xFF.
  const auto a = static_cast<std::uint16_t>(item.attribute_a);
  const auto b = static_cast<std::uint16_t>(item.attribute_b);
  record[8] = static_cast<std::uint8_t>(a & 0xFF);
  record[9] = static_cast<std::uint8_t>(a >> 8);
  record[10] = static_cast<std::uint8_t>(b & 0xFF);
  record[11] = static_cast<std::uint8_t>(b >> 8);
  // Attributes start at byte 24, leaving 12 to 23 zero, so ground_item_rarity's byte 27 is the
  // fourth attribute byte. The attribute array must fit in what remains of the record.
  std::memcpy(record.data() + 24, item.attributes.data(), item.attributes.size());
  return record;
}
