/*
 * Turns a player's crusade commands into replies and changes to the shared DemoCrusade record.
 * Each answer function checks the message length before reading values from it, then checks the
 * state of the war, and returns a CrusadeAnswer holding the messages to send and a record line
 * that tells what was done or why it was refused. Choosing a duty opens the way to the later
 * commands, which test war.duty, and the marks and built structures stay in the war record for
 * later calls. Structure lists join a map's fixed table with what was built there and go out in
 * chunks.
 */
#include "tools/dev_world/crusade_post_service.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/crusade_structure_objects.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

// The three values are four bytes each, so a message must reach 23 bytes before the third can be
// read.
constexpr std::size_t kValue1At = 11;
constexpr std::size_t kValue2At = 15;
constexpr std::size_t kValue3At = 19;
// A war.duty of 0 stands for no duty chosen yet, which is why the numbering starts at 1.
constexpr std::int32_t kSoldier = 1;
constexpr std::int32_t kCommander = 2;
constexpr std::int32_t kConstructor = 3;
// Both marks carry x at 6 and y at 8; the build spot names its map after.
constexpr std::size_t kMarkBytes = 10;
constexpr std::size_t kBuildSpotMapAt = 10;
constexpr std::size_t kBuildSpotMapField = 11;
constexpr std::size_t kBuildSpotBytes = kBuildSpotMapAt + kBuildSpotMapField;
// A, B and the quiet flag: set, so the points arrive without a notice.
constexpr std::size_t kWarValuesBytes = 12;
// The troops page's units of both cities, by NPC type.
constexpr std::array<std::int32_t, 6> kRecruitable{43, 44, 45, 46, 47, 51};

// A build names its tile in the command's head and its kind first.
constexpr std::size_t kBuildXAt = 6;
constexpr std::size_t kBuildYAt = 8;
// Kinds 36 to 39 are builds and any other number is taken as a unit to recruit, so this range must
// not overlap kRecruitable.
constexpr std::int32_t kFirstBuildKind = 36;
constexpr std::int32_t kLastBuildKind = 39;

// Only these two kinds are held to the tower spacing; 38 and 39 may be built close to a tower.
bool is_tower(std::int32_t kind) { return kind == 36 || kind == 37; }

// The result uses the same numbers as the side field in the structure tables below. The match is
// exact and case-sensitive, and 0 means no town, with which nothing can be built.
std::uint8_t side_of_town(const std::string& town) {
  if (town == "vuzariv") return 1;
  if (town == "zazuvi") return 2;
  return 0;
}

// Does no bounds check, so too_short must have passed first. The unsigned bytes are taken as
// signed: FF FF FF FF reads as -1.
std::int32_t i32_at(const Bytes& m, std::size_t at) { return static_cast<std::int32_t>(net::get_u32(m.data() + at)); }

std::string tile_text(std::int32_t x, std::int32_t y) { return std::to_string(x) + "," + std::to_string(y); }

std::string duty_name(std::int32_t duty) {
  switch (duty) {
    case kSoldier: return "soldier";
    case kCommander: return "commander";
    case kConstructor: return "constructor";
    default: return std::to_string(duty);
  }
}

// The common command's three values follow its head; the long form's text
// comes after them.
bool too_short(const Bytes& message, std::size_t needed, CrusadeAnswer& answer) {
  // True tells the caller to stop and return the answer as it is, with the record already filled
  // in. The message needs at least six bytes even here, because the number at offset 4 goes into
  // the record.
  if (message.size() >= needed) return false;
  answer.record = std::to_string(net::get_u16(message.data() + 4)) + " of " + std::to_string(message.size()) +
                  " bytes ignored";
  return true;
}

// Both limits belong to the field, and the same pair serves for x and y, so the battlefield is a
// square.
bool on_battlefield(std::int32_t x, std::int32_t y) {
  return x >= kBattlefieldMin && x <= kBattlefieldMax && y >= kBattlefieldMin && y <= kBattlefieldMax;
}

