// The item name index answers exactly what a walk of the item table in id
// order answers, and follows the table when the server sends it again.
#include "client/core/item_name_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/core/static_data/config_cache.h"
#include "client/windows/items/item.h"
#include "tests/client/game_fixture.h"
#include "tests/support/net_static_data.h"
#include "tests/support/temp_dir.h"

namespace {

using Table = ItemNameIndex::Table;

// The walks the index replaces: the first id 1..6999 whose name matches.
std::uint16_t scan_exact(const Table& table, const std::string& name) {
  // Starting at 1 leaves slot 0 out, and the smaller of table size and 7000 keeps a short table
  // within bounds.
  for (std::size_t id = 1; id < std::min<std::size_t>(table.size(), 7000); ++id) {
    if (table[id] != nullptr && table[id]->name == name) return static_cast<std::uint16_t>(id);
  }
  return 0;
}
// Compares all 41 bytes, not just up to the first zero. A short name is padded with zeros and a
// longer one is cut, so "Sword" and "Sword\0x" differ while two names with the same first 41 bytes
// are equal.
std::uint16_t scan_field(const Table& table, const char* field) {
  for (std::size_t id = 1; id < std::min<std::size_t>(table.size(), 7000); ++id) {
    if (table[id] == nullptr) continue;
    std::array<char, 41> padded{};
    std::memcpy(padded.data(), table[id]->name.data(), std::min(table[id]->name.size(), padded.size()));
    if (std::memcmp(padded.data(), field, padded.size()) == 0) return static_cast<std::uint16_t>(id);
  }
  return 0;
}
// Longer than the 41 compared bytes, so a long probe leaves other bytes behind the field, and
// these must not affect the answer.
std::array<char, 48> field_of(const std::string& name) {
  std::array<char, 48> out{};
  std::memcpy(out.data(), name.data(), std::min(name.size(), out.size()));
  return out;
}

std::unique_ptr<CItem> named(const std::string& name) {
  auto item = std::make_unique<CItem>();
  item->name = name;
  return item;
}

TEST(ItemNameIndex, AnswersAsTheIdOrderWalkDoes) {
  Table table(7000);
  // A few hundred names over most of the table: every name many times, at
  // ids in no order, with the odd forms a record can hold.
  std::vector<std::string> names;
  // 7 and 300 share no factor, so i * 7 % 300 gives each number from 0 to 299 once, out of order.
  for (int i = 0; i < 300; ++i) names.push_back("Item " + std::to_string(i * 7 % 300));
  names.push_back(std::string("Sword\0x", 7));
  // These three names agree in their first 41 bytes: the exact lookup must tell them apart, while
  // the field lookup gives them all the same smallest id.
  names.push_back(std::string(41, 'L'));
  names.push_back(std::string(41, 'L') + "onger");
  names.push_back(std::string(50, 'L'));
  names.push_back("");
  names.push_back("sword");
  names.push_back("Sword");
  // A fixed seed builds the same table on every run, and the unsigned arithmetic wraps by
  // definition.
  std::uint32_t seed = 12345;
  for (std::size_t id = 0; id < table.size(); ++id) {
    seed = seed * 1103515245u + 12345u;
    if ((seed >> 16) % 4 == 0) continue;  // a quarter of the slots stay empty
    table[id] = named(names[(seed >> 8) % names.size()]);
  }
  // Set after the loop, which also visits slot 0 and could overwrite it.
  table[0] = named("Only in slot 0");

  ItemNameIndex index;
  std::vector<std::string> probes = names;
  for (const char* absent : {"Only in slot 0", "Item", "Item 1000", "SWORD", "Sword\0", "Item 12 "}) {
    probes.emplace_back(absent);
  }
  // Both lookups share one index and are checked against the plain walks, so the smallest id must
  // win wherever a name repeats.
  for (const std::string& probe : probes) {
    SCOPED_TRACE(probe);
    EXPECT_EQ(index.first_id(table, probe), scan_exact(table, probe));
    const auto field = field_of(probe);
    EXPECT_EQ(index.first_id_of_field(table, field.data()), scan_field(table, field.data()));
  }
  EXPECT_EQ(index.first_id(table, "Only in slot 0"), 0) << "slot 0 never holds a definition";
  EXPECT_EQ(index.first_id_of_field(table, nullptr), 0);
}

TEST(ItemNameIndex, FollowsTheTableOnceMarkedStale) {
  Table table(7000);
  table[40] = named("Torch");
  ItemNameIndex index;
  EXPECT_EQ(index.first_id(table, "Torch"), 40);
  // Id 7 is smaller than 40 and would win a fresh walk, but the index keeps the answer from its
  // first lookup until mark_stale is called.
  table[7] = named("Torch");
  EXPECT_EQ(index.first_id(table, "Torch"), 40) << "unchanged until told";
  index.mark_stale();
  EXPECT_EQ(index.first_id(table, "Torch"), 7);
  // Emptying one slot and renaming the other leaves no "Torch", so an entry kept from the earlier
  // build would show here.
  table[7].reset();
  table[40] = named("Lamp");
  index.mark_stale();
  EXPECT_EQ(index.first_id(table, "Torch"), 0);
  EXPECT_EQ(index.first_id(table, "Lamp"), 40);
  Table small(3);
  small[2] = named("Lamp");
  index.mark_stale();
  EXPECT_EQ(index.first_id(small, "Lamp"), 2) << "a short table is read as far as it goes";
}

class ItemNamesFromTheServer : public ::testing::Test {
 protected:
  void SetUp() override { ConfigCache::get().init_at((dir.path() / "cache").string()); }
  void TearDown() override {
    for (int n = 0; n < 8; ++n) ConfigCache::get().clear_pending(n);
  }
  void send(const std::vector<qm::test::Bytes>& records, std::uint16_t total, std::uint16_t packet = 0) {
    const qm::test::Bytes m = qm::test::table_message(kItems, records, total, packet);
    game.on_static_data_message(kItems, m.data(), m.size());
  }
  std::uint16_t id_of(const std::string& name) const { return game.find_item_id_named(name); }

  static constexpr std::uint32_t kItems = 0x0FA314D9;
  qm::test::TempDir dir;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
};

TEST_F(ItemNamesFromTheServer, RenamedAndAddedItemsAreFoundAfterAReload) {
  using qm::test::item_record;
  send({item_record(5, "Sword"), item_record(9, "Shield")}, 2);
  EXPECT_EQ(id_of("Sword"), 5);
  EXPECT_EQ(id_of("Shield"), 9);
  EXPECT_EQ(id_of("Blade"), 0);

  // Id 5 loses the name "Sword" and id 3 gains it, so both the old and the new name must be looked
  // up afresh.
  send({item_record(5, "Blade"), item_record(3, "Sword")}, 3);
  EXPECT_EQ(id_of("Sword"), 3);
  EXPECT_EQ(id_of("Blade"), 5);
  // Packet 1 changes the table after lookups have already been answered, so the index has to
  // follow later packets as well as the first.
  send({item_record(2, "Shield")}, 4, 1);
  EXPECT_EQ(id_of("Shield"), 2) << "a later part of the table";
  const auto field = field_of("Shield");
  EXPECT_EQ(game.find_item_id_by_name(field.data()), 2);
}

}  // namespace
