/*
 * Toggles the berserk state kept in `sheet.berserk` and builds the messages that tell the client
 * about it. The bag is the other state that changes: missing set pieces are put on in it, and each
 * status message takes its look block from the bag as it is at that moment, so dressing has to
 * come before the look is built. The view comes in as a copy, and its flag only shapes the
 * messages written here.
 */
#include "tools/dev_world/berserk_service.h"

#include <algorithm>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/bag_transfer.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/demo_items.h"
#include "tools/dev_world/effect_triggers.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

// The pairs end at 28 + 8 * 4 = 60, inside the 68 bytes of the look block.
constexpr std::size_t kLookPairsAt = 28;
constexpr std::size_t kLookPairBytes = 4;
constexpr std::size_t kLookPairs = 8;
constexpr std::uint16_t kShortFormBase = 30000;
constexpr std::uint16_t kCastEvent = 4;
constexpr std::size_t kCastEventSize = 15;

// The equipment pair an equip position is drawn in; -1 for none (rings,
// neck, quiver, torch).
int pair_of_position(int position) {
  switch (position) {
    case 1: return 0;
    case 2:
    case 13: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    case 8:
    case 9: return 5;
    case 7: return 6;
    case 12: return 7;
    default: return -1;
  }
}

bool holds(const DemoBag& bag, std::int16_t id) {
  return std::any_of(bag.begin(), bag.end(), [id](const BagEntry& e) { return e.id == id; });
}

// The short form of the object event the client shows a cast from.
Bytes cast_event_bytes(const PlayerView& view, std::int32_t spell) {
  return qm::test::MessageBuilder(kObjectEventId, kCastEvent)
      .u16(6, static_cast<std::uint16_t>(view.object_id + kShortFormBase))
      .u8(8, view.direction)
      .i32(9, spell)
      .length(kCastEventSize)
      .bytes();
}

// Each missing piece of the set arriving worn; the count worn afterwards.
int dress(DemoBag& bag, std::vector<Bytes>& out) {
  for (const std::int16_t id : kBerserkerSet) {
    if (holds(bag, id)) continue;
    const int position = demo_item_terms(id).equip_position;
    BagEntry piece{id, 1, demo_item_terms(id).max_durability, static_cast<std::int8_t>(position), false};
    // Asked before anything comes off: a piece with no landing slot is skipped while what is worn
    // in its place is still on.
    if (landing_slot(bag, id) < 0) continue;
    for (std::size_t slot = 0; slot < bag.size(); ++slot) {
      BagEntry& worn = bag[slot];
      // Compared by drawn pair, not by position, since two positions can share one: a piece for
      // position 2 also takes off what is worn at 13, both being pair 1. The set's positions need
      // a pair of their own, as -1 would match every worn item that has none.
      if (!worn.equipped || pair_of_position(worn.position) != pair_of_position(position)) continue;
      worn.equipped = false;
      out.push_back(item_released_bytes(worn.position, static_cast<int>(slot)));
    }
    Arrival arrival = take_in(bag, piece, true);
    for (Bytes& m : arrival.messages) out.push_back(std::move(m));
  }
  // Counts ids of the set, not bag entries, so two worn copies of one piece count once and the
  // result is at most 4.
  return static_cast<int>(std::count_if(kBerserkerSet.begin(), kBerserkerSet.end(), [&](std::int16_t id) {
    return std::any_of(bag.begin(), bag.end(), [id](const BagEntry& e) { return e.id == id && e.equipped; });
  }));
}

}  // namespace

std::array<std::uint8_t, 68> worn_look(const DemoBag& bag) {
  std::array<std::uint8_t, 68> look{};
  for (std::size_t pair = 0; pair < kLookPairs; ++pair) {
    net::put_u16(look.data() + kLookPairsAt + pair * kLookPairBytes + 2, 0xFFFF);
  }
  for (const BagEntry& entry : bag) {
    const int pair = entry.equipped ? pair_of_position(entry.position) : -1;
    if (pair < 0) continue;
    // An item worn at position 8 is pair 5, so its id goes to byte 28 + 5 * 4 = 48 and its
    // appearance to byte 50. If two worn entries share a pair, the later one in the bag overwrites
    // the earlier.
    std::uint8_t* at = look.data() + kLookPairsAt + static_cast<std::size_t>(pair) * kLookPairBytes;
    net::put_u16(at, static_cast<std::uint16_t>(entry.id));
    net::put_u16(at + 2, static_cast<std::uint16_t>(demo_worn_appearance(entry.id)));
  }
  return look;
}

BerserkAnswer answer_berserk_line(DemoBag& bag, PlayerSheet& sheet, PlayerView view, Tile tile) {
  BerserkAnswer answer;
  if (sheet.berserk) {
    sheet.berserk = false;
    view.berserk = false;
    answer.messages.push_back(player_status_event_bytes(view, tile, worn_look(bag)));
    answer.record = "berserk off";
    return answer;
  }
  const int worn = dress(bag, answer.messages);
  view.berserk = false;
  answer.messages.push_back(player_status_event_bytes(view, tile, worn_look(bag)));
  answer.messages.push_back(cast_event_bytes(view, kBerserkSpell));
  answer.messages.push_back(effect_cast_event_bytes(kBerserkBurstEffect, tile, tile, 0));
  sheet.berserk = true;
  view.berserk = true;
  answer.messages.push_back(player_status_event_bytes(view, tile, worn_look(bag)));
  answer.record = "berserk on, set " + std::to_string(worn) + " worn";
  return answer;
}

}  // namespace qm::dev_world
