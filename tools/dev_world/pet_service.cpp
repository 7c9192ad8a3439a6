// Pet commands of the development server and the pet list it answers with.
#include "tools/dev_world/pet_service.h"

#include <algorithm>
#include <cstring>

#include "client/net/messages.h"
#include "tools/dev_world/crowd.h"
#include "tests/support/message_builder.h"

namespace qm::dev_world {
namespace {

constexpr std::uint32_t kNotifyId = 0x0FA314D0;
constexpr std::uint32_t kCommandId = 0x0FA314DC;
constexpr std::size_t kLongCommandSize = 69;
constexpr std::size_t kSlotsAt = 10;
constexpr std::size_t kSlotSize = 60;
constexpr std::size_t kListSize = 258;
constexpr std::size_t kNameWidth = 20;
constexpr std::size_t kMaxName = 20;
constexpr std::uint64_t kDemoRespawnMs = 30000;
constexpr int kMaxLevel = 5;
constexpr int kMage = 3;
constexpr int kHunter = 2;
constexpr std::int32_t kFeedHunger = 30;

std::int32_t i32_at(const Bytes& m, std::size_t at) {
  return static_cast<std::int32_t>(qm::shared::net::get_u32(m.data() + at));
}

// A set timer counts as dead even after it has run out, so a pet stays dead until the equip action
// clears the timer.
bool dead(const DemoPet& pet) { return pet.hp < 1 || pet.respawn_at_ms != 0; }
// Covers just the waiting time. With the timer at 30000, 29999 is still respawning and 30000 is
// not, though dead() holds until the pet is equipped.
bool respawning(const DemoPet& pet, std::uint64_t now) { return pet.respawn_at_ms != 0 && now < pet.respawn_at_ms; }

std::string refused(const std::string& what) { return what + " refused"; }

}  // namespace

DemoPets demo_pets(std::uint64_t now_ms, const std::vector<std::uint8_t>& known_spells) {
  DemoPets pets;
  DemoPet& rabbit = pets.slots[0];
  // The values are positional, so they must follow the field order of DemoPet.
  rabbit = {1, "Bunny", 3, 420, 500, 80, 0, 0, 0, 1, {}, 1, false, 1};
  DemoPet& mage = pets.slots[1];
  mage = {kEquippedDemoPetSpecies, "Azzy", 1, 260, 300, 45, 40, 60, 0, kMage, {}, 2, false, 1};
  // Takes at most two known spells, one for each spell slot this pet has open; with fewer known,
  // the rest stay as they were.
  for (std::size_t i = 0; i < known_spells.size() && i < 2; ++i) mage.spells[i] = known_spells[i];
  DemoPet& cat = pets.slots[2];
  // Starts with no health and a timer 30 seconds ahead, so feeding, renaming and upgrading are
  // refused until it is equipped after the wait.
  cat = {2, "Whiskers", 0, 0, 200, 25, 0, 0, now_ms + kDemoRespawnMs, kHunter, {}, 1, true, 0};
  // The Mage is out: its kind speaks and sparks with its own sounds.
  pets.equipped = 1;
  return pets;
}

// Gives the equipped pet if it can be shown: an index past the slots means none is out, and a dead
// pet or one of species 3 or below gives null as well. The pointer leads into `pets`, so it must
// not outlive it.
const DemoPet* pet_in_world(const DemoPets& pets) {
  if (pets.equipped >= pets.slots.size()) return nullptr;
  const DemoPet& pet = pets.slots[pets.equipped];
  return pet.species > 3 && !dead(pet) ? &pet : nullptr;
}

// Returns the first free tile in the fixed order below, or no value when all eight are taken.
// `free` must hold a function, as it is called without a test.
std::optional<Tile> pet_tile_near(Tile owner, const std::function<bool(Tile)>& free) {
  // The corners first: the tiles straight beside the owner are where a
  // player steps first and where arrival gifts lie.
  constexpr std::array<Tile, 8> kAround{{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {0, -1}, {-1, 0}, {1, 0}, {0, 1}}};
  for (const Tile step : kAround) {
    const Tile t{owner.x + step.x, owner.y + step.y};
    if (free(t)) return t;
  }
  return std::nullopt;
}

// Only the first five bytes of the name are sent, so Whiskers would arrive as Whisk.
Bytes pet_arrival_bytes(const DemoPet& pet, Tile tile) {
  constexpr std::uint8_t kFacingSouth = 5;
  return npc_move_bytes(kPetObjectId, static_cast<std::int16_t>(tile.x), static_cast<std::int16_t>(tile.y),
                        static_cast<std::uint16_t>(kPetNpcType), kFacingSouth, pet.name.substr(0, 5));
}

// Writes each slot as a block of 60 bytes, starting at 10, 70 and 130. Empty slots are written
// too, with their species of 0, so a block's position always tells its slot.
Bytes pet_list_bytes(const DemoPets& pets, std::uint64_t now_ms) {
  qm::test::MessageBuilder m(kNotifyId, kPetListCode);
  m.u32(6, pets.equipped);
  for (std::size_t i = 0; i < pets.slots.size(); ++i) {
    const DemoPet& pet = pets.slots[i];
    const std::size_t at = kSlotsAt + i * kSlotSize;
    // Rounds up to whole seconds: 29001 ms left gives 30, and 1 ms still gives 1, so 0 means the
    // wait is over. Testing respawning() first also keeps the unsigned subtraction from wrapping.
    const std::int32_t seconds =
        respawning(pet, now_ms) ? static_cast<std::int32_t>((pet.respawn_at_ms - now_ms + 999) / 1000) : 0;
    m.u8(at, pet.species).text(at + 1, pet.name, kNameWidth).u8(at + 22, pet.level);
    m.i32(at + 23, pet.hp).i32(at + 27, pet.max_hp).i32(at + 31, pet.hunger);
    m.i32(at + 35, pet.mana).i32(at + 39, pet.max_mana).i32(at + 43, seconds);
    m.u8(at + 47, pet.pet_class);
    // One byte for each spell from offset 48; the slot count follows at 51, so there is room for
    // three.
    for (std::size_t s = 0; s < pet.spells.size(); ++s) m.u8(at + 48 + s, pet.spells[s]);
    m.u8(at + 51, pet.spell_slots).i32(at + 52, pet.quest_mode ? 1 : 0).u8(at + 56, pet.combat_mode);
  }
  m.length(kListSize);
  return m.bytes();
}

bool is_pet_message(const Bytes& message) {
  if (message.size() < 6 || qm::shared::net::get_u32(message.data()) != kCommandId ||
      qm::shared::net::get_u16(message.data() + 4) != kPetCommand) {
    return false;
  }
  // Other actions of the command are not the pet window's; they stay unserved.
  if (message.size() < 15) return true;
  const std::int32_t action = i32_at(message, 11);
  // Action 6 is left out because is_pet_arrival picks it up.
  return (action >= 1 && action <= 5) || (action >= 7 && action <= 11);
}

bool is_pet_arrival(const Bytes& message) {
  constexpr std::int32_t kArrivalAction = 6;
  return message.size() >= 15 && qm::shared::net::get_u32(message.data()) == kCommandId &&
         qm::shared::net::get_u16(message.data() + 4) == kPetCommand && i32_at(message, 11) == kArrivalAction;
}

// Applies one action to the pet in one slot. Success and refusal both end with a fresh list, so
// the client returns to the server's state either way; only a short message gets no list. A
// refused action leaves the pet as it was.
PetAnswer answer_pet_message(DemoPets& pets, const Bytes& message, std::uint64_t now_ms,
                             const std::vector<std::uint8_t>& known_spells) {
  PetAnswer answer;
  // The last field read starts at 65 and is four bytes long, so the full 69 bytes are needed.
  if (message.size() < kLongCommandSize) {
    answer.record = "short pet command";
    return answer;
  }
  const std::int32_t action = i32_at(message, 11);
  const std::int32_t slot = i32_at(message, 15);
  const std::int32_t b = i32_at(message, 19);
  const std::int32_t c = i32_at(message, 65);
  // The range is tested before the cast, as a negative slot would turn into a huge index. Species
  // 0 marks an empty slot.
  if (slot < 0 || slot > 2 || pets.slots[static_cast<std::size_t>(slot)].species == 0) {
    answer.record = "no pet in slot " + std::to_string(slot);
    answer.messages.push_back(pet_list_bytes(pets, now_ms));
    return answer;
  }
  DemoPet& pet = pets.slots[static_cast<std::size_t>(slot)];
  const std::string who = pet.name + " ";
  switch (action) {
    case 1:
      if (dead(pet)) {
        answer.record = refused(who + "feed");
        break;
      }
      // A higher value means better fed: 80 + 30 is stored as 100.
      pet.hunger = std::min(pet.hunger + kFeedHunger, 100);
      // Feeding also heals a fifth of full health: 420 of 500 would become 520 and is held at 500.
      pet.hp = std::min(pet.hp + pet.max_hp / 5, pet.max_hp);
      answer.record = who + "fed";
      break;
    case 2: {
      const char* text = reinterpret_cast<const char*>(message.data() + 23);
      // The field runs from 23 to 64 and may lack a closing zero, hence the limit of 42. A name
      // over 20 bytes is refused, not cut, since the list has 20 bytes for it.
      const std::string name(text, strnlen(text, 42));
      if (dead(pet) || name.empty() || name.size() > kMaxName) {
        answer.record = refused(who + "rename");
        break;
      }
      pet.name = name;
      answer.record = "renamed to " + name;
      break;
    }
    case 3:
      if (dead(pet) || pet.level >= kMaxLevel) {
        answer.record = refused(who + "upgrade");
        break;
      }
      ++pet.level;
      answer.record = who + "upgraded to " + std::to_string(pet.level);
      break;
    case 4:
      // Only a running timer refuses. A pet whose wait is over is still dead and is revived below
      // before it goes out.
      if (respawning(pet, now_ms)) {
        answer.record = refused(who + "equip");
        break;
      }
      // A pet back from death stands up with full health.
      if (dead(pet)) {
        pet.hp = pet.max_hp;
        pet.respawn_at_ms = 0;
      }
      // Takes the place of the pet that was out, as a single index holds the equipped one.
      pets.equipped = static_cast<std::uint32_t>(slot);
      answer.record = who + "equipped";
      break;
    case 5:
      // Without this test, naming another slot would put away the pet that is really out.
      if (pets.equipped != static_cast<std::uint32_t>(slot)) {
        answer.record = refused(who + "unequip");
        break;
      }
      pets.equipped = kNoPetEquipped;
      answer.record = who + "unequipped";
      break;
    case 7:
      // Class 0 means none chosen yet, so a class can be set once and not changed afterwards.
      if (pet.pet_class != 0 || b < 1 || b > 3) {
        answer.record = refused(who + "class");
        break;
      }
      pet.pet_class = static_cast<std::uint8_t>(b);
      // A new mage without a mana pool gets a full one of 60; an existing pool is kept.
      if (b == kMage && pet.max_mana < 1) pet.mana = pet.max_mana = 60;
      answer.record = who + "class " + std::to_string(b);
      break;
    case 8: {
      // Spell 0 clears a slot and needs no knowledge. The value is compared before it is narrowed
      // to a byte, so 257 does not pass as spell 1.
      const bool known = c == 0 || std::find(known_spells.begin(), known_spells.end(), c) != known_spells.end();
      // Slots count from 0, so with two open only 0 and 1 are accepted.
      if (pet.pet_class != kMage || b < 0 || b >= pet.spell_slots || !known) {
        answer.record = refused(who + "spell");
        break;
      }
      pet.spells[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(c);
      answer.record = who + "spell " + std::to_string(b) + " = " + std::to_string(c);
      break;
    }
    case 9:
      if (pet.pet_class != kHunter) {
        answer.record = refused(who + "quest mode");
        break;
      }
      pet.quest_mode = !pet.quest_mode;
      answer.record = who + "quest mode " + (pet.quest_mode ? "on" : "off");
      break;
    case 10:
      if (b < 0 || b > 2) {
        answer.record = refused(who + "combat mode");
        break;
      }
      pet.combat_mode = static_cast<std::uint8_t>(b);
      answer.record = who + "combat mode " + std::to_string(b);
      break;
    case 11:
      // Three is the limit because a pet's block in the list has three spell bytes.
      if (pet.pet_class != kMage || pet.spell_slots >= 3) {
        answer.record = refused(who + "unlock");
        break;
      }
      ++pet.spell_slots;
      answer.record = who + "spell slots " + std::to_string(pet.spell_slots);
      break;
    default: answer.record = refused(who + "action " + std::to_string(action)); break;
  }
  answer.messages.push_back(pet_list_bytes(pets, now_ms));
  return answer;
}

}  // namespace qm::dev_world