// Writes the entries all[first] to all[first + count - 1], so the caller must keep that range
// inside the list. The count travels in one byte and must stay at 255 or below. The last chunk
// differs from the others by its notice number alone.
Bytes structure_chunk(std::string_view map, const std::vector<BattlefieldStructure>& all, std::size_t first,
                      std::size_t count, bool last) {
  qm::test::MessageBuilder m(net::kMsgNotify, last ? kStructureLastChunkNotice : kStructureChunkNotice);
  m.text(kStructureMapAt, std::string(map), kStructureMapField);
  m.u16(kStructureFirstAt, static_cast<std::uint16_t>(first)).u8(kStructureCountAt, static_cast<std::uint8_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    const BattlefieldStructure& s = all[first + i];
    const std::size_t at = kStructureEntriesAt + i * kStructureEntryBytes;
    m.u8(at, s.kind).i16(at + 1, s.x).i16(at + 3, s.y).u8(at + 5, s.side);
  }
  return m.length(kStructureEntriesAt + count * kStructureEntryBytes).bytes();
}

Bytes war_values_bytes(std::int16_t construction_points) {
  return qm::test::MessageBuilder(net::kMsgNotify, kWarValuesNotice)
      .i16(6, construction_points)
      .i16(8, 0)
      .u16(10, 1)
      .length(kWarValuesBytes)
      .bytes();
}

// The commander's marks come from the map's tile under the click.
bool read_mark(DemoCrusade& war, const Bytes& message, const char* what, CrusadeAnswer& answer, std::int16_t& x,
               std::int16_t& y) {
  // The order matters: the length is proved before any value is read, and on success the record is
  // already written, so callers add just their own state and message. On false, x and y are left
  // untouched.
  if (too_short(message, net::kCommonCommandSize, answer)) return false;
  if (!war.active) {
    answer.record = std::string(what) + " refused: no war";
    return false;
  }
  if (war.duty != kCommander) {
    answer.record = std::string(what) + " refused: not the commander";
    return false;
  }
  const std::int32_t tx = i32_at(message, kValue1At);
  const std::int32_t ty = i32_at(message, kValue2At);
  // The check runs on the full 32-bit values, before they are narrowed. Narrowing first would turn
  // 65636 into 100 and let a far-off tile pass for a near one.
  if (!on_battlefield(tx, ty)) {
    answer.record = std::string(what) + " refused: " + tile_text(tx, ty) + " off the battlefield";
    return false;
  }
  x = static_cast<std::int16_t>(tx);
  y = static_cast<std::int16_t>(ty);
  answer.record = std::string(what) + " " + tile_text(tx, ty);
  return true;
}

}  // namespace

// Each row is kind, x, y and side; side 0 marks the stones that belong to neither town. The
// reference stays valid for the whole run.
const std::vector<BattlefieldStructure>& demo_battlefield() {
  // Vuzariv holds the north-west, Zazuvi the south-east; the mana stones lie
  // on the line between them.
  static const std::vector<BattlefieldStructure> field{
      {36, 60, 70, 1},   {37, 80, 55, 1},   {38, 50, 95, 1},   {39, 95, 85, 1},
      {36, 190, 180, 2}, {37, 170, 195, 2}, {38, 200, 155, 2}, {39, 155, 165, 2},
      {42, 110, 140, 0}, {42, 140, 110, 0},
  };
  return field;
}

std::vector<Bytes> battlefield_chunks_bytes() { return structure_chunks_bytes(kCrusadeBattleMap, demo_battlefield()); }

const std::vector<BattlefieldStructure>& demo_home_structures() {
  // Around the demo map's centre, where every character starts: Vuzariv to
  // the north-west, Zazuvi to the south-east, the stones between.
  static const std::vector<BattlefieldStructure> home{
      {40, 24, 25, 1}, {41, 21, 29, 1}, {36, 27, 21, 1}, {40, 40, 39, 2},
      {41, 43, 35, 2}, {37, 37, 43, 2}, {42, 28, 37, 0}, {42, 37, 27, 0},
  };
  return home;
}

