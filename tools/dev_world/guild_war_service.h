// The demo guild's war and the weekly ladder: "/dev war" starts a war with a
// rival guild whose score the server moves on until it ends, the ladder
// request (common command 2760) gets a ladder of five guilds with the
// player's, and guild chat comes back under the Leader's rank.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kGuildWarLine = "/dev war";
inline constexpr std::uint16_t kLadderRequest = 2760;
// How long a demo war lasts before the server ends it.
inline constexpr std::uint64_t kDemoWarMs = 45'000;
// Guild chat as the Leader's (the player founded the guild).
inline constexpr std::uint8_t kLeaderChatKind = 11;

struct DemoWar {
  bool active = false;
  std::uint64_t started_ms = 0;
  std::uint64_t last_step_ms = 0;
  std::int16_t own_kills = 0;
  std::int16_t enemy_kills = 0;
  // The guild fought; empty: the demo rival.
  std::string enemy;
};

// Guild notices 45 (war status) and 47 (war ended).
Bytes war_status_bytes(const std::string& own_guild, const DemoWar& war);
Bytes war_ended_bytes(const DemoWar& war);
// Starts the war against `enemy`, or the demo rival without one (nothing
// without a guild, or while one runs).
Reply start_demo_war(DemoWar& war, const std::string& own_guild, std::uint64_t now_ms, const std::string& enemy = {});
// Every 15 s a kill each way, then the war's end.
Reply step_demo_war(DemoWar& war, const std::string& own_guild, std::uint64_t now_ms);

bool is_ladder_request(const Bytes& message);
// Notification 3204: five guilds of the week, the player's second when it has
// a guild, a crown guild and the point rules.
Bytes ladder_bytes(const std::string& own_guild);

}  // namespace qm::dev_world
