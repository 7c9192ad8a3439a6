/*
 * Answers the mount and pet lines with the messages to send and a text for the record.
 * answer_summon_line offers a line to the mount handler first and then to the pet handler; an
 * empty optional means the line belongs to neither, while a refusal is an answer without messages.
 * The mount drawn last and the called pet's place are kept in the connection, so later messages
 * carry on from them.
 */
#include "tools/dev_world/summon_lines.h"

#include <algorithm>
#include <charconv>

#include "tools/dev_world/berserk_service.h"
#include "tools/dev_world/connection_views.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/effect_triggers.h"
#include "tools/dev_world/game_service.h"
#include "tests/support/message_builder.h"

namespace qm::dev_world {

namespace {

constexpr std::uint32_t kNotifyId = 0x0FA314D0;
constexpr std::size_t kPetNameWidth = 20;
constexpr std::uint8_t kFacingSouth = 5;

// Worked out in 64 bits because part * 100 can pass the 32-bit range. The division rounds down, so
// 45 of 60 gives 75 but 1 of 300 gives 0; a part above the whole is held at 100, and a whole of
// zero never reaches the division.
std::uint8_t percent(std::int32_t part, std::int32_t whole) {
  if (whole <= 0 || part <= 0) return 0;
  return static_cast<std::uint8_t>(std::min<std::int64_t>(100, std::int64_t{part} * 100 / whole));
}

std::string key_text(const DemoPet& pet) {
  const std::array<std::uint8_t, kPetKeySize> key = called_pet_key(pet);
  return std::string(key.begin(), key.end());
}

}  // namespace

std::vector<Bytes> mount_look_events(std::uint8_t& drawn_mount, int mount, PlayerView view,
                                     const std::array<std::uint8_t, 68>& worn) {
  std::vector<Bytes> events;
  // The mount before first: the client reveals only a change it saw the
  // start of, and a player not noted since the world entry settled counts
  // as first seen.
  view.mount = drawn_mount;
  events.push_back(player_status_event_bytes(view, view.tile, worn));
  // Clamped before the cast so the number fits the byte, and written through the reference so the
  // next call's first event starts from this mount.
  drawn_mount = static_cast<std::uint8_t>(std::clamp(mount, 0, kHighestDrawnMount));
  view.mount = drawn_mount;
  events.push_back(player_status_event_bytes(view, view.tile, worn));
  return events;
}

std::optional<SummonAnswer> answer_mount_line(std::string_view line, std::uint8_t& drawn_mount, PlayerView view,
                                              const std::array<std::uint8_t, 68>& worn) {
  if (line.substr(0, kMountLine.size()) != kMountLine) return std::nullopt;
  std::string_view rest = line.substr(kMountLine.size());
  // A space must follow the word, so "/dev mounts" and the bare "/dev mount" are passed on as
  // other lines. From here on a bad number is refused instead.
  if (rest.empty() || rest.front() != ' ') return std::nullopt;
  rest.remove_prefix(1);
  int mount = -1;
  // from_chars skips no blanks and stops at the first character that is no digit. "3x" therefore
  // leaves end short of the line's end, and a second space or a missing number sets error.
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), mount);
  // A typed number is not recorded: it may be anything.
  if (error != std::errc{} || end != rest.data() + rest.size() || mount < 0 || mount > kHighestDrawnMount) {
    return SummonAnswer{{}, "mount refused: 0 to " + std::to_string(kHighestDrawnMount), std::nullopt};
  }
  SummonAnswer answer;
  answer.messages = mount_look_events(drawn_mount, mount, view, worn);
  answer.record = mount == 0 ? std::string("mount off") : "mount " + std::to_string(mount);
  return answer;
}

std::array<std::uint8_t, kPetKeySize> called_pet_key(const DemoPet& pet) {
  std::array<std::uint8_t, kPetKeySize> key{};
  // Low byte first, so key[0] is 0x50 and key[3] is 0x21; the species fills the fifth byte.
  for (std::size_t i = 0; i < 4; ++i) key[i] = static_cast<std::uint8_t>(kCalledPetId >> (8 * i));
  key[4] = pet.species;
  return key;
}

// The name is cut to 19 characters, which leaves the last byte of its 20-byte field free. Health
// and mana go out as percentages, not as raw values.
Bytes pet_entry_bytes(const DemoPet& pet) {
  return qm::test::MessageBuilder(kNotifyId, kPetEntryCode)
      .u32(6, kCalledPetId)
      .u8(10, pet.species)
      .text(12, pet.name.substr(0, kPetNameWidth - 1), kPetNameWidth)
      .u8(33, pet.level)
      .u8(34, percent(pet.hp, pet.max_hp))
      .u8(35, percent(pet.mana, pet.max_mana))
      .u8(36, pet.combat_mode)
      .u8(37, pet.quest_mode ? 1 : 0)
      .length(kPetEntrySize)
      .bytes();
}

std::optional<SummonAnswer> answer_pet_line(std::string_view line, const DemoPets& pets, Tile player,
                                            const std::function<bool(Tile)>& free) {
  if (line != kPetLine) return std::nullopt;
  const DemoPet* pet = pet_in_world(pets);
  if (pet == nullptr) return SummonAnswer{{}, "pet refused: none out", std::nullopt};
  // Looked up before any message is built, so a refusal for lack of room sends nothing and leaves
  // the pet where it is.
  const std::optional<Tile> at = pet_tile_near(player, free);
  if (!at) return SummonAnswer{{}, "pet refused: no room", std::nullopt};
  const auto type = static_cast<std::uint16_t>(kPetNpcType);
  SummonAnswer answer;
  // Off the map first: the client reveals only a pet that comes into view.
  answer.messages.push_back(npc_move_bytes(kPetObjectId, -1, -1, type, kFacingSouth, key_text(*pet)));
  answer.messages.push_back(npc_move_bytes(kPetObjectId, static_cast<std::int16_t>(at->x),
                                           static_cast<std::int16_t>(at->y), type, kFacingSouth, key_text(*pet)));
  answer.messages.push_back(pet_entry_bytes(*pet));
  answer.record = "pet " + pet->name + " called at " + tile_text(*at);
  // Set on success alone; answer_summon_line reads it as the sign that the pet really moved.
  answer.pet_at = at;
  return answer;
}

std::optional<SummonAnswer> answer_summon_line(std::string_view line, GameConnection& connection, const DemoMap& ground) {
  if (std::optional<SummonAnswer> answer =
          answer_mount_line(line, connection.drawn_mount, view_of(connection), worn_look(connection.bag))) {
    return answer;
  }
  std::optional<SummonAnswer> answer =
      answer_pet_line(line, connection.pets, {connection.tile_x, connection.tile_y}, [&](Tile t) {
        // The bounds test comes first, so walkable is asked only about tiles inside the map.
        return ground.inside(t.x, t.y) && ground.walkable(t.x, t.y) && !figure_on(connection, t);
      });
  // Named by its list key now, it walks and fights on from where it stands.
  if (answer && answer->pet_at) {
    // pet_at is set only after answer_pet_line found a pet, so pet_in_world is dereferenced here
    // without another null test. The walk's object name becomes the same five-byte key that the
    // move messages used.
    connection.pet_walk = pet_standing(*pet_in_world(connection.pets), connection.map_key, *answer->pet_at);
    const std::array<std::uint8_t, kPetKeySize> key = called_pet_key(*pet_in_world(connection.pets));
    connection.pet_walk.object_name.assign(key.begin(), key.end());
  }
  return answer;
}

}  // namespace qm::dev_world
