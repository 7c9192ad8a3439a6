// Cost of building the tooltips of a full inventory each frame: 50 items of
// mixed kinds, each with four attribute segments, with details (every item
// compared with the one equipped in its slot, segment by segment) beside the
// plain summary build.
#include <benchmark/benchmark.h>

#include <memory>

#include "tests/client/world/tooltip/item_tooltip_fixture.h"

namespace {

constexpr int kItems = 50;
constexpr int kKinds[] = {8, 2, 10, 1, 0, 13, 9, 3, 11, 0};

struct Inventory {
  Inventory() {
    for (int i = 0; i < kItems; ++i) {
      const int id = 100 + i;
      CItem& d = w.define(id, kKinds[i % 10]);
      d.effect_values = {2, 6, static_cast<std::int16_t>(i % 5), 3, 7, 1};
      d.effect_type = kKinds[i % 10] == 0 ? 4 : (kKinds[i % 10] == 10 ? 14 : 0);
      d.max_durability = 200;
      d.price = 1000 + i * 17;
      d.weight = static_cast<std::uint16_t>(500 + i);
      d.stackable = kKinds[i % 10] == 0 ? 1 : 0;
      d.attack_speed = 8;
      CItem& item = w.carry(i, id);
      item.durability = 150;
      item.primary_attribute = static_cast<std::uint8_t>(1 + i % 9);
      item.primary_value = static_cast<std::uint8_t>(i % 14);
      item.gem_ids = {2000, static_cast<std::uint16_t>(i % 2 ? 2202 : 0), 0};
      item.gem_levels = {3, 2, 0};
      auto& name = w.name_texts[&item];
      name.text = "Item " + std::to_string(i);
      name.lines = {{"Critical Hit Damage: ", "+" + std::to_string(i % 9), 0, 0, 0},
                       {"Fire Damage", std::to_string(i % 7) + "%", 0, 0, 0},
                       {"Sharp", "", 1, 0, 0},
                       {"", "+10%", 4, 0, 0}};
    }
    // The first item of each equip kind is the equipped one.
    for (int i = 0; i < 10; ++i) {
      if (kKinds[i] != 0) w.equip(kKinds[i], i);
    }
  }
  qm::test::TooltipWorld w;
};

void build_all(benchmark::State& state, bool details) {
  Inventory inv;
  const ItemNameSource names = inv.w.names();
  for (auto _ : state) {
    for (int i = 0; i < kItems; ++i) {
      ItemTooltip tip = build_item_tooltip(inv.w.game, *inv.w.player->inventory[i], details, names);
      benchmark::DoNotOptimize(tip);
    }
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_TooltipsWithDetails(benchmark::State& state) { build_all(state, true); }
void BM_TooltipsWithoutDetails(benchmark::State& state) { build_all(state, false); }

}  // namespace

BENCHMARK(BM_TooltipsWithDetails);
BENCHMARK(BM_TooltipsWithoutDetails);

BENCHMARK_MAIN();
