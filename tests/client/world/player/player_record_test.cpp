// The local player record: its values after creation, the command-state
// reset, what survives a new entry into the world, the mount list, the town
// flags and the pet window's slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"
#include "tests/support/fresh_statics.h"

namespace {

// Compares by value with 0, so it takes arrays of bytes, characters or wider numbers alike. An
// array without elements counts as zero.
template <typename Array>
bool all_zero(const Array& a) {
  return std::all_of(a.begin(), a.end(), [](auto v) { return v == 0; });
}

// Passes one row after another to all_zero, and the lambda takes the row by reference so that
// nothing is copied.
template <typename Table>
bool all_zero_2d(const Table& t) {
  return std::all_of(t.begin(), t.end(), [](const auto& row) { return all_zero(row); });
}

// One row of the defaults table. The value is read as a 64-bit signed number, so -1 and 0xFFFFFFFF
// stay different: a signed 32-bit field holding -1 would not pass for an expected 0xFFFFFFFF.
struct NumberCase {
  const char* name;
  // A plain function pointer is enough because the lambdas from QM_FIELD capture nothing.
  std::int64_t (*read)(const CPlayer&);
  std::int64_t expected;
};

// Gives two initialisers, the name as text and its reader, and the row adds the expected value as
// the third. The argument is pasted after "p.", so a call such as mount() works as well as a
// field.
#define QM_FIELD(member) #member, [](const CPlayer& p) { return static_cast<std::int64_t>(p.member); }

// Most defaults are 0. The rows to watch are ready, which starts at 1, the predicted and crusade
// site coordinates at -1, and equipped_pet_slot at 0xFFFFFFFF, while selected_pet_slot does start
// at 0.
const NumberCase kDefaults[] = {
    {QM_FIELD(dest_x), 0},
    {QM_FIELD(dest_y), 0},
    {QM_FIELD(action), 0},
    {QM_FIELD(ready), 1},
    {QM_FIELD(last_command_ms), 0},
    {QM_FIELD(pending_commands), 0},
    {QM_FIELD(predicted_x), -1},
    {QM_FIELD(predicted_y), -1},
    {QM_FIELD(correction_pending), 0},
    {QM_FIELD(turn_side), 0},
    {QM_FIELD(pending_facing), 0},
    {QM_FIELD(busy_until_ms), 0},
    {QM_FIELD(object_id), 0},
    {QM_FIELD(appearance_type), 0},
    {QM_FIELD(x), 0},
    {QM_FIELD(y), 0},
    {QM_FIELD(direction), 0},
    {QM_FIELD(dash_direction), 0},
    {QM_FIELD(dash_value), 0},
    {QM_FIELD(hp), 0},
    {QM_FIELD(mp), 0},
    {QM_FIELD(sp), 0},
    {QM_FIELD(hunger), 0},
    {QM_FIELD(status_received), 0},
    {QM_FIELD(strength), 0},
    {QM_FIELD(vitality), 0},
    {QM_FIELD(dexterity), 0},
    {QM_FIELD(intelligence), 0},
    {QM_FIELD(magic), 0},
    {QM_FIELD(agility), 0},
    {QM_FIELD(level), 0},
    {QM_FIELD(experience), 0},
    {QM_FIELD(stat_points), 0},
    {QM_FIELD(pk_count), 0},
    {QM_FIELD(enemy_kills), 0},
    {QM_FIELD(contribution), 0},
    {QM_FIELD(reputation), 0},
    {QM_FIELD(super_attacks), 0},
    {QM_FIELD(special_ability_type), 0},
    {QM_FIELD(special_ability_wait_s), 0},
    {QM_FIELD(magic_percent), 0},
    {QM_FIELD(poisoned), 0},
    {QM_FIELD(language_confused), 0},
    {QM_FIELD(frozen), 0},
    {QM_FIELD(attack_mode), 0},
    {QM_FIELD(safe_attack_mode), 0},
    {QM_FIELD(auto_attack_mode), 0},
    {QM_FIELD(alt_held), 0},
    {QM_FIELD(special_ability_ready), 0},
    {QM_FIELD(is_hunter), 0},
    {QM_FIELD(is_vuzariv), 0},
    {QM_FIELD(is_citizen), 0},
    {QM_FIELD(is_game_master), 0},
    {QM_FIELD(crusade_site_x), -1},
    {QM_FIELD(crusade_site_y), -1},
    {QM_FIELD(equipped_pet_slot), 0xFFFFFFFF},
    {QM_FIELD(selected_pet_slot), 0},
    {QM_FIELD(dash_start_ms), 0},
    {QM_FIELD(mount_count), 0},
    {QM_FIELD(mount()), 0},
};

#undef QM_FIELD

// The equipment companion words of a drawing block: bytes 30, 34, ..., 58.
bool is_companion_byte(std::size_t i) {
  // True for the two low-offset bytes of each four-byte step: 30 and 31 give remainders 0 and 1
  // and count, 32 and 33 give 2 and 3 and do not, and the last pair is 58 and 59. The lower bound
  // is tested first because i is unsigned and i - 30 would wrap below 30.
  return i >= 30 && i < 60 && (i - 30) % 4 < 2;
}

// Looks at a record made by its constructor alone. renew_player_record gives a different drawing
// block on a first entry, so the two starting states have separate tests.
TEST(PlayerRecord, FreshRecordHasTheDefaultsOfItsTables) {
  CPlayer p;
  // The field name is streamed because the rows share one source line, and a failure would
  // otherwise not tell which field is wrong.
  for (const NumberCase& c : kDefaults) EXPECT_EQ(c.read(p), c.expected) << c.name;

  EXPECT_TRUE(p.name.empty());
  EXPECT_EQ(p.class_byte, 0);
  EXPECT_TRUE(all_zero(p.pending_stat_changes));
  EXPECT_TRUE(all_zero(p.status)) << "appearance record";
  EXPECT_TRUE(all_zero(p.illusion_appearance));
  EXPECT_TRUE(all_zero(p.illusion_drawing));
  EXPECT_TRUE(all_zero(p.spells_known));
  EXPECT_TRUE(all_zero(p.skill_levels));
  EXPECT_TRUE(all_zero_2d(p.shard_counts));
  EXPECT_TRUE(all_zero_2d(p.fragment_counts));
  EXPECT_TRUE(all_zero_2d(p.slaying_counts));
  EXPECT_TRUE(all_zero(p.pet_bonuses));
  EXPECT_TRUE(all_zero_2d(p.mount_values));
  // The drawing block is the one array here that is not zero throughout: the eight companion words
  // make 16 bytes of 0xFF, and the other 52 of its 68 bytes are 0.
  for (std::size_t i = 0; i < p.drawing.size(); ++i) {
    EXPECT_EQ(p.drawing[i], is_companion_byte(i) ? 0xFF : 0) << "drawing byte " << i;
  }
  // An empty slot is a null pointer; the slots themselves are there from the start, unlike
  // bag_items, which begins with no entries.
  for (const auto& item : p.inventory) EXPECT_EQ(item, nullptr);
  for (const auto& item : p.warehouse) EXPECT_EQ(item, nullptr);
  EXPECT_TRUE(p.bag_items.empty());
}

// The sizes are written as numbers and not through constants such as kMountSlots, so a changed
// constant fails here and does not slip through.
TEST(PlayerRecord, HoldsTheSlotsAndTablesItsTablesSize) {
  CPlayer p;
  EXPECT_EQ(p.inventory.size(), 50u);
  EXPECT_EQ(p.warehouse.size(), 1000u);
  EXPECT_EQ(p.shard_counts.size(), 15u);
  EXPECT_EQ(p.shard_counts[0].size(), 17u);
  EXPECT_EQ(p.fragment_counts.size(), 18u);
  EXPECT_EQ(p.fragment_counts[0].size(), 17u);
  EXPECT_EQ(p.slaying_counts.size(), 9u);
  EXPECT_EQ(p.slaying_counts[0].size(), 20u);
  EXPECT_EQ(p.pets.size(), 3u);
  EXPECT_EQ(p.pet_bonuses.size(), 17u);
  EXPECT_EQ(p.mounts.size(), 50u);
  EXPECT_EQ(p.mount_values.size(), 5u);
  // The first index picks the value and the second the mount, so value 4 of mount 0 is
  // mount_values[4][0].
  EXPECT_EQ(p.mount_values[0].size(), 50u);
  EXPECT_EQ(p.spells_known.size(), 100u);
  EXPECT_EQ(p.skill_levels.size(), 60u);
  EXPECT_EQ(p.drawing.size(), 68u);
  EXPECT_EQ(p.status.size(), 70u);
  EXPECT_EQ(p.illusion_appearance.size(), 70u);
  EXPECT_EQ(p.illusion_drawing.size(), 68u);
  // Reads the length from the member's type, which needs no object. The name must therefore stay a
  // std::array, since tuple_size does not accept a plain C array.
  EXPECT_EQ(std::tuple_size<decltype(PetSlot::name)>::value, 20u);
  EXPECT_EQ(std::tuple_size<decltype(MountEntry::name)>::value, 16u);
}

// An empty slot is not a block of zeros: hunger, spell_slots and combat_mode hold values although
// occupied() is false. Code that looks for a free slot has to ask occupied() and not test these
// fields.
TEST(PlayerRecord, EmptyPetSlotsAreHungerFullWithOneSpellSlot) {
  CPlayer p;
  for (const PetSlot& pet : p.pets) {
    EXPECT_FALSE(pet.occupied());
    EXPECT_EQ(pet.hunger, 100);
    EXPECT_EQ(pet.spell_slots, 1);
    EXPECT_EQ(pet.combat_mode, 1);
    EXPECT_EQ(pet.level, 0);
    EXPECT_EQ(pet.hp, 0);
    EXPECT_EQ(pet.max_hp, 0);
    EXPECT_EQ(pet.mana, 0);
    EXPECT_EQ(pet.max_mana, 0);
    EXPECT_EQ(pet.respawn_at, 0u);
    EXPECT_EQ(pet.pet_class, 0);
    EXPECT_EQ(pet.quest_mode, 0);
    EXPECT_TRUE(all_zero(pet.spells));
    EXPECT_TRUE(all_zero(pet.name));
  }
}

// Code written against the record's first names keeps reading and writing
// the same storage as the names of its tables.
TEST(PlayerRecord, EarlierNamesShareStorageWithTheTableNames) {
  CPlayer p;
  // Addresses are kept as const void* so that pairs of different types fit in one table, for
  // example the commands members beside plain fields of the record.
  struct Alias {
    const char* name;
    const void* first;
    const void* table;
  };
  // For base_stats the two ends are compared, strength at index 0 and agility at index 5. The last
  // row ties magic_percent to element 4 of skill_levels, so writing one changes the other.
  const Alias aliases[] = {
      {"tile_x", &p.tile_x, &p.x},
      {"tile_y", &p.tile_y, &p.y},
      {"player_type", &p.player_type, &p.appearance_type},
      {"appearance", &p.appearance, &p.drawing},
      {"game_master", &p.game_master, &p.is_game_master},
      {"citizen", &p.citizen, &p.is_citizen},
      {"motion_byte", &p.motion_byte, &p.action},
      {"levelup_points", &p.levelup_points, &p.stat_points},
      {"commands.command_ready", &p.commands.command_ready, &p.ready},
      {"commands.unanswered", &p.commands.unanswered, &p.pending_commands},
      {"commands.last_motion_command", &p.commands.last_motion_command, &p.last_command_ms},
      {"combat_mode", &p.combat_mode, &p.attack_mode},
      {"safe_attack", &p.safe_attack, &p.safe_attack_mode},
      {"critical_count", &p.critical_count, &p.super_attacks},
      {"base_stats[0]", &p.base_stats[0], &p.strength},
      {"base_stats[5]", &p.base_stats[5], &p.agility},
      {"skill_levels[4]", &p.skill_levels[4], &p.magic_percent},
  };
  for (const Alias& a : aliases) EXPECT_EQ(a.first, a.table) << a.name;

  // Writes through one name and reads through the other. Byte 26 of the block is where mount()
  // gets its number, so 7 written to appearance[26] comes back as mount 7.
  p.tile_x = 120;
  p.player_type = 4;
  p.appearance[26] = 7;
  EXPECT_EQ(p.x, 120);
  EXPECT_EQ(p.appearance_type, 4);
  EXPECT_EQ(p.mount(), 7);
}

// The cases sit on both sides of the limit: 24 is returned as it is, while 25 and the largest
// byte, 255, both read as 0, the same answer as for no mount.
TEST(PlayerRecord, MountNumberAboveTwentyFourCountsAsNone) {
  const struct {
    std::uint8_t byte;
    int mount;
  } cases[] = {{0, 0}, {1, 1}, {24, 24}, {25, 0}, {255, 0}};
  for (const auto& c : cases) {
    CPlayer p;
    p.drawing[26] = c.byte;
    // The cast prints the byte as a number; a uint8_t sent to the stream would come out as a
    // character.
    EXPECT_EQ(p.mount(), c.mount) << int(c.byte);
  }
}

// Gives the command fields values other than their defaults first, so one that the reset leaves
// out keeps its odd value and fails. Position, hp and the drawing block are set too, to show that
// they stay.
TEST(PlayerRecord, ResetCommandStateRestoresTheCommandDefaultsOnly) {
  CPlayer p;
  p.dest_x = 5;
  p.dest_y = 6;
  p.action = 2;
  p.ready = 0;
  p.last_command_ms = 1234;
  p.pending_commands = 2;
  p.predicted_x = 10;
  p.predicted_y = 11;
  p.correction_pending = 1;
  p.turn_side = 1;
  p.pending_facing = 3;
  p.busy_until_ms = 999;
  // The reset reaches into the nested motion member as well, and its state_word goes back to 256,
  // not to 0.
  p.motion.state_word = 7;
  p.x = 40;
  p.hp = 33;
  p.drawing[26] = 3;

  p.reset_command_state();

  EXPECT_EQ(p.dest_x, 0);
  EXPECT_EQ(p.dest_y, 0);
  EXPECT_EQ(p.action, 0);
  EXPECT_EQ(p.ready, 1);
  EXPECT_EQ(p.last_command_ms, 0u);
  EXPECT_EQ(p.pending_commands, 0);
  EXPECT_EQ(p.predicted_x, -1);
  EXPECT_EQ(p.predicted_y, -1);
  EXPECT_EQ(p.correction_pending, 0);
  EXPECT_EQ(p.turn_side, 0);
  EXPECT_EQ(p.pending_facing, 0);
  EXPECT_EQ(p.busy_until_ms, 0u);
  EXPECT_EQ(p.motion.state_word, 256);
  EXPECT_EQ(p.x, 40) << "not command state";
  EXPECT_EQ(p.hp, 33) << "not command state";
  EXPECT_EQ(p.mount(), 3) << "not command state";
}

// An item that counts its own destruction.
class CountedItem : public CItem {
 public:
  // The counter is shared by reference, so many items can add to one total.
  explicit CountedItem(int& destroyed) : destroyed_(destroyed) {}
  // Override compiles only if the base destructor is virtual, and that is what lets a
  // unique_ptr<CItem> run this body when it deletes the item.
  ~CountedItem() override { ++destroyed_; }

