/*
 * Reads cast requests and builds the messages that make the client play spells, show cooldowns and
 * see tiles catch fire or go out. An aimed cast is checked against the demo and trap spells and
 * turned into a cast event; its answer also carries the spell and both tiles, which is what
 * is_fire_wall_spell and light_fire_wall take as input. Burning tiles live in the caller's
 * FireWalls, which light_fire_wall fills and step_fire_walls empties. Time comes in as `now_ms`,
 * so both must be given the same clock.
 */
#include "tools/dev_world/spell_service.h"

#include <cstdlib>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/trap_service.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;
constexpr std::uint16_t kCastCommand = 2571;
constexpr std::uint32_t kNotify = 0x0FA314D0;
constexpr std::uint16_t kSpellCooldown = 3599;
// The item list ends with 100 spell bytes and 60 skill bytes.
constexpr std::size_t kLearnedBlock = 160;
constexpr std::uint32_t kWorldEvent = 0x0FA314DB;
constexpr std::uint16_t kEventCast = 0x0A0D;
constexpr std::int16_t kCastKindBase = 100;
// Without the variant word at 18 the client takes the spell from the kind.
constexpr std::size_t kCastEventSize = 18;
constexpr std::uint16_t kCastAtCommand = 0x0A0D;
constexpr std::size_t kCastAtSize = 27;
constexpr std::size_t kCastTargetAt = 11;
constexpr std::size_t kCastActionAt = 15;
constexpr std::uint32_t kGroundObject = 0x12A01001;
constexpr std::uint16_t kGroundObjectAppears = 3860;
constexpr std::uint16_t kGroundObjectLeaves = 3861;
constexpr std::size_t kGroundObjectSize = 12;

std::string tile_words(std::int16_t x, std::int16_t y) { return std::to_string(x) + "," + std::to_string(y); }

}  // namespace

void mark_learned_spells(Bytes& item_list) {
  // A shorter list is left untouched; the unsigned subtraction below would otherwise wrap round.
  if (item_list.size() < kLearnedBlock) return;
  const std::size_t spells_at = item_list.size() - kLearnedBlock;
  // The block is found from the end of the message: in a list of 300 bytes it starts at 140, and
  // spell 74 is byte 214. An id must stay below 100, or the mark would land among the skill bytes.
  for (const DemoSpell& spell : kDemoSpells) item_list[spells_at + static_cast<std::size_t>(spell.id)] = 1;
}

bool is_cast_message(const Bytes& message) {
  // The size is tested first because the type takes four bytes and the command the next two.
  return message.size() >= 6 && net::get_u32(message.data()) == net::kMsgCommonCommand &&
         net::get_u16(message.data() + 4) == kCastCommand;
}

bool is_cast_at_message(const Bytes& message) {
  return message.size() >= 6 && net::get_u32(message.data()) == net::kMsgCommonCommand &&
         net::get_u16(message.data() + 4) == kCastAtCommand;
}

CastAtAnswer answer_cast_at(const Bytes& message) {
  // This one test covers all the reads below, the last of which ends at byte 19.
  if (message.size() < kCastAtSize) return {{}, "of " + std::to_string(message.size()) + " bytes", -1, {}, {}};
  const auto word = [&](std::size_t at) { return static_cast<std::int16_t>(net::get_u16(message.data() + at)); };
  const std::int16_t x = word(6), y = word(8), tx = word(kCastTargetAt), ty = word(kCastTargetAt + 2);
  const auto action = static_cast<std::int32_t>(net::get_u32(message.data() + kCastActionAt));
  // Action 174 is spell 74. The comparison is made in 32 bits and the value narrowed only after a
  // match: action 65710 gives 65610, which cut to 16 bits would pass for 74.
  const std::int32_t spell = action - kCastKindBase;
  const std::string where = " at " + tile_words(tx, ty);
  bool learned = false;
  for (const DemoSpell& s : kDemoSpells) learned = learned || s.id == spell;
  // The trap kinds' spells are learned too (Chain Lightning's effect is the
  // bolt from the sky onto the tile), though the book does not list them.
  for (const DemoTrapSpell& s : kDemoTrapSpells) learned = learned || s.id == spell;
  // The record shows the action as received, without the 100 taken off, and the spell stays -1 so
  // that a caller can tell nothing was cast.
  if (!learned) return {{}, "unknown " + std::to_string(action) + where, -1, {}, {}};
  return {{cast_event_bytes({x, y}, {tx, ty}, static_cast<std::int16_t>(spell))}, std::to_string(spell) + where, spell,
          {x, y}, {tx, ty}};
}

