/*
 * Keeps the local player's record in one process-wide owning slot and applies the rules for
 * updating it. Entry into the world moves a new record into the slot, which destroys the old one,
 * so plain pointers taken earlier must be replaced by the returned one; the static reset empties
 * the slot too. The free helpers for town, pets and mounts work on what the caller passes in and
 * never look at the slot.
 */
#include "client/world/player/player_record.h"

#include <algorithm>

#include "client/base/static_reset.h"
#include "client/windows/items/item.h"

namespace {

struct TownRow {
  const char* prefix;
  PlayerTownFlags flags;
};

// Tried in order; a town text counts as the first name it begins with.
constexpr TownRow kTowns[] = {
    {"vuzariv", {0, 1, 1}},
    {"vururevid", {1, 1, 1}},
    {"zazuvi", {0, 0, 1}},
    {"zarurodur", {1, 0, 1}},
};
// The citizen flag is 0, so CPlayer::town() answers 0 whatever the other two flags say.
constexpr PlayerTownFlags kNoTown = {1, 1, 0};

[[maybe_unused]] const bool kSlotReset = qm::shared::register_static_reset([] { player_record_slot().reset(); });

}  // namespace

std::array<std::uint8_t, kDrawingBlockSize> empty_drawing_block() {
  std::array<std::uint8_t, kDrawingBlockSize> block{};
  for (std::size_t i = 0; i < kEquipmentWordCount; ++i) {
    // The companion is the second half of each four-byte group: bytes 30 and 31 for the first, 58
    // and 59 for the last. Two 0xFF bytes read as -1 in a signed 16-bit word.
    const std::size_t companion = kFirstEquipmentWord + 4 * i + 2;
    block[companion] = 0xFF;
    block[companion + 1] = 0xFF;
  }
  return block;
}

CPlayer::CPlayer() : drawing(empty_drawing_block()) {}

// Unique pointers destroy in reverse order of declaration: the warehouse
// items, then the bag, then the inventory, then the name.
CPlayer::~CPlayer() = default;

int CPlayer::mount() const {
  const int m = drawing[kDrawingMountByte];
  return m > kHighestMount ? 0 : m;
}

void CPlayer::reset_command_state() {
  dest_x = 0;
  dest_y = 0;
  action = 0;
  // Assigned in place, so `ready`, `last_command_ms` and `pending_commands`, which are references
  // into it, stay valid and see the new values.
  commands = qm::shared::net::PlayerMotionState{};
  predicted_x = -1;
  predicted_y = -1;
  correction_pending = 0;
  turn_side = 0;
  pending_facing = 0;
  busy_until_ms = 0;
  motion.reset();
}

PlayerTownFlags town_flags_for(std::string_view town) {
  for (const TownRow& row : kTowns) {
    // Case matters, and text after the name does not: "zazuvi2" counts as zazuvi. A text shorter
    // than the prefix, an empty one included, cannot match.
    if (town.substr(0, std::string_view(row.prefix).size()) == row.prefix) return row.flags;
  }
  return kNoTown;
}

void apply_town_flags(CPlayer& player, std::string_view town) {
  const PlayerTownFlags flags = town_flags_for(town);
  player.is_hunter = flags.is_hunter;
  player.is_vuzariv = flags.is_vuzariv;
  player.is_citizen = flags.is_citizen;
}

void choose_selected_pet_slot(CPlayer& player, int server_choice) {
  if (server_choice >= 0 && server_choice < static_cast<int>(kPetSlots)) {
    player.selected_pet_slot = static_cast<std::uint8_t>(server_choice);
    return;
  }
  // The range test comes first because it guards the index into `pets`.
  if (player.selected_pet_slot < kPetSlots && player.pets[player.selected_pet_slot].occupied()) return;
  for (std::size_t i = 0; i < kPetSlots; ++i) {
    if (player.pets[i].occupied()) {
      player.selected_pet_slot = static_cast<std::uint8_t>(i);
      return;
    }
  }
}

std::size_t store_mount(CPlayer& player, const MountEntry& entry,
                        const std::array<std::uint8_t, kMountValueCount>& values) {
  // A count that something else left out of range must not index past the table.
  std::size_t count = static_cast<std::size_t>(
      std::clamp<std::int32_t>(player.mount_count, 0, static_cast<std::int32_t>(kMountSlots)));
  // An index equal to the count means "not found", which the branches below rely on.
  std::size_t index = count;
  for (std::size_t i = 0; i < count; ++i) {
    if (player.mounts[i].id == entry.id && player.mounts[i].kind == entry.kind) {
      index = i;
      break;
    }
  }
  // Reached only with all 50 slots used and no match; the count then stays 50. With 3 mounts a new
  // one goes to index 3 and the count becomes 4, while a match keeps both its place and the count.
  if (index == kMountSlots) {
    // The oldest goes; its five values go with it.
    std::move(player.mounts.begin() + 1, player.mounts.end(), player.mounts.begin());
    for (auto& column : player.mount_values) std::move(column.begin() + 1, column.end(), column.begin());
    index = kMountSlots - 1;
  } else if (index == count) {
    ++count;
  }
  player.mounts[index] = entry;
  for (std::size_t v = 0; v < kMountValueCount; ++v) player.mount_values[v][index] = values[v];
  player.mount_count = static_cast<std::int32_t>(count);
  return index;
}

void set_mount_name(MountEntry& entry, std::string_view text) {
  entry.name.fill('\0');
  // One byte is held back for the terminator: a 20-character text keeps its first 15. The fill
  // above clears what a longer earlier name left behind.
  const std::size_t n = std::min(text.size(), entry.name.size() - 1);
  std::copy_n(text.begin(), n, entry.name.begin());
}

std::unique_ptr<CPlayer>& player_record_slot() {
  static std::unique_ptr<CPlayer> slot;
  return slot;
}

CPlayer* renew_player_record() {
  std::unique_ptr<CPlayer>& slot = player_record_slot();
  std::array<std::uint8_t, kDrawingBlockSize> kept{};
  // Copied out before the slot is reassigned, since that destroys the old record.
  if (slot != nullptr) kept = slot->drawing;
  auto fresh = std::make_unique<CPlayer>();
  slot = std::move(fresh);
  // Replaces the block the constructor made, so a first record has zeros in the companion words
  // too, not -1.
  slot->drawing = kept;
  return slot.get();
}
