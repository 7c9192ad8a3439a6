// The development world's fishing. A first attempt (common command 2583)
// near the pond casts: the fishing-state notices show the cast, a fish bites
// a little later (the bite, its catch chance and the biting notice), and a
// second attempt while it bites pulls it out: the catch lands in the bag.
// Left alone, the fish gets away. Each ends with the angler's entry removed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/bag_service.h"
#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::uint16_t kCmdFishAttempt = 2583;
inline constexpr std::uint16_t kFishBitingNotice = 2887;
inline constexpr std::uint16_t kBiteChanceNotice = 2888;
inline constexpr std::uint16_t kFishCaughtNotice = 2890;
inline constexpr std::uint16_t kFishLostNotice = 2891;
inline constexpr std::uint16_t kFishingStoppedNotice = 2892;
inline constexpr std::uint16_t kFishStateNotice = 3212;
// The offer of a catch where the player stands: the client opens its
// fishing window with it, and the window's button is the first attempt.
inline constexpr std::uint16_t kFishingOfferNotice = 2889;
inline constexpr std::string_view kFishingOfferLine = "/dev fishing";
// The stop notice's reason the client shows as "The fish left!".
inline constexpr std::uint16_t kNoFishHere = 2;
// The catch, by the name the client looks its picture up by.
inline constexpr const char* kDemoCatch = "Fish";

// The phases as the state notice numbers them.
enum class FishState : std::uint8_t { remove = 0, cast = 1, bite = 2, caught = 3, missed = 4 };

// The timing of one round: the cast's notice asks this long for the throw,
// the bite comes after it and lasts its own while. The float rides a few
// seconds before the bite, so that a busy machine still shows it settled.
inline constexpr std::uint16_t kCastMs = 1800;
inline constexpr std::uint64_t kBiteAfterMs = 4000;
inline constexpr std::uint16_t kBiteMs = 6000;
inline constexpr std::uint64_t kClearAfterMs = 1500;
inline constexpr std::uint16_t kDemoCatchChance = 60;
inline constexpr std::uint8_t kDemoBiteTier = 1;
// Water farther than this many tiles cannot be reached with the line.
inline constexpr int kFishingReach = 8;

struct FishingSession {
  enum class Phase { idle, casting, biting, ending };
  Phase phase = Phase::idle;
  Tile fisher;
  Tile bobber;
  std::uint64_t due_ms = 0;
};

struct FishingAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

// The state notice of `object_id`: 20 bytes, the fisher and bobber tiles,
// the bite's tier and the phase's duration.
Bytes fish_state_bytes(std::uint16_t object_id, FishState state, Tile fisher, Tile bobber, std::uint16_t duration_ms,
                       std::uint8_t tier = 0);

// The pond tile nearest `from` within reach, if any.
std::optional<Tile> nearest_water(Tile from);

// The offer of the demo catch (its name, its value in gold and the chance a
// pull lands it): 44 bytes, the chance at 6, the value at 8, the name at 12.
Bytes fishing_offer_bytes();
// "/dev fishing" from `where`: the offer when water lies in reach of a
// player on a map with the demo map's pond, nothing otherwise.
FishingAnswer answer_fishing_offer_line(Tile where, bool by_the_pond);

// An attempt by the angler `object_id` standing on `fisher`; a message too
// short to be an attempt is refused with nothing sent.
// `by_the_pond`: the angler stands on a map with the demo map's pond.
FishingAnswer answer_fish_attempt(FishingSession& session, DemoBag& bag, std::uint16_t object_id, Tile fisher,
                                  bool by_the_pond, const Bytes& message, std::uint64_t now_ms);
// What the round sends as time passes: the bite, the escape, the removal.
FishingAnswer step_fishing(FishingSession& session, std::uint16_t object_id, std::uint64_t now_ms);

}  // namespace qm::dev_world