// Returns a copy, so appending built structures leaves the fixed tables unchanged. The fixed ones
// come first and the built ones follow in the order they were built. A map with neither gives an
// empty list.
std::vector<BattlefieldStructure> crusade_structures_of(const DemoCrusade& war, std::string_view map) {
  std::vector<BattlefieldStructure> all;
  if (map == kCrusadeBattleMap) all = demo_battlefield();
  if (map == kDemoMapKey) all = demo_home_structures();
  for (const BuiltStructure& b : war.built) {
    if (b.map == map) all.push_back(b.structure);
  }
  return all;
}

// The chunk that reaches the end of the list takes the last-chunk form, so a list that fits in one
// chunk is sent as a single, already last, message. An empty list gives no messages at all, not
// even a last one.
std::vector<Bytes> structure_chunks_bytes(std::string_view map, const std::vector<BattlefieldStructure>& all) {
  std::vector<Bytes> chunks;
  for (std::size_t first = 0; first < all.size(); first += kStructuresPerChunk) {
    const std::size_t count = std::min(kStructuresPerChunk, all.size() - first);
    chunks.push_back(structure_chunk(map, all, first, count, first + count == all.size()));
  }
  return chunks;
}

Bytes build_spot_bytes(std::int16_t x, std::int16_t y, std::string_view map) {
  return qm::test::MessageBuilder(net::kMsgNotify, kBuildSpotNotice)
      .i16(6, x)
      .i16(8, y)
      .text(kBuildSpotMapAt, std::string(map), kBuildSpotMapField)
      .length(kBuildSpotBytes)
      .bytes();
}

// A duty can be chosen again at any time during the war; the new one replaces the old, while the
// marks and built structures stay as they were.
CrusadeAnswer answer_choose_duty(DemoCrusade& war, const Bytes& message) {
  CrusadeAnswer answer;
  if (too_short(message, net::kCommonCommandSize, answer)) return answer;
  const std::int32_t duty = i32_at(message, kValue1At);
  if (!war.active) {
    answer.record = "duty " + duty_name(duty) + " refused: no war";
    return answer;
  }
  if (duty != kSoldier && duty != kCommander && duty != kConstructor) {
    answer.record = "duty " + std::to_string(duty) + " refused";
    return answer;
  }
  war.duty = duty;
  answer.messages.push_back(crusade_mode_bytes(true, duty, 0));
  answer.messages.push_back(war_values_bytes(kDemoConstructionPoints));
  answer.record = "duty " + duty_name(duty);
  return answer;
}

// Needs the long form of the command, since the map's name sits in its text field. Without a war
// it returns an empty answer, with no record either.
CrusadeAnswer answer_crusade_map_info(DemoCrusade& war, const Bytes& message) {
  CrusadeAnswer answer;
  if (too_short(message, net::kLongCommandSize, answer)) return answer;
  if (!war.active) return answer;
  const std::string map = net::read_text_field(message.data() + net::kLongCommandTextOffset,
                                               net::kLongCommandTextField);
  const std::int32_t value = i32_at(message, kValue1At);
  const std::vector<BattlefieldStructure> all = crusade_structures_of(war, map);
  answer.messages = structure_chunks_bytes(map, all);
  const std::string line = "map info " + map + " " + std::to_string(value) +
                           (all.empty() ? " -> none here" : " -> " + std::to_string(all.size()) + " structures");
  // The structures are sent on each request, but a line equal to the previous one is not recorded
  // again, so a client that keeps asking about the same map does not flood the record. A changed
  // value or structure count makes a new line.
  if (line != war.last_map_record) answer.record = line;
  war.last_map_record = line;
  return answer;
}