 private:
  // Refers to a variable of the test, which has to outlive the last item because the destructor
  // still writes to it.
  int& destroyed_;
};

// With no earlier record to copy from, the drawing block becomes zero throughout, including the
// companion words that the constructor sets to 0xFF. Other fields keep their constructor defaults,
// such as -1 and 0xFFFFFFFF.
TEST(PlayerRecordEntry, FirstEntryGivesAZeroDrawingBlock) {
  qm::test::FreshStatics fresh;
  CPlayer* p = renew_player_record();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(player_record_slot().get(), p);
  EXPECT_TRUE(all_zero(p->drawing)) << "companion words too";
  EXPECT_EQ(p->ready, 1);
  EXPECT_EQ(p->predicted_x, -1);
  EXPECT_EQ(p->equipped_pet_slot, 0xFFFFFFFFU);
}

// Entering the world again builds a new record and carries over the drawing block alone. The
// fields changed below must come back at their defaults, though one of the arrays among them,
// illusion_drawing, has the same size as the block that is kept.
TEST(PlayerRecordEntry, ReEntryKeepsOnlyTheDrawingBlock) {
  qm::test::FreshStatics fresh;
  CPlayer* first = renew_player_record();
  // Writes 1 to 68, so the bytes are distinct and none is 0; a byte that was lost, shifted or
  // cleared would show in the comparison.
  for (std::size_t i = 0; i < first->drawing.size(); ++i) first->drawing[i] = static_cast<std::uint8_t>(i + 1);
  // A copy, because the next renew_player_record frees the first record and the pointer to it must
  // not be read afterwards.
  const auto drawn = first->drawing;
  first->name = "Hero";
  first->x = 55;
  first->hp = 70;
  first->level = 12;
  first->status.fill(9);
  first->illusion_drawing.fill(4);
  first->ready = 0;
  first->predicted_x = 3;
  first->equipped_pet_slot = 1;
  first->is_citizen = 1;
  first->mount_count = 4;
  // Stored in the same place as magic_percent, and checked under that name after the new entry.
  first->skill_levels[4] = 100;

  CPlayer* second = renew_player_record();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(player_record_slot().get(), second);
  EXPECT_EQ(second->drawing, drawn);
  EXPECT_TRUE(second->name.empty());
  EXPECT_EQ(second->x, 0);
  EXPECT_EQ(second->hp, 0);
  EXPECT_EQ(second->level, 0);
  EXPECT_TRUE(all_zero(second->status));
  EXPECT_TRUE(all_zero(second->illusion_drawing));
  EXPECT_EQ(second->ready, 1);
  EXPECT_EQ(second->predicted_x, -1);
  EXPECT_EQ(second->equipped_pet_slot, 0xFFFFFFFFU);
  EXPECT_EQ(second->is_citizen, 0);
  EXPECT_EQ(second->mount_count, 0);
  EXPECT_EQ(second->magic_percent, 0);

  // A third stay starts from the second's block, not the first's.
  second->drawing.fill(0x21);
  // The pointer to the second record is dead from here on. Bytes 0 and 67 are the two ends of the
  // block, so the whole length has to be carried over.
  CPlayer* third = renew_player_record();
  EXPECT_EQ(third->drawing[0], 0x21);
  EXPECT_EQ(third->drawing[67], 0x21);
}

// The record owns its items through unique_ptr, so replacing it must delete what the inventory,
// the warehouse and the bag still hold. Any of them left out would lower the count.
TEST(PlayerRecordEntry, ReEntryFreesTheOldRecordsItems) {
  qm::test::FreshStatics fresh;
  int destroyed = 0;
  CPlayer* old = renew_player_record();
  for (auto& slot : old->inventory) slot = std::make_unique<CountedItem>(destroyed);
  for (auto& slot : old->warehouse) slot = std::make_unique<CountedItem>(destroyed);
  for (int i = 0; i < 3; ++i) old->bag_items.push_back(std::make_unique<CountedItem>(destroyed));

  CPlayer* fresh_record = renew_player_record();
  // The sum is 1053: one item for each of the 50 inventory and 1000 warehouse slots, and three in
  // the bag.
  EXPECT_EQ(destroyed, 50 + 1000 + 3);
  for (const auto& item : fresh_record->inventory) EXPECT_EQ(item, nullptr);
  EXPECT_TRUE(fresh_record->bag_items.empty());
}

// Shows that the record does not outlast a FreshStatics scope, so a block of 3s from one test
// cannot turn up as the carried-over block of the next.
TEST(PlayerRecordEntry, StaticResetDropsTheRecord) {
  {
    // Lives in its own braces so that its destructor has run before the slot is looked at.
    qm::test::FreshStatics fresh;
    renew_player_record()->drawing.fill(3);
  }
  EXPECT_EQ(player_record_slot(), nullptr);
  // Clears away the record made by the next line, which would otherwise stay in the static slot
  // for later tests.
  qm::test::FreshStatics fresh;
  EXPECT_TRUE(all_zero(renew_player_record()->drawing)) << "a first entry again";
}

// Derives the value from the id, 7 giving 70, so a test can tell whether an entry's fields moved
// together when the list shifts.
MountEntry mount(std::int32_t id, std::uint8_t kind) {
  MountEntry m;
  m.id = id;
  m.kind = kind;
  m.value = id * 10;
  return m;
}

// Five consecutive bytes starting at the id: 7 gives 7, 8, 9, 10 and 11. The sums are ints, and
// the casts are needed because braces do not allow them to narrow to bytes.
std::array<std::uint8_t, kMountValueCount> mount_values_for(std::int32_t id) {
  const auto b = static_cast<std::uint8_t>(id);
  return {b, static_cast<std::uint8_t>(b + 1), static_cast<std::uint8_t>(b + 2),
          static_cast<std::uint8_t>(b + 3), static_cast<std::uint8_t>(b + 4)};
}

// A mount is known by id and kind together. A known pair is overwritten in place, a new one goes
// to the end, and the index used is returned, so the fourth call returns 0 and leaves the count at
// 3.
TEST(PlayerRecordMounts, AppendsNewAndUpdatesSameIdAndKind) {
  CPlayer p;
  EXPECT_EQ(store_mount(p, mount(7, 1), mount_values_for(7)), 0u);
  EXPECT_EQ(store_mount(p, mount(8, 1), mount_values_for(8)), 1u);
  EXPECT_EQ(store_mount(p, mount(7, 2), mount_values_for(9)), 2u) << "same id, other kind";
  MountEntry renamed = mount(7, 1);
  set_mount_name(renamed, "Storm");
  renamed.value = 555;
  EXPECT_EQ(store_mount(p, renamed, mount_values_for(40)), 0u);
  EXPECT_EQ(p.mount_count, 3);
  EXPECT_EQ(p.mounts[0].value, 555);
  EXPECT_STREQ(p.mounts[0].name.data(), "Storm");
  EXPECT_EQ(p.mount_values[0][0], 40);
  EXPECT_EQ(p.mount_values[4][0], 44);
  EXPECT_EQ(p.mounts[2].kind, 2);
}

// In a full list the entries move down by one and the new one takes the last index. After ids 1 to
// 50, storing 51 puts id 2 at index 0 and id 51 at index 49.
TEST(PlayerRecordMounts, FiftyFirstMountDropsTheOldest) {
  CPlayer p;
  for (int id = 1; id <= 50; ++id) store_mount(p, mount(id, 1), mount_values_for(id));
  ASSERT_EQ(p.mount_count, 50);

  EXPECT_EQ(store_mount(p, mount(51, 1), mount_values_for(51)), 49u);
  EXPECT_EQ(p.mount_count, 50);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(p.mounts[i].id, i + 2) << i;
    EXPECT_EQ(p.mounts[i].value, (i + 2) * 10) << i;
    // The values lie in five rows beside the list, and the rows have to shift along with it. Index
    // 0 now holds id 2, so its values run from 2 to 6.
    for (std::size_t v = 0; v < kMountValueCount; ++v) {
      EXPECT_EQ(p.mount_values[v][i], static_cast<std::uint8_t>(i + 2 + v)) << i << "/" << v;
    }
  }

