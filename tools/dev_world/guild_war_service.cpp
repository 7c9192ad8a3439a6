/*
 * Moves one demo war along on state the caller keeps, and writes the war and ladder messages at
 * fixed offsets. start_demo_war fills the DemoWar; step_demo_war then has to be called repeatedly
 * with the same clock to raise the score and finally clear active. Both return a message built
 * from the state just changed, or an empty reply when nothing is due.
 */
#include "tools/dev_world/guild_war_service.h"

#include <algorithm>
#include <array>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/guild_service.h"

namespace qm::dev_world {
namespace {

namespace net = qm::shared::net;

constexpr std::uint16_t kWarStatus = 45;
constexpr std::uint16_t kWarEnded = 47;
constexpr std::uint16_t kLadder = 3204;
constexpr std::size_t kLadderSize = 427;
constexpr std::size_t kGuildNameField = 21;
constexpr std::uint64_t kWarStepMs = 15'000;
constexpr const char* kRival = "Ashen Vow";

struct LadderGuild {
  const char* name;
  std::uint8_t city;
  std::uint16_t wins, losses;
  std::uint32_t kills;
  std::int32_t tenths;
  std::uint8_t emblem;
};

// Array order is ladder order, since nothing sorts the rows. The player's row goes in second, and
// its 201 tenths keep that column falling: 246, 201, 152.
constexpr std::array<LadderGuild, 4> kRivals{{
    {"Ironhold", 1, 5, 1, 88, 246, 3},
    {"Ashen Vow", 2, 3, 2, 61, 152, 7},
    {"Lantern Oath", 1, 2, 3, 40, 104, 0},
    {"Greyreach", 2, 1, 4, 22, 62, 12},
}};

}  // namespace

Bytes war_status_bytes(const std::string& own_guild, const DemoWar& war) {
  qm::test::MessageBuilder m(kGuildReplyId, kWarStatus);
  m.text(6, own_guild, kGuildNameField).text(27, war.enemy.empty() ? kRival : war.enemy, kGuildNameField);
  m.i16(48, war.own_kills).i16(50, war.enemy_kills).i32(52, 25).u8(56, war.active ? 1 : 0);
  return m.length(57).bytes();
}

Bytes war_ended_bytes(const DemoWar& war) {
  return qm::test::MessageBuilder(kGuildReplyId, kWarEnded).i16(48, war.own_kills).i16(50, war.enemy_kills).length(52).bytes();
}

Reply start_demo_war(DemoWar& war, const std::string& own_guild, std::uint64_t now_ms, const std::string& enemy) {
  if (own_guild.empty() || war.active) return Reply{};
  // Both clocks start at now_ms, so the first score comes a full step later. An empty enemy stays
  // empty here; war_status_bytes fills in kRival.
  war = DemoWar{true, now_ms, now_ms, 0, 0, enemy};
  return Reply{{war_status_bytes(own_guild, war)}, false};
}

Reply step_demo_war(DemoWar& war, const std::string& own_guild, std::uint64_t now_ms) {
  // now_ms must not lie before last_step_ms: the unsigned difference would wrap to a huge number
  // and count as due.
  if (!war.active || now_ms - war.last_step_ms < kWarStepMs) return Reply{};
  war.last_step_ms = now_ms;
  // The end is tested before the score moves: with prompt calls it stands at 2:1 after 15 s and
  // 4:2 after 30 s, and the war ends at 45 s still on 4:2. A lost guild ends it at the next due
  // step.
  if (now_ms - war.started_ms >= kDemoWarMs || own_guild.empty()) {
    war.active = false;
    return Reply{{war_ended_bytes(war)}, false};
  }
  war.own_kills = static_cast<std::int16_t>(war.own_kills + 2);
  war.enemy_kills = static_cast<std::int16_t>(war.enemy_kills + 1);
  return Reply{{war_status_bytes(own_guild, war)}, false};
}

bool is_ladder_request(const Bytes& message) {
  return message.size() == net::kCommonCommandSize && net::get_u32(message.data()) == net::kMsgCommonCommand &&
         net::get_u16(message.data() + 4) == kLadderRequest;
}

Bytes ladder_bytes(const std::string& own_guild) {
  std::vector<LadderGuild> rows(kRivals.begin(), kRivals.end());
  if (!own_guild.empty()) rows.insert(rows.begin() + 1, LadderGuild{own_guild.c_str(), 1, 4, 1, 70, 201, 0});
  rows.resize(std::min<std::size_t>(rows.size(), 5));
  qm::test::MessageBuilder m(net::kMsgNotify, kLadder);
  m.i32(6, 3 * 86400 + 5 * 3600).text(10, kRivals[0].name, kGuildNameField).u8(31, 1).u8(32, 10).u8(33, 5);
  m.i32(34, 2 * 86400).u8(40, static_cast<std::uint8_t>(rows.size()));
  m.i16(46, 30).i16(48, 10).i16(50, 1).text(52, "Warlord Guild", 24).u8(426, kRivals[0].emblem);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const LadderGuild& g = rows[k];
    // A row fills 34 bytes, so the second starts at 110; its emblem lies apart, at 417.
    const std::size_t at = 76 + k * 34;
    m.text(at, g.name, kGuildNameField).u8(at + 21, g.city).u16(at + 22, g.wins).u16(at + 24, g.losses);
    m.u32(at + 26, g.kills).i32(at + 30, g.tenths).u8(416 + k, g.emblem);
    if (!own_guild.empty() && g.name == own_guild) m.u8(41, static_cast<std::uint8_t>(k + 1)).i32(42, g.tenths);
  }
  return m.length(kLadderSize).bytes();
}

}  // namespace qm::dev_world