CrusadeAnswer answer_set_teleport_point(DemoCrusade& war, const Bytes& message) {
  CrusadeAnswer answer;
  std::int16_t x = 0;
  std::int16_t y = 0;
  if (!read_mark(war, message, "teleport point", answer, x, y)) return answer;
  war.teleport_x = x;
  war.teleport_y = y;
  answer.messages.push_back(
      qm::test::MessageBuilder(net::kMsgNotify, kTeleportPointNotice).i16(6, x).i16(8, y).length(kMarkBytes).bytes());
  return answer;
}

CrusadeAnswer answer_set_build_spot(DemoCrusade& war, const Bytes& message) {
  CrusadeAnswer answer;
  std::int16_t x = 0;
  std::int16_t y = 0;
  if (!read_mark(war, message, "build spot", answer, x, y)) return answer;
  war.build_spot_x = x;
  war.build_spot_y = y;
  answer.messages.push_back(build_spot_bytes(x, y, kCrusadeBattleMap));
  return answer;
}

// Moves nobody and changes nothing in the war: the outcome is told in the record, and no message
// is sent.
CrusadeAnswer answer_teleport(DemoCrusade& war, const Bytes& message) {
  CrusadeAnswer answer;
  if (too_short(message, net::kCommonCommandSize, answer)) return answer;
  // Every duty goes to the point its commander set.
  if (!war.active || (war.duty != kSoldier && war.duty != kConstructor && war.duty != kCommander)) {
    answer.record = "teleport refused: no duty in a war";
  } else if (war.teleport_x < 0) {
    // A negative x marks a point that has not been set; y is not looked at.
    answer.record = "teleport refused: no teleport point";
  } else {
    answer.record = "teleport to " + tile_text(war.teleport_x, war.teleport_y) + " (the demo has no battlefield map)";
  }
  return answer;
}

// The count and faction are recorded as they came, without a check, and no unit is created. The
// war record is left unchanged.
CrusadeAnswer answer_recruit(DemoCrusade& war, const Bytes& message) {
  CrusadeAnswer answer;
  if (too_short(message, net::kCommonCommandSize, answer)) return answer;
  const std::int32_t npc_type = i32_at(message, kValue1At);
  const std::int32_t count = i32_at(message, kValue2At);
  const std::int32_t faction = i32_at(message, kValue3At);
  const std::string what = "recruit " + std::to_string(npc_type) + " x" + std::to_string(count) + " faction " +
                           std::to_string(faction);
  if (!war.active || war.duty != kCommander) {
    answer.record = what + " refused: not the commander of a war";
  } else if (std::find(kRecruitable.begin(), kRecruitable.end(), npc_type) == kRecruitable.end()) {
    answer.record = what + " refused: no such unit";
  } else {
    answer.record = what;
  }
  return answer;
}