  // An update of a kept entry in a full list drops nothing.
  EXPECT_EQ(store_mount(p, mount(30, 1), mount_values_for(3)), 28u);
  EXPECT_EQ(p.mount_count, 50);
  EXPECT_EQ(p.mounts[0].id, 2);
}

// A negative count and counts above 50 are stored before the call. The returned index must still
// fit the list, and the count must be back between 1 and 50 afterwards.
TEST(PlayerRecordMounts, CountOutOfRangeNeverIndexesPastTheList) {
  const std::int32_t counts[] = {-5, 51, 1000};
  for (std::int32_t count : counts) {
    CPlayer p;
    p.mount_count = count;
    const std::size_t index = store_mount(p, mount(3, 1), mount_values_for(3));
    EXPECT_LT(index, kMountSlots) << count;
    EXPECT_GE(p.mount_count, 1) << count;
    EXPECT_LE(p.mount_count, 50) << count;
  }
}

TEST(PlayerRecordMounts, NameKeepsFifteenBytesAndAClosingZero) {
  MountEntry m;
  set_mount_name(m, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_STREQ(m.name.data(), "ABCDEFGHIJKLMNO");
  // The shorter name has to clear what the longer one left: index 14 held 'O' and must now be
  // zero, not just the byte right after "Ox".
  set_mount_name(m, "Ox");
  EXPECT_STREQ(m.name.data(), "Ox");
  EXPECT_EQ(m.name[2], '\0');
  EXPECT_EQ(m.name[14], '\0');
}

// The text must begin with a whole town name in the same case, so "vuzariv_east" matches while
// "vuz", "Vuzariv" and a leading space do not. Without a match is_citizen is 0 and the other two
// flags are both 1, so those two mean little unless is_citizen is read with them.
TEST(PlayerRecordTown, FlagsFollowTheFirstTownNameTheTextBeginsWith) {
  const struct {
    const char* town;
    std::uint8_t hunter, vuzariv, citizen;
  } cases[] = {
      {"vuzariv", 0, 1, 1},
      {"vuzariv_east", 0, 1, 1},
      {"vururevid", 1, 1, 1},
      {"vururevid2", 1, 1, 1},
      {"zazuvi", 0, 0, 1},
      {"zazuvihall", 0, 0, 1},
      {"zarurodur", 1, 0, 1},
      {"", 1, 1, 0},
      {"elsewhere", 1, 1, 0},
      {"vuz", 1, 1, 0},
      {"Vuzariv", 1, 1, 0},
      {" vuzariv", 1, 1, 0},
  };
  for (const auto& c : cases) {
    CPlayer p;
    // 7 is neither of the two results, so a flag the function fails to write is noticed whether 0
    // or 1 is expected.
    p.is_hunter = 7;
    p.is_vuzariv = 7;
    p.is_citizen = 7;
    apply_town_flags(p, c.town);
    EXPECT_EQ(p.is_hunter, c.hunter) << '"' << c.town << '"';
    EXPECT_EQ(p.is_vuzariv, c.vuzariv) << '"' << c.town << '"';
    EXPECT_EQ(p.is_citizen, c.citizen) << '"' << c.town << '"';
    EXPECT_EQ(p.citizen, c.citizen) << "earlier name";
  }
}

// The order of choice is: a server choice from 0 to 2, even for an empty slot; then the slot
// already shown if it is occupied; then the first occupied one; else no change. In the last case
// choice 7 and shown slot 9 are both out of range, so slot 1 with species 2 is taken.
TEST(PlayerRecordPets, ShownSlotAfterThePetNotification) {
  const struct {
    const char* what;
    std::array<std::uint8_t, 3> species;
    std::uint8_t shown_before;
    int server_choice;
    std::uint8_t shown_after;
  } cases[] = {
      {"server's choice", {0, 0, 0}, 0, 2, 2},
      {"server's choice 0", {0, 5, 0}, 1, 0, 0},
      {"keeps an occupied shown slot", {3, 4, 0}, 1, -1, 1},
      {"first occupied slot", {0, 0, 6}, 0, 3, 2},
      {"none occupied: unchanged", {0, 0, 0}, 1, -1, 1},
      {"out-of-range shown slot", {0, 2, 0}, 9, 7, 1},
  };
  for (const auto& c : cases) {
    CPlayer p;
    // A species other than 0 is what makes a slot occupied in these cases.
    for (std::size_t i = 0; i < 3; ++i) p.pets[i].species = c.species[i];
    p.selected_pet_slot = c.shown_before;
    choose_selected_pet_slot(p, c.server_choice);
    EXPECT_EQ(p.selected_pet_slot, c.shown_after) << c.what;
  }
}

}  // namespace
