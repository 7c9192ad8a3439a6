// Cost of naming a full inventory with its attributes each frame: 50 mixed
// instances (upgraded, Strong, slaying, epic and fragile, pouches, tablets,
// plain) through the text builder, beside joining the 50 bare definition
// names. One run prints both and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "client/core/game_records.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"

namespace {

// The loops in both benchmarks index ids and attributes up to this count without a check, so the
// constructor must push exactly this many of each. It must also stay above 20, because slots 10
// and 20 are overwritten by index.
constexpr int kItems = 50;

// A clock that stands still keeps any text that depends on the time the same in every frame and
// every run.
std::int64_t server_now() { return 1000000; }

// Owns everything the shared text builder is pointed at, so it has to stay at one address and
// outlive every call to the builder made by the benchmarks.
struct Inventory {
  Inventory() {
    // Definitions are stored at the index equal to their id, and indexing does not grow the table,
    // so it must first be sized past the largest id used, 5950.
    table.resize(7000);
    const char* names[] = {"Long Sword+2", "Plate Mail", "Ring", "Iron Ore", "Cape", "Great Axe", "Helm"};
    const std::int8_t positions[] = {8, 2, 10, 0, 12, 9, 1};
    for (int i = 0; i < kItems; ++i) {
      const auto id = static_cast<std::int16_t>(100 + i);
      auto def = std::make_unique<CItem>();
      def->id = id;
      def->name = names[i % 7];
      def->equip_position = positions[i % 7];
      def->type = i % 7 == 3 ? 3 : 0;
      table[static_cast<std::size_t>(id)] = std::move(def);
      ItemAttributes a;
      a.upgrade_level = static_cast<std::uint8_t>(i % 4);
      // Every fifth item has no primary attribute. The others get types from 2 to 20: i = 7 gives
      // 8, while 1, 6, 11 and 16 never occur, since those i are multiples of five.
      a.primary_type = static_cast<std::uint8_t>(i % 5 == 0 ? 0 : 1 + i % 20);
      a.primary_value = static_cast<std::uint8_t>(1 + i % 9);
      a.secondary_type = static_cast<std::uint8_t>(i % 3 == 0 ? 1 + i % 18 : 0);
      a.secondary_value = static_cast<std::uint8_t>(i % 6);
      a.special_a = static_cast<std::uint16_t>(i % 8 == 0 ? 2 : 0);
      a.damage_vs_bonus = static_cast<std::int16_t>(i % 8 == 0 ? 30 : 0);
      // The test on 7 comes first and wins where both hold: i = 24 gets 60 here, though its
      // special_a is 2 as for the other multiples of 8.
      a.special_b = static_cast<std::int16_t>(i % 7 == 3 ? 60 : (i % 8 == 0 ? 2 : 0));
      a.progress_flag = i % 7 == 3 ? 1 : 0;
      a.epic = i % 10 == 9 ? 1 : 0;
      if (i % 12 == 11) {
        a.state = 3;
        a.expiry_low = 40000;
        a.expiry_high = 16;
      }
      ids.push_back(id);
      attributes.push_back(a);
    }
    // A pouch and a tablet among them.
    for (const std::int16_t id : {std::int16_t{5950}, std::int16_t{867}}) {
      auto def = std::make_unique<CItem>();
      def->id = id;
      def->name = id == 867 ? "Ancient Tablet" : "Gold Pouch";
      table[static_cast<std::size_t>(id)] = std::move(def);
    }
    // Slot 10 now names the pouch but keeps the other attributes the loop gave it, among them
    // special_b 60 and progress_flag 1, because 10 % 7 is 3.
    ids[10] = 5950;
    attributes[10].special_a = 40;
    ids[20] = 867;
    attributes[20].special_b = 2;
    ItemTextBuilder& builder = ItemTextBuilder::instance();
    builder.set_item_table(&table);
    builder.set_multiplier_tables(&params.primary, &params.secondary);
    builder.set_server_clock(&server_now);
  }
  // The body runs before the members are destroyed, so the builder loses its pointers while they
  // still point at live data.
  ~Inventory() {
    ItemTextBuilder& builder = ItemTextBuilder::instance();
    builder.set_item_table(nullptr);
    builder.set_multiplier_tables(nullptr, nullptr);
    builder.set_server_clock(nullptr);
  }

  ItemTextBuilder::ItemTable table;
  AttributeParams params = AttributeParams::built_in();
  std::vector<std::int16_t> ids;
  std::vector<ItemAttributes> attributes;
};

Inventory& inventory() {
  static Inventory inv;
  return inv;
}

void BM_DescribeAttributes(benchmark::State& state) {
  Inventory& inv = inventory();
  const ItemTextBuilder& builder = ItemTextBuilder::instance();
  for (auto _ : state) {
    for (int i = 0; i < kItems; ++i) {
      const ItemNameText& name = builder.describe_attributes(inv.ids[i], inv.attributes[i]);
      benchmark::DoNotOptimize(name);
    }
  }
  state.SetItemsProcessed(state.iterations() * kItems);
  std::size_t lines = 0;
  // Lines are counted in a second pass after the timed loop, so the counting adds nothing to the
  // measured time.
  for (int i = 0; i < kItems; ++i) lines += builder.describe_attributes(inv.ids[i], inv.attributes[i]).lines.size();
  state.counters["lines_per_item"] = static_cast<double>(lines) / kItems;
}

// The bare names as the builder gives them without attributes, one after
// the other.
void BM_JoinBareNames(benchmark::State& state) {
  Inventory& inv = inventory();
  const ItemTextBuilder& builder = ItemTextBuilder::instance();
  for (auto _ : state) {
    // The string starts empty in each iteration, so the cost of growing it is part of the measured
    // time.
    std::string joined;
    for (int i = 0; i < kItems; ++i) {
      joined += builder.item_name_by_id(inv.ids[i]).text;
      joined += '\n';
    }
    benchmark::DoNotOptimize(joined);
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

BENCHMARK(BM_DescribeAttributes);
BENCHMARK(BM_JoinBareNames);

}  // namespace

int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& times) {
    const double described = times.time_of("BM_DescribeAttributes");
    const double bare = times.time_of("BM_JoinBareNames");
    // Without two positive times there is no ratio to print, and the division below never meets a
    // zero. With 8000 ns and 2500 ns the line shows 8.000 us, 2.500 us and x3.20, each for all 50
    // items.
    if (described <= 0.0 || bare <= 0.0) return;
    std::printf("\n%d items: described %.3f us, bare names joined %.3f us (x%.2f; goal x4 or less)\n", kItems,
                described / 1000.0, bare / 1000.0, described / bare);
  });
}
