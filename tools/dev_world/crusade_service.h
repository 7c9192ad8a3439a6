// The development world's crusade: "/dev crusade" starts a war (notice 2964)
// whose status report (3169) comes every 2 s with mana rising, a shield
// falling every 20 s and a meteor strike every 30 s; "/dev crusade end" ends
// it. "/dev effects" sends the timed-effect list (3177).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kCrusadeLine = "/dev crusade";
inline constexpr std::string_view kCrusadeEndLine = "/dev crusade end";
inline constexpr std::string_view kCrusadeMeteorLine = "/dev crusade meteor";
inline constexpr std::string_view kEffectsLine = "/dev effects";
inline constexpr std::uint64_t kCrusadeReportMs = 2'000;
inline constexpr std::uint64_t kShieldFallMs = 20'000;
inline constexpr std::uint64_t kMeteorMs = 30'000;
inline constexpr std::uint16_t kDemoManaNeeded = 10;
inline constexpr std::uint16_t kMeteorStrikeNotice = 2972;
inline constexpr std::uint16_t kMeteorResultNotice = 2973;
// A stronghold's structures a meteor can hit; each strike fells one.
inline constexpr std::int16_t kStrongholdStructures = 4;
inline constexpr std::int16_t kMeteorCasualties = 3;

struct BattlefieldStructure {
  std::uint8_t kind = 0;  // 36..39 towers, collector, detector; 40, 41 generators; 42 mana stone
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint8_t side = 0;  // 1 Vuzariv, 2 Zazuvi, 0 neither
};

// A structure a constructor or commander planted during this war.
struct BuiltStructure {
  std::string map;
  BattlefieldStructure structure;
};
// Enough for a long session; further builds are refused.
inline constexpr std::size_t kMaxBuiltStructures = 40;

struct DemoCrusade {
  bool active = false;
  std::uint64_t started_ms = 0;
  std::uint64_t last_report_ms = 0;
  std::uint64_t last_shield_ms = 0;
  std::uint64_t last_meteor_ms = 0;
  std::array<std::uint16_t, 2> shields{8, 8};
  std::array<std::uint16_t, 2> mana{};
  std::array<std::uint16_t, 2> meteors{};
  std::array<std::int32_t, 2> kills{};
  int next_shield_city = 1;
  int next_meteor_city = 0;
  // The duty the player took for this war (0 none yet), and the commander's
  // marks on the battlefield (-1 while unset).
  std::int32_t duty = 0;
  std::int16_t teleport_x = -1;
  std::int16_t teleport_y = -1;
  std::int16_t build_spot_x = -1;
  std::int16_t build_spot_y = -1;
  // The role windows ask for the battlefield every few seconds: an
  // unchanged request is recorded once.
  std::string last_map_record;
  std::vector<BuiltStructure> built;
};

// Notice 2964: running or ended, the duty, no result. A war starts with no
// duty taken, so the notice leads a citizen on to the duty chooser.
Bytes crusade_mode_bytes(bool running, std::int32_t duty, std::int32_t winner);
Bytes crusade_report_bytes(const DemoCrusade& war, std::uint64_t now_ms);
// Three entries: a sheet emblem, kind 11 and one from sprite 95.
Bytes effect_emblems_bytes();

// Nothing while a war runs already.
Reply start_demo_crusade(DemoCrusade& war, std::uint64_t now_ms);
// Nothing while none runs.
Reply end_demo_crusade(DemoCrusade& war);
// The report when due; at a meteor's turn the strike (2972) and its result
// (2973) follow it.
Reply step_demo_crusade(DemoCrusade& war, std::uint64_t now_ms);
// The town key a city's meteor strikes: the other city's.
std::string_view meteor_target(int caster);
// The result of the strike that `caster` (0 Vuzariv, 1 Zazuvi) cast last.
Bytes meteor_result_bytes(const DemoCrusade& war, int caster);
// "/dev crusade meteor": the next city casts now, as at the 30 s mark (the
// report, the strike, its result); nothing while no war runs.
Reply cast_demo_meteor(DemoCrusade& war, std::uint64_t now_ms);

}  // namespace qm::dev_world
