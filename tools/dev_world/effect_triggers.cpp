/*
 * Matches a chat line against one table and runs the handler found there, which returns the
 * messages that make the client show an effect. Handlers get the player by reference: some only
 * read the tile, while others change the sheet first and then send what it now says. The byte
 * layouts sit in the public builders at the end, which the handlers share. Coordinates pass
 * through one clamp on their way into a message.
 */
#include "tools/dev_world/effect_triggers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::uint16_t kLevelUpNotice = 2838;
// Level at 6, the attributes from 10, four bytes each.
constexpr std::size_t kLevelAt = 6;
constexpr std::size_t kStatsAt = 10;
// Six attributes of four bytes after byte 10 give 34 bytes.
constexpr std::size_t kLevelUpSize = kStatsAt + 4 * 6;
constexpr std::uint32_t kWorldEvent = 0x0FA314DB;
constexpr std::uint16_t kEventCast = 0x0A0D;
// Without the variant word at 18 no high-definition spell stands in.
constexpr std::size_t kCastEventSize = 18;
constexpr int kTilePixels = 32;
constexpr std::uint32_t kGroundObjectEvent = 0x12A01001;
constexpr std::uint16_t kGroundObjectAppears = 3860;
constexpr std::size_t kGroundObjectEventSize = 12;
constexpr std::uint16_t kObjectRefresh = 100;
// The player form of the object event: the name from 15, the drawing block
// from 26, the status block from 94.
constexpr std::size_t kPlayerEventSize = 165;
constexpr std::size_t kPlayerNameAt = 15;
// The blocks of the player event follow one another: the name field ends at 15 + 11 = 26, where
// the 68-byte drawing block starts, and that ends at 94, where the status block starts.
constexpr std::size_t kPlayerNameField = 11;
constexpr std::size_t kPlayerLookAt = 26;
constexpr std::size_t kPlayerStatusAt = 94;
// Structures face the viewer.
constexpr std::uint8_t kStructureDirection = 5;

