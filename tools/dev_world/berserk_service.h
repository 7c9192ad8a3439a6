// "/dev berserk": the player goes berserk in a complete armour set, so the
// client's hero aura can be watched. The first time the player is dressed
// in the berserker's set the way a server hands over worn items; then, as
// in play, the player casts the berserk spell, the burst effect plays on
// the player's tile and the berserk flag comes on. Typed again, the berserk
// ends (the armour stays on); a third time it begins again.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/bag_service.h"
#include "tools/dev_world/player_stats.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::string_view kBerserkLine = "/dev berserk";
inline constexpr std::int32_t kBerserkSpell = 50;
// The world event's cast kind that plays the burst of a berserk beginning.
inline constexpr std::int16_t kBerserkBurstEffect = 150;
// Head, body, arms, leggings, at equip positions 1..4.
inline constexpr std::array<std::int16_t, 4> kBerserkerSet = {kDemoSetHelm, kDemoSetPlate, kDemoSetHauberk,
                                                              kDemoSetLeggings};

struct BerserkAnswer {
  std::vector<Bytes> messages;
  // What the record says under the dev stage, e.g. "berserk on, set 4 worn".
  std::string record;
};

// The look block of what `bag` has worn: per equipment pair its item id and
// its worn appearance; pairs nothing is worn at hold item 0 and appearance -1.
std::array<std::uint8_t, 68> worn_look(const DemoBag& bag);

// Toggles `sheet.berserk`. Going berserk, every piece of the set the bag
// lacks arrives worn (what was worn at its position comes off first), and
// the player's look is sent; then the cast of kBerserkSpell by the player,
// the burst on `tile` and the player's status with the flag. A piece the
// bag already holds but the player took off stays off. Ending it sends the
// status without the flag.
BerserkAnswer answer_berserk_line(DemoBag& bag, PlayerSheet& sheet, PlayerView view, Tile tile);

}  // namespace qm::dev_world
