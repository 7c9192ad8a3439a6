/*
 * Keeps one war in a DemoCrusade the caller owns and turns each change of it into the notices a
 * client gets. The start wipes the struct and stamps its timers, the step then advances it against
 * the time passed in, and the end only clears `active`. Nothing here reads a clock, and time
 * differences are unsigned, so now_ms must not be earlier than the times already stored. The
 * per-city arrays hold Vuzariv at 0 and Zazuvi at 1, and the two turn fields flip between those
 * indexes.
 */
#include "tools/dev_world/crusade_service.h"

#include <algorithm>

#include "tests/support/message_builder.h"

namespace qm::dev_world {
namespace {

constexpr std::uint32_t kMsgNotify = 0x0FA314D0;
constexpr std::uint16_t kCrusadeMode = 2964;
constexpr std::uint16_t kCrusadeReport = 3169;
constexpr std::uint16_t kEffectEmblems = 3177;
constexpr std::size_t kReportSize = 32;
constexpr std::size_t kEmblemsSize = 58;
constexpr std::int32_t kNoDuty = 0;
constexpr std::int32_t kVuzarivWins = 1;
constexpr std::size_t kStrikeSize = 6;
constexpr std::size_t kResultSize = 35;
constexpr std::size_t kStrongholdWidth = 11;
constexpr std::uint16_t kStandingStructure = 100;

// The city whose turn it is casts; the report that follows counts it.
std::vector<Bytes> cast_meteor(DemoCrusade& war, std::uint64_t now_ms) {
  // Stamped here, so a cast by hand also pushes the next timed strike a full kMeteorMs away.
  war.last_meteor_ms = now_ms;
  const int caster = war.next_meteor_city;
  ++war.meteors[static_cast<std::size_t>(caster)];
  war.mana[static_cast<std::size_t>(caster)] = 0;
  war.next_meteor_city = 1 - caster;
  return {qm::test::MessageBuilder(kMsgNotify, kMeteorStrikeNotice).length(kStrikeSize).bytes(),
          meteor_result_bytes(war, caster)};
}

}  // namespace

std::string_view meteor_target(int caster) { return caster == 0 ? "zazuvi" : "vuzariv"; }

Bytes meteor_result_bytes(const DemoCrusade& war, int caster) {
  const int cast = war.meteors[caster == 0 ? 0u : 1u];
  // Strikes past the fourth keep this at 0 instead of going negative: one cast gives 4 - 1 = 3,
  // five still give 0.
  const int active = kStrongholdStructures - std::min<int>(cast, kStrongholdStructures);
  qm::test::MessageBuilder m(kMsgNotify, kMeteorResultNotice);
  // Destroyed, damaged, casualties; then the name, the structures standing and all of them.
  m.i16(6, cast > 0 && cast <= kStrongholdStructures ? 1 : 0).i16(8, active > 0 ? 1 : 0).i16(10, kMeteorCasualties);
  m.text(12, std::string(meteor_target(caster)), kStrongholdWidth).i16(23, static_cast<std::int16_t>(active));
  m.u16(25, static_cast<std::uint16_t>(kStrongholdStructures));
  // Standing structures fill the first slots: with 3 active, offsets 27, 29 and 31 hold 100 and 33
  // holds 0, which ends the message at 35 bytes.
  for (int i = 0; i < kStrongholdStructures; ++i) {
    m.u16(27 + 2 * static_cast<std::size_t>(i), i < active ? kStandingStructure : 0);
  }
  return m.length(kResultSize).bytes();
}

Bytes crusade_mode_bytes(bool running, std::int32_t duty, std::int32_t winner) {
  return qm::test::MessageBuilder(kMsgNotify, kCrusadeMode)
      .i32(6, running ? 1 : 0)
      .i32(10, duty)
      .i32(14, 0)
      .i32(18, winner)
      .length(22)
      .bytes();
}

Bytes crusade_report_bytes(const DemoCrusade& war, std::uint64_t now_ms) {
  qm::test::MessageBuilder m(kMsgNotify, kCrusadeReport);
  m.i32(6, static_cast<std::int32_t>((now_ms - war.started_ms) / 1000));
  m.u16(10, war.shields[0]).u16(12, war.shields[1]).u16(14, war.mana[0]).u16(16, war.mana[1]);
  m.u16(18, kDemoManaNeeded).u16(20, war.meteors[0]).u16(22, war.meteors[1]);
  m.i32(24, war.kills[0]).i32(28, war.kills[1]);
  return m.length(kReportSize).bytes();
}

Bytes effect_emblems_bytes() {
  qm::test::MessageBuilder m(kMsgNotify, kEffectEmblems);
  m.u8(6, 3);
  m.u8(10, 16).u8(11, 0).i16(12, 45);   // a sheet cell
  m.u8(14, 11).u8(15, 2).i16(16, 30);   // kind 11, variant 2
  m.u8(18, 201).u8(19, 0).i16(20, 15);  // sprite 95, frame 0
  return m.length(kEmblemsSize).bytes();
}

Reply start_demo_crusade(DemoCrusade& war, std::uint64_t now_ms) {
  if (war.active) return Reply{};
  // A fresh struct also drops the last war's duty, marks, built structures and turn order.
  war = DemoCrusade{};
  war.active = true;
  war.started_ms = now_ms;
  war.last_report_ms = now_ms;
  war.last_shield_ms = now_ms;
  war.last_meteor_ms = now_ms;
  war.mana = {2, 5};
  return Reply{{crusade_mode_bytes(true, kNoDuty, 0), crusade_report_bytes(war, now_ms)}, false};
}

Reply end_demo_crusade(DemoCrusade& war) {
  if (!war.active) return Reply{};
  // The rest of the state stays, so the built structures can still be looked up for their removal.
  war.active = false;
  return Reply{{crusade_mode_bytes(false, 0, kVuzarivWins)}, false};
}

Reply step_demo_crusade(DemoCrusade& war, std::uint64_t now_ms) {
  // Calls between reports change nothing. Shields and meteors are checked only on a report, so
  // each falls due at the first report at or past its mark.
  if (!war.active || now_ms - war.last_report_ms < kCrusadeReportMs) return Reply{};
  war.last_report_ms = now_ms;
  for (std::size_t city = 0; city < 2; ++city) {
    war.mana[city] = static_cast<std::uint16_t>(std::min<int>(war.mana[city] + 1, kDemoManaNeeded));
    war.kills[city] += static_cast<std::int32_t>(city + 1);
  }
  if (now_ms - war.last_shield_ms >= kShieldFallMs) {
    war.last_shield_ms = now_ms;
    auto& standing = war.shields[static_cast<std::size_t>(war.next_shield_city)];
    // A shield at 0 stays there, as the unsigned count would wrap, but the turn still passes to
    // the other city.
    if (standing > 0) --standing;
    war.next_shield_city = 1 - war.next_shield_city;
  }
  std::vector<Bytes> strike;
  if (now_ms - war.last_meteor_ms >= kMeteorMs) strike = cast_meteor(war, now_ms);
  // Built after the cast, so it already shows the caster's mana at 0 and its new meteor count.
  Reply reply{{crusade_report_bytes(war, now_ms)}, false};
  reply.messages.insert(reply.messages.end(), strike.begin(), strike.end());
  return reply;
}

// Leaves last_report_ms alone, so the timed reports keep their rhythm.
Reply cast_demo_meteor(DemoCrusade& war, std::uint64_t now_ms) {
  if (!war.active) return Reply{};
  std::vector<Bytes> strike = cast_meteor(war, now_ms);
  Reply reply{{crusade_report_bytes(war, now_ms)}, false};
  reply.messages.insert(reply.messages.end(), strike.begin(), strike.end());
  return reply;
}

}  // namespace qm::dev_world