// A value outside 16 bits stops at the nearest limit instead of wrapping, so 40000 becomes 32767
// and not a negative coordinate.
std::int16_t word(int value) {
  return static_cast<std::int16_t>(std::clamp<int>(value, std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
}

std::string tile_text(Tile t) { return std::to_string(t.x) + " " + std::to_string(t.y); }

// One level more, up to the cap, so the notice and the character's sheet agree.
EffectTriggerAnswer level_up(EffectTriggerPlayer& player) {
  // The sheet is a reference, so the new level outlives this call. At the cap the level stays put,
  // but the notice is still sent and the animation can be watched again.
  PlayerSheet& sheet = player.sheet;
  if (sheet.level < kDemoMaxLevel) ++sheet.level;
  return {{level_up_notice_bytes(sheet)}, "levelup " + std::to_string(sheet.level)};
}

// As for a lightning spell: from the player's tile to the target tile, the
// client's default wait before the bolt falls (a parameter of 0).
EffectTriggerAnswer strike(EffectTriggerPlayer& player) {
  const Tile target{player.tile.x + kStrikeOffsetX, player.tile.y};
  return {{effect_cast_event_bytes(kStrikeEffect, player.tile, target, 0)}, "strike " + tile_text(target)};
}

// The stones start at a map pixel and land on it: the middle of the
// player's tile, so the player is the object standing where they land.
EffectTriggerAnswer fissure(EffectTriggerPlayer& player) {
  // Here a Tile holds map pixels. Tile 10 gives 10 * 32 + 16 = 336. Tile 1023 gives 32752, the
  // last middle that fits the message's 16-bit word.
  const Tile middle{player.tile.x * kTilePixels + kTilePixels / 2, player.tile.y * kTilePixels + kTilePixels / 2};
  EffectTriggerAnswer answer;
  // The six casts are identical; whether a stone opens a fissure is decided by the client.
  for (int i = 0; i < kFireStones; ++i) {
    answer.messages.push_back(effect_cast_event_bytes(kFireStoneEffect, middle, middle, 0));
  }
  answer.record = "fissure " + tile_text(player.tile);
  return answer;
}

EffectTriggerAnswer burn(EffectTriggerPlayer& player) {
  const Tile tile{player.tile.x + kBurnOffsetX, player.tile.y};
  return {{ground_object_event_bytes(tile, kBurningGroundObject)}, "burn " + tile_text(tile)};
}

const char* on_off(bool on) { return on ? "on" : "off"; }

EffectTriggerAnswer freeze(EffectTriggerPlayer& player) {
  // The sheet keeps the condition between lines, while the view held in the player struct is a
  // copy. Both are set before the event is built, because the status block is made from the view.
  player.sheet.frozen = !player.sheet.frozen;
  player.view.frozen = player.sheet.frozen;
  return {{player_status_event_bytes(player.view, player.tile)}, std::string("freeze ") + on_off(player.sheet.frozen)};
}

EffectTriggerAnswer poison(EffectTriggerPlayer& player) {
  // Works as freeze does. The event carries the whole status block, so the view's other conditions
  // are sent along with this one.
  player.sheet.poisoned = !player.sheet.poisoned;
  player.view.poisoned = player.sheet.poisoned;
  return {{player_status_event_bytes(player.view, player.tile)}, std::string("poison ") + on_off(player.sheet.poisoned)};
}

// The client shocks whatever stands on the cast's first tile: the player.
EffectTriggerAnswer shock(EffectTriggerPlayer& player) {
  return {{effect_cast_event_bytes(kShockEffect, player.tile, player.tile, 0)}, "shock " + tile_text(player.tile)};
}

// Tests the three tiles a row would use, the stone's and those 3 and 6 to its east, against the
// player's own tile and the taken ones. With the stone at x 100, the collectors need 103 and 106.
bool row_free(const EffectTriggerPlayer& player, Tile stone) {
  const auto free = [&](Tile t) {
    return t != player.tile && std::find(player.taken.begin(), player.taken.end(), t) == player.taken.end();
  };
  if (!free(stone)) return false;
  return std::all_of(kLinkCollectorOffsetsX.begin(), kLinkCollectorOffsetsX.end(),
                     [&](int dx) { return free({stone.x + dx, stone.y}); });
}

EffectTriggerAnswer links(EffectTriggerPlayer& player) {
  // Starts on the first row, so that row is used when the loop finds none with room. Otherwise the
  // first free row in the order of the offsets wins, which puts the nearer northern rows before
  // the southern ones.
  Tile stone{player.tile.x, player.tile.y + kLinkStoneOffsetsY[0]};
  for (const int dy : kLinkStoneOffsetsY) {
    const Tile at{player.tile.x, player.tile.y + dy};
    if (row_free(player, at)) {
      stone = at;
      break;
    }
  }
  EffectTriggerAnswer answer;
  answer.messages.push_back(npc_move_bytes(kLinkStoneObjectId, word(stone.x), word(stone.y),
                                           static_cast<std::uint16_t>(kManaStoneKind.npc_type), kStructureDirection,
                                           kManaStoneKind.view_name));
  const DemoStructureKind& collector = kDemoStructureKinds[kManaCollectorKind];
  for (std::size_t i = 0; i < kLinkCollectorOffsetsX.size(); ++i) {
    // The object ids are constants, 12500 for the stone and 12501 and 12502 for the collectors, so
    // typing the line again sends the same three objects with new positions and does not add more.
    answer.messages.push_back(npc_move_bytes(static_cast<std::uint16_t>(kFirstLinkCollectorObjectId + i),
                                             word(stone.x + kLinkCollectorOffsetsX[i]), word(stone.y),
                                             static_cast<std::uint16_t>(collector.npc_type), kStructureDirection,
                                             collector.view_name));
  }
  answer.record = "links " + tile_text(stone);
  return answer;
}

// The array size has to match the number of entries. With fewer entries the last ones would have
// an empty line and a null handler, which answer_effect_trigger would call for an empty chat line.
constexpr std::array<EffectTrigger, 8> kTriggers{{
    {kLevelUpLine, "the level-up animation at your character, one level up", level_up},
    {kStrikeLine, "a lightning strike two tiles east of you", strike},
    {kFissureLine, "six fire stones fall on your tile; one in six opens a burning fissure under you", fissure},
    {kBurnLine, "a fire burns one tile west of you; on a 3D map its buildings catch fire while no crusade runs",
     burn},
    {kFreezeLine, "your character is frozen (iced over); typed again, thawed", freeze},
    {kPoisonLine, "your character is poisoned (its poison bubbles show); typed again, cured", poison},
    {kShockLine,
     "your character is shocked for about nine seconds: electric blue, crawling veins, a white flash every three "
     "seconds with a burst of sparks",
     shock},
    {kLinksLine,
     "a mana stone three tiles north of you (or the nearest row with room) and two mana collectors on its row, three and six tiles east of it: "
     "lightning jumps from the stone to the nearer one at irregular intervals; the farther stands out of its "
     "five-tile reach",
     links},
}};

}  // namespace

// The span points at a table that lives as long as the program, so callers may keep it.
std::span<const EffectTrigger> effect_triggers() { return kTriggers; }

std::optional<EffectTriggerAnswer> answer_effect_trigger(std::string_view line, EffectTriggerPlayer& player) {
  // The whole line must match, so a trailing space or an added word makes it an ordinary line.
  for (const EffectTrigger& trigger : kTriggers) {
    if (trigger.line == line) return trigger.answer(player);
  }
  return std::nullopt;
}

Bytes level_up_notice_bytes(const PlayerSheet& sheet) {
  qm::test::MessageBuilder m(net::kMsgNotify, kLevelUpNotice);
  m.i32(kLevelAt, sheet.level);
  // Attribute i lies at 10 + 4 * i, the sixth at 30 to 33. The fixed length has room for just
  // those six.
  for (std::size_t i = 0; i < sheet.stats.size(); ++i) m.i32(kStatsAt + 4 * i, sheet.stats[i]);
  return m.length(kLevelUpSize).bytes();
}

// Six words from byte 6 fill the message up to its 18 bytes: from, to, kind and value. The builder
// does not convert between tiles and pixels; the caller must pass the unit the effect type
// expects.
Bytes effect_cast_event_bytes(std::int16_t kind, Tile from, Tile to, std::int16_t value) {
  qm::test::MessageBuilder event(kWorldEvent, kEventCast);
  event.i16(6, word(from.x)).i16(8, word(from.y)).i16(10, word(to.x)).i16(12, word(to.y));
  event.i16(14, kind).i16(16, value);
  return event.length(kCastEventSize).bytes();
}

Bytes ground_object_event_bytes(Tile tile, std::int16_t kind) {
  qm::test::MessageBuilder event(kGroundObjectEvent, kGroundObjectAppears);
  event.i16(6, word(tile.x)).i16(8, word(tile.y)).i16(10, kind);
  return event.length(kGroundObjectEventSize).bytes();
}

Bytes player_status_event_bytes(const PlayerView& view, Tile tile) {
  // An all-zero look is passed on; the mount is still taken from the view, so it is not lost.
  return player_status_event_bytes(view, tile, std::array<std::uint8_t, 68>{});
}

Bytes player_status_event_bytes(const PlayerView& view, Tile tile, const std::array<std::uint8_t, 68>& look) {
  qm::test::MessageBuilder event(kObjectEventId, kObjectRefresh);
  event.u16(6, view.object_id).i16(8, word(tile.x)).i16(10, word(tile.y)).u16(12, view.player_type);
  event.u8(14, view.direction).text(kPlayerNameAt, view.name, kPlayerNameField);
  // The look is copied first and its mount byte then overwritten from the view. In the other order
  // the look's own byte would win, and the rider's mount would depend on what the caller passed.
  for (std::size_t i = 0; i < look.size(); ++i) event.u8(kPlayerLookAt + i, look[i]);
  // The client takes the mount from every such event: one without it would
  // set the rider down.
  event.u8(kPlayerLookAt + kAppearanceMountByte, view.mount);
  const std::array<std::uint8_t, kPlayerStatusBytes> status = player_status_block(view);
  for (std::size_t i = 0; i < status.size(); ++i) event.u8(kPlayerStatusAt + i, status[i]);
  return event.length(kPlayerEventSize).bytes();
}

}  // namespace qm::dev_world
