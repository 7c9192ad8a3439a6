#include "tools/dev_world/crusade_post_service.h"

#include <algorithm>
#include <array>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::size_t kValue1At = 11;
constexpr std::size_t kValue2At = 15;
constexpr std::size_t kValue3At = 19;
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
  if (message.size() >= needed) return false;
  answer.record = std::to_string(net::get_u16(message.data() + 4)) + " of " + std::to_string(message.size()) +
                  " bytes ignored";
  return true;
}

bool on_battlefield(std::int32_t x, std::int32_t y) {
  return x >= kBattlefieldMin && x <= kBattlefieldMax && y >= kBattlefieldMin && y <= kBattlefieldMax;
}

Bytes structure_chunk(const std::vector<BattlefieldStructure>& all, std::size_t first, std::size_t count, bool last) {
  qm::test::MessageBuilder m(net::kMsgNotify, last ? kStructureLastChunkNotice : kStructureChunkNotice);
  m.text(kStructureMapAt, std::string(kCrusadeBattleMap), kStructureMapField);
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

std::vector<Bytes> battlefield_chunks_bytes() {
  const std::vector<BattlefieldStructure>& all = demo_battlefield();
  std::vector<Bytes> chunks;
  for (std::size_t first = 0; first < all.size(); first += kStructuresPerChunk) {
    const std::size_t count = std::min(kStructuresPerChunk, all.size() - first);
    chunks.push_back(structure_chunk(all, first, count, first + count == all.size()));
  }
  return chunks;
}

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

CrusadeAnswer answer_crusade_map_info(DemoCrusade& war, const Bytes& message) {
  CrusadeAnswer answer;
  if (too_short(message, net::kLongCommandSize, answer)) return answer;
  if (!war.active) return answer;
  const std::string map = net::read_text_field(message.data() + net::kLongCommandTextOffset,
                                               net::kLongCommandTextField);
  const std::int32_t value = i32_at(message, kValue1At);
  const bool battlefield = map == kCrusadeBattleMap;
  if (battlefield) answer.messages = battlefield_chunks_bytes();
  const std::string line = "map info " + map + " " + std::to_string(value) +
                           (battlefield ? " -> " + std::to_string(demo_battlefield().size()) + " structures"
                                        : " -> none here");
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
  answer.messages.push_back(qm::test::MessageBuilder(net::kMsgNotify, kBuildSpotNotice)
                                .i16(6, x)
                                .i16(8, y)
                                .text(kBuildSpotMapAt, std::string(kCrusadeBattleMap), kBuildSpotMapField)
                                .length(kBuildSpotBytes)
                                .bytes());
  return answer;
}

CrusadeAnswer answer_teleport(DemoCrusade& war, const Bytes& message) {
  CrusadeAnswer answer;
  if (too_short(message, net::kCommonCommandSize, answer)) return answer;
  if (!war.active || war.duty != kCommander) {
    answer.record = "teleport refused: not the commander of a war";
  } else if (war.teleport_x < 0) {
    answer.record = "teleport refused: no teleport point";
  } else {
    answer.record = "teleport to " + tile_text(war.teleport_x, war.teleport_y) + " (the demo has no battlefield map)";
  }
  return answer;
}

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

}  // namespace qm::dev_world
