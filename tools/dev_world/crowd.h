// A crowd of extra characters around the player's start, for trying the
// client with many objects on screen: players and monsters mixed, standing on
// every other tile of the screen around the start and stepping about near
// their own tiles, told to the client with its own object messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

// More would not fit the screen around the start, and bounds what one step
// of the crowd sends.
inline constexpr int kMaxCrowd = 400;
// Crowd players count up from here (the player is 101); monsters from the
// second number, past the demo NPCs.
inline constexpr std::uint16_t kFirstCrowdPlayerId = 1000;
inline constexpr std::uint16_t kFirstCrowdMonsterId = 11000;
// How often the crowd takes a step, and how far from its own tile one walks.
inline constexpr std::uint64_t kCrowdStepMs = 400;
inline constexpr int kCrowdLeash = 2;
// The object event message the client reads every object's doings from.
inline constexpr std::uint32_t kObjectEventId = 0x0FA314D7;
inline constexpr std::uint16_t kObjectEventMove = 1;

struct CrowdMember {
  std::uint16_t object_id = 0;
  bool player = false;
  // Players: the body model 1..6; monsters: an index into kDemoNpcKinds.
  std::uint16_t player_type = 1;
  std::size_t npc_kind = 0;
  std::string name;
  Tile home;
  Tile tile;
  std::uint8_t direction = kArrivalDirection;
  // A player's mount (the appearance's mount byte); 0 on foot. Every third
  // player rides, in turn each of the world's mounts.
  std::uint8_t mount = 0;
};

// "--crowd" takes 0..kMaxCrowd; nullopt for anything else.
std::optional<int> parse_crowd_size(std::string_view text);

class Crowd {
 public:
  Crowd() = default;
  // Up to `count` members (clamped to 0..kMaxCrowd) on walkable tiles around
  // `player`, never on it, next to it or on an NPC's tile; fewer when the map
  // has no room.
  static Crowd place(const DemoMap& map, Tile player, const std::vector<NpcPlace>& npcs, int count);
  // Exactly these members, for a map that sets its own out.
  static Crowd of(std::vector<CrowdMember> members);

  const std::vector<CrowdMember>& members() const { return members_; }
  bool empty() const { return members_.empty(); }
  bool occupies(Tile tile) const;

  // One turn of walking once kCrowdStepMs have passed since the last: some
  // members step to a free walkable neighbour within the leash of home (not
  // onto `player`, an NPC or another member); one move message each.
  std::vector<Bytes> walk(const DemoMap& map, Tile player, const std::vector<NpcPlace>& npcs,
                          std::uint64_t now_ms);

 private:
  std::vector<CrowdMember> members_;
  std::uint64_t last_step_ms_ = 0;
  bool stepped_once_ = false;
  // A fixed sequence, so every run of the server walks alike.
  std::uint32_t random_ = 12345;
  std::uint32_t next_random();
};

// Crowd players 0, 3, 6, ... ride.
inline constexpr int kCrowdRiderEvery = 3;

// The view block entries of the members, relative to `origin`.
void append_crowd_entries(std::vector<Bytes>& entries, Tile origin, const Crowd& crowd);
// The full-form object event the client reads for a member that moved.
Bytes crowd_move_bytes(const CrowdMember& member);
// The same event for any NPC standing at (x, y); a position outside every
// object window makes the client let the object go.
Bytes npc_move_bytes(std::uint16_t object_id, std::int16_t x, std::int16_t y, std::uint16_t npc_type,
                     std::uint8_t direction, const std::string& name);

}  // namespace qm::dev_world
