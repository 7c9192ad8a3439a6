// "/dev mount N" and "/dev pet": the player's mount changes under them and
// the equipped pet is called out beside them, so both summon reveals (and
// the mount's call) can be watched without the stable or the pet window.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/pet_service.h"
#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

struct GameConnection;

inline constexpr std::string_view kMountLine = "/dev mount";
inline constexpr std::string_view kPetLine = "/dev pet";
// The client reads mount numbers above this as none.
inline constexpr int kHighestDrawnMount = 24;

// The called pet's list key, which its name field repeats: a 32-bit id with
// no zero byte (the client's name keys end at the first one), then its kind.
inline constexpr std::uint32_t kCalledPetId = 0x21544550;
inline constexpr std::size_t kPetKeySize = 5;
inline constexpr std::uint16_t kPetEntryCode = 3012;
inline constexpr std::size_t kPetEntrySize = 38;

struct SummonAnswer {
  std::vector<Bytes> messages;
  std::string record;
  // Where a called pet stands now.
  std::optional<Tile> pet_at;
};

// The player's own object events (type 100, the client's appearance
// refresh) in `worn` that seat the player on `mount` (0 on foot): one with
// the mount drawn until now, then one with `mount`, which `drawn_mount`
// keeps for the view blocks that follow.
std::vector<Bytes> mount_look_events(std::uint8_t& drawn_mount, int mount, PlayerView view,
                                     const std::array<std::uint8_t, 68>& worn);

// "/dev mount N" (N 0..24, 0 gets off) puts the player on mount N through
// mount_look_events. A number out of range is refused with nothing sent. Any
// other line is not this one's.
std::optional<SummonAnswer> answer_mount_line(std::string_view line, std::uint8_t& drawn_mount, PlayerView view,
                                              const std::array<std::uint8_t, 68>& worn);

std::array<std::uint8_t, kPetKeySize> called_pet_key(const DemoPet& pet);
// The pet entry (3012) of the called pet: its key, name, level, health and
// mana in percent and its combat mode.
Bytes pet_entry_bytes(const DemoPet& pet);

// "/dev pet": the equipped pet leaves the view, stands again on the first
// tile around `player` that `free` allows, named by its key, and its entry
// follows at once, while the client still counts it as just appeared. No
// pet out, or no room: refused with nothing sent.
std::optional<SummonAnswer> answer_pet_line(std::string_view line, const DemoPets& pets, Tile player,
                                            const std::function<bool(Tile)>& free);

// Either line for the connection, on the map it walks.
std::optional<SummonAnswer> answer_summon_line(std::string_view line, GameConnection& connection, const DemoMap& ground);

}  // namespace qm::dev_world
