/*
 * Runs one angler's round as a small state machine held in a FishingSession that the caller keeps
 * between calls. answer_fish_attempt reacts to the player: it casts from idle or ending and lands
 * the fish while one bites. step_fishing reacts to the clock: once due_ms is reached it turns a
 * cast into a bite, a bite into an escape, and an ended round back into idle. It has to be called
 * again and again, because without it no fish ever bites. The offer functions stand apart and
 * touch no session.
 */
#include "tools/dev_world/fishing_service.h"


#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/bag_transfer.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::size_t kCatchNameAt = 8;
constexpr std::size_t kCatchNameWidth = 21;
constexpr std::size_t kStateNoticeSize = 20;
constexpr std::size_t kOfferChanceAt = 6;
constexpr std::size_t kOfferValueAt = 8;
constexpr std::size_t kOfferNameAt = 12;
constexpr std::size_t kOfferNameWidth = 32;

// Six bytes are the bare header, which is why the first value of a longer notice sits at 6.
Bytes notice(std::uint16_t code) { return qm::test::MessageBuilder(net::kMsgNotify, code).length(6).bytes(); }

Bytes notice16(std::uint16_t code, std::uint16_t value) {
  return qm::test::MessageBuilder(net::kMsgNotify, code).u16(6, value).length(8).bytes();
}

// The demo map's pond, by the numbers the generator lays it out with.
bool pond_at(int x, int y) {
  // The far edges are exclusive, so the pond covers exactly kDemoPondSize tiles each way. Only
  // coordinates are compared, not the map, so callers need by_the_pond as well.
  return x >= kDemoPondX && x < kDemoPondX + kDemoPondSize && y >= kDemoPondY && y < kDemoPondY + kDemoPondSize;
}

std::string tile_text(Tile t) { return std::to_string(t.x) + "," + std::to_string(t.y); }

// The round is over: the angler's entry goes a little later.
void end_round(FishingSession& session, std::uint64_t now_ms) {
  session.phase = FishingSession::Phase::ending;
  session.due_ms = now_ms + kClearAfterMs;
}

}  // namespace

Bytes fish_state_bytes(std::uint16_t object_id, FishState state, Tile fisher, Tile bobber, std::uint16_t duration_ms,
                       std::uint8_t tier) {
  // The last field is two bytes at 18, which gives the 20 bytes of kStateNoticeSize.
  return qm::test::MessageBuilder(net::kMsgNotify, kFishStateNotice)
      .u16(6, object_id)
      .u8(8, static_cast<std::uint8_t>(state))
      .u8(9, tier)
      .u16(10, static_cast<std::uint16_t>(fisher.x))
      .u16(12, static_cast<std::uint16_t>(fisher.y))
      .u16(14, static_cast<std::uint16_t>(bobber.x))
      .u16(16, static_cast<std::uint16_t>(bobber.y))
      .u16(18, duration_ms)
      .length(kStateNoticeSize)
      .bytes();
}

// Reach is counted in steps with diagonals allowed, so the search covers a square of 17 by 17
// tiles and a corner 8 tiles off both ways is still in reach.
std::optional<Tile> nearest_water(Tile from) {
  std::optional<Tile> best;
  int best_distance = 0;
  for (int y = from.y - kFishingReach; y <= from.y + kFishingReach; ++y) {
    for (int x = from.x - kFishingReach; x <= from.x + kFishingReach; ++x) {
      if (!pond_at(x, y)) continue;
      // The straightest throw wins a tie of steps.
      const int distance = (x - from.x) * (x - from.x) + (y - from.y) * (y - from.y);
      // Squared distances suffice for comparing: water at (3, 0) gives 9 and beats (3, 3) with 18,
      // though both are three steps away. With equal distances the first tile found stays, the one
      // with the lower y, then the lower x.
      if (!best || distance < best_distance) {
        best_distance = distance;
        best = Tile{x, y};
      }
    }
  }
  return best;
}

Bytes fishing_offer_bytes() {
  return qm::test::MessageBuilder(net::kMsgNotify, kFishingOfferNotice)
      .u16(kOfferChanceAt, kDemoCatchChance)
      .i32(kOfferValueAt, static_cast<std::int32_t>(demo_item_terms(kDemoFish).price))
      .text(kOfferNameAt, kDemoCatch, kOfferNameWidth)
      .length(kOfferNameAt + kOfferNameWidth)
      .bytes();
}

FishingAnswer answer_fishing_offer_line(Tile where, bool by_the_pond) {
  FishingAnswer answer;
  if (!by_the_pond || !nearest_water(where)) {
    answer.record = "fishing offer at " + tile_text(where) + ": no water in reach";
    return answer;
  }
  answer.messages.push_back(fishing_offer_bytes());
  answer.record = std::string("fishing offer at ") + tile_text(where) + ": a " + kDemoCatch + " for " +
                  std::to_string(demo_item_terms(kDemoFish).price) + " gold at " +
                  std::to_string(kDemoCatchChance) + "%";
  return answer;
}