CrusadeAnswer answer_build_or_recruit(DemoCrusade& war, const CrusadeBuilder& player, const Bytes& message) {
  CrusadeAnswer answer;
  if (too_short(message, net::kCommonCommandSize, answer)) return answer;
  const std::int32_t kind = i32_at(message, kValue1At);
  // The first value decides what the command means: 38 goes on as a build, while 43 is passed on
  // whole to answer_recruit. A 40 goes there too and is turned down as no such unit, though
  // structures of that kind stand in the home table.
  if (kind < kFirstBuildKind || kind > kLastBuildKind) return answer_recruit(war, message);
  // The tile is read from the head as 16 bits and taken as signed, so FF FF becomes -1 and is
  // refused below as out of reach.
  const auto x = static_cast<std::int16_t>(net::get_u16(message.data() + kBuildXAt));
  const auto y = static_cast<std::int16_t>(net::get_u16(message.data() + kBuildYAt));
  const std::string what = "build " + std::to_string(kind) + " at " + tile_text(x, y) + " on " + player.map;
  const std::uint8_t side = side_of_town(player.town);
  if (!war.active || (war.duty != kConstructor && war.duty != kCommander)) {
    answer.record = what + " refused: not a constructor or commander of a war";
  } else if (side == 0) {
    answer.record = what + " refused: no town";
  } else if (x < 0 || y < 0 || x >= player.map_width || y >= player.map_height ||
             std::abs(x - player.tile_x) > kBuildReach || std::abs(y - player.tile_y) > kBuildReach) {
    // The map's edges and the reach are tested before the tile is asked about, so the blocked
    // callback gets just tiles on the map. Reach is measured on each axis by itself, which makes
    // it a square around the player.
    answer.record = what + " refused: out of reach";
  } else if (war.built.size() >= kMaxBuiltStructures) {
    // The limit counts what was built on all maps together, not on this one alone.
    answer.record = what + " refused: enough built";
  } else if ((player.blocked && player.blocked(x, y)) || structure_stands_on(war, player.map, {x, y})) {
    answer.record = what + " refused: something is in the way";
  } else if (is_tower(kind) && tower_within(war, player.map, {x, y}, kStructureTowerSpacing)) {
    answer.record = what + " refused: too close to another tower";
  } else {
    // The structure must be stored before the messages are made: the list sent next is read back
    // from war.built, and the appear message names the new one by its index, the last in the
    // vector.
    war.built.push_back({player.map, {static_cast<std::uint8_t>(kind), x, y, side}});
    answer.messages = structure_chunks_bytes(player.map, crusade_structures_of(war, player.map));
    answer.messages.push_back(structure_appear_bytes(war, war.built.size() - 1));
    answer.record = what;
  }
  return answer;
}

CrusadeAnswer answer_dev_build_spot(DemoCrusade& war, const CrusadeBuilder& player) {
  CrusadeAnswer answer;
  if (!war.active) {
    answer.record = "build spot refused: no war";
    return answer;
  }
  // The inner max keeps the upper limit at 0 or more, as std::clamp requires, even for a map of no
  // width. On a map 60 tiles wide, a spot that would fall on 63 is drawn back to 59.
  const int x = std::clamp(player.tile_x + kDevSpotOffset, 0, std::max(0, player.map_width - 1));
  const int y = std::clamp(player.tile_y, 0, std::max(0, player.map_height - 1));
  war.build_spot_x = static_cast<std::int16_t>(x);
  war.build_spot_y = static_cast<std::int16_t>(y);
  answer.messages.push_back(build_spot_bytes(war.build_spot_x, war.build_spot_y, player.map));
  answer.record = "build spot " + tile_text(x, y) + " on " + player.map;
  // A player without a duty is made a constructor, so that the spot can be built on at once. A
  // duty already chosen is kept, and no mode message is sent for it.
  if (war.duty == 0) {
    war.duty = kConstructor;
    answer.messages.push_back(crusade_mode_bytes(true, kConstructor, 0));
    answer.messages.push_back(war_values_bytes(kDemoConstructionPoints));
    answer.record += ", duty constructor";
  }
  return answer;
}

// Asks for a running war but for no duty, unlike the commander's own command, and sets a fixed
// point that answer_teleport then reads.
CrusadeAnswer answer_dev_teleport_point(DemoCrusade& war) {
  CrusadeAnswer answer;
  if (!war.active) {
    answer.record = "army teleport point refused: no war";
    return answer;
  }
  war.teleport_x = kDevTeleportX;
  war.teleport_y = kDevTeleportY;
  answer.messages.push_back(qm::test::MessageBuilder(net::kMsgNotify, kTeleportPointNotice)
                                .i16(6, war.teleport_x)
                                .i16(8, war.teleport_y)
                                .length(kMarkBytes)
                                .bytes());
  answer.record = "army teleport point " + tile_text(war.teleport_x, war.teleport_y);
  return answer;
}

}  // namespace qm::dev_world