// The ids of the two walls in kDemoSpells; a further wall spell has to be added here as well.
bool is_fire_wall_spell(std::int32_t spell) { return spell == 40 || spell == 41; }

std::vector<Tile> fire_wall_tiles(Tile caster, Tile target) {
  // A tie counts as from the side. A cast from 10,10 at 14,12 is 4 across and 2 down, so the wall
  // is 14,11, 14,12 and 14,13.
  const bool from_the_side = std::abs(target.x - caster.x) >= std::abs(target.y - caster.y);
  std::vector<Tile> tiles;
  for (int i = -1; i <= 1; ++i) {
    tiles.push_back(from_the_side ? Tile{target.x, target.y + i} : Tile{target.x + i, target.y});
  }
  return tiles;
}

std::vector<Bytes> light_fire_wall(FireWalls& walls, Tile caster, Tile target, std::uint64_t now_ms) {
  std::vector<Bytes> events;
  for (const Tile& tile : fire_wall_tiles(caster, target)) {
    // Keeps one entry for each tile; an older entry left behind would put the relit tile out at
    // its earlier time.
    std::erase_if(walls.tiles, [&](const BurningTile& b) { return b.tile == tile; });
    walls.tiles.push_back({tile, now_ms + kWallBurnMs});
    events.push_back(qm::test::MessageBuilder(kGroundObject, kGroundObjectAppears)
                         .i16(6, static_cast<std::int16_t>(tile.x))
                         .i16(8, static_cast<std::int16_t>(tile.y))
                         .i16(10, kBurningTileKind)
                         .length(kGroundObjectSize)
                         .bytes());
  }
  return events;
}

std::vector<Bytes> step_fire_walls(FireWalls& walls, std::uint64_t now_ms) {
  std::vector<Bytes> events;
  for (const BurningTile& b : walls.tiles) {
    // A tile goes out at the very millisecond of `out_at`. The erase below uses the exact opposite
    // of this test, so each tile removed has had its event; change both together.
    if (b.out_at > now_ms) continue;
    events.push_back(qm::test::MessageBuilder(kGroundObject, kGroundObjectLeaves)
                         .i16(6, static_cast<std::int16_t>(b.tile.x))
                         .i16(8, static_cast<std::int16_t>(b.tile.y))
                         .i16(10, 0)
                         .length(kGroundObjectSize)
                         .bytes());
  }
  // Done after the loop, since erasing inside it would invalidate its iterators.
  std::erase_if(walls.tiles, [now_ms](const BurningTile& b) { return b.out_at <= now_ms; });
  return events;
}

Bytes hd_cast_event_bytes(Tile player) {
  return cast_event_bytes({player.x + kSpellHdCasterOffset, player.y}, player, kSpellHdDemoSpell);
}

Bytes cast_event_bytes(Tile caster, Tile target, std::int16_t spell) {
  qm::test::MessageBuilder event(kWorldEvent, kEventCast);
  event.i16(6, static_cast<std::int16_t>(caster.x))
      .i16(8, static_cast<std::int16_t>(caster.y))
      .i16(10, static_cast<std::int16_t>(target.x))
      .i16(12, static_cast<std::int16_t>(target.y))
      .i16(14, static_cast<std::int16_t>(kCastKindBase + spell))
      .i16(16, 0)
      .length(kCastEventSize);
  return event.bytes();
}

Bytes spell_cooldown_bytes(std::int16_t spell, std::uint16_t seconds, std::uint16_t total) {
  return qm::test::MessageBuilder(kNotify, kSpellCooldown)
      .u16(6, static_cast<std::uint16_t>(spell))
      .u16(8, seconds)
      .u16(10, total)
      .bytes();
}

}  // namespace qm::dev_world