FishingAnswer answer_fish_attempt(FishingSession& session, DemoBag& bag, std::uint16_t object_id, Tile fisher,
                                  bool by_the_pond, const Bytes& message, std::uint64_t now_ms) {
  if (message.size() < net::kCommonCommandSize) {
    return {{}, "2583 of " + std::to_string(message.size()) + " bytes"};
  }
  FishingAnswer answer;
  switch (session.phase) {
    case FishingSession::Phase::idle:
    // A new cast need not wait for the old round to be cleared away; the fresh session replaces
    // the old one together with its pending removal.
    case FishingSession::Phase::ending: {
      const std::optional<Tile> water = by_the_pond ? nearest_water(fisher) : std::nullopt;
      if (!water) {
        answer.messages.push_back(notice16(kFishingStoppedNotice, kNoFishHere));
        answer.record = "2583 at " + tile_text(fisher) + ": no water in reach";
        return answer;
      }
      // The bite falls due 4000 ms from now while the throw takes 1800, so the float rests for
      // about 2200 ms.
      session = FishingSession{FishingSession::Phase::casting, fisher, *water, now_ms + kBiteAfterMs};
      answer.messages.push_back(fish_state_bytes(object_id, FishState::cast, fisher, *water, kCastMs));
      answer.record = "2583 at " + tile_text(fisher) + ": cast to " + tile_text(*water);
      return answer;
    }
    // Pulling too early costs nothing: the session and its due time stay as they are.
    case FishingSession::Phase::casting:
      answer.record = "2583 at " + tile_text(fisher) + ": nothing bites yet";
      return answer;
    // No chance is rolled here: a pull in this phase always lands the fish, and kDemoCatchChance
    // is only shown to the client. The notice uses the tiles stored at the cast, not the angler's
    // present one.
    case FishingSession::Phase::biting: {
      answer.messages.push_back(fish_state_bytes(object_id, FishState::caught, session.fisher, session.bobber, 0));
      answer.messages.push_back(notice(kFishCaughtNotice));
      BagEntry fish;
      fish.id = kDemoFish;
      fish.count = 1;
      // A negative slot means the bag had no room; the round still ends as a catch, and only the
      // record tells the difference.
      Arrival arrival = take_in(bag, fish);
      for (Bytes& m : arrival.messages) answer.messages.push_back(std::move(m));
      answer.record = "2583 at " + tile_text(fisher) + ": caught " + kDemoCatch +
                      (arrival.slot < 0 ? " (no room in the bag)" : " into slot " + std::to_string(arrival.slot));
      end_round(session, now_ms);
      return answer;
    }
  }
  return answer;
}

FishingAnswer step_fishing(FishingSession& session, std::uint16_t object_id, std::uint64_t now_ms) {
  FishingAnswer answer;
  // At most one phase passes per call, and the next due time counts from now_ms, not from the old
  // one. A late call therefore still gives the bite its full 6000 ms.
  if (session.phase == FishingSession::Phase::idle || now_ms < session.due_ms) return answer;
  switch (session.phase) {
    case FishingSession::Phase::idle: break;
    case FishingSession::Phase::casting:
      answer.messages.push_back(
          fish_state_bytes(object_id, FishState::bite, session.fisher, session.bobber, kBiteMs, kDemoBiteTier));
      answer.messages.push_back(qm::test::MessageBuilder(net::kMsgNotify, kFishBitingNotice)
                                    .text(kCatchNameAt, kDemoCatch, kCatchNameWidth)
                                    .bytes());
      answer.messages.push_back(notice16(kBiteChanceNotice, kDemoCatchChance));
      answer.record = std::string("fishing: a ") + kDemoCatch + " bites at " + tile_text(session.bobber);
      session.phase = FishingSession::Phase::biting;
      session.due_ms = now_ms + kBiteMs;
      break;
    case FishingSession::Phase::biting:
      answer.messages.push_back(fish_state_bytes(object_id, FishState::missed, session.fisher, session.bobber, 0));
      answer.messages.push_back(notice(kFishLostNotice));
      answer.record = "fishing: the fish got away";
      end_round(session, now_ms);
      break;
    case FishingSession::Phase::ending:
      answer.messages.push_back(fish_state_bytes(object_id, FishState::remove, session.fisher, session.bobber, 0));
      // Back to idle with default tiles, so further calls send nothing until the next cast.
      session = FishingSession{};
      break;
  }
  return answer;
}

}  // namespace qm::dev_world
