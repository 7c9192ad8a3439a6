// Cost of the warehouse window's view rebuild, which runs every frame while
// the search box types: a search over all ten tabs, grouping and the level
// sort, over a full warehouse of 1000 items and over 10; beside a bare
// std::stable_sort of 1000 slot numbers by level, the sort alone with no
// search, grouping or lookups. The end of the run prints the figures and the
// goal of 0.2 ms at 1000 items.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/commerce/dialog_box_bank.h"
#include "tests/client/world/tooltip/item_tooltip_fixture.h"

namespace {

constexpr int kKinds = 40;
constexpr double kGoalMs = 0.2;
const char* const kWords[] = {"Long Sword", "Shield", "Red Potion", "Arrow", "Plate Mail", "Ring", "Bow", "Cape"};

// A warehouse holding `items` items of 40 kinds spread over the ten tabs,
// with repeats of kind and upgrade for the grouping to merge (the search and
// the grouping leave a hundred entries to sort).
struct Warehouse {
  explicit Warehouse(int items) : manager(&w.game, w.player.get()), bank(&w.game) {
    for (int k = 1; k <= kKinds; ++k) {
      CItem& d = w.define(k);
      d.name = std::string(kWords[k % 8]) + " " + std::to_string(k);
      d.required_level = static_cast<std::int16_t>((k * 37) % 180);
      d.type = static_cast<std::uint8_t>(k % 6);
      d.stackable = k % 3 == 0 ? 1 : 0;
    }
    for (int slot = 0; slot < items; ++slot) {
      auto item = std::make_unique<CItem>();
      item->id = static_cast<std::int16_t>(1 + (slot * 7) % kKinds);
      item->tab = static_cast<std::uint8_t>(slot / 100);
      item->count = static_cast<std::uint64_t>(1 + slot % 5);
      item->attribute_bytes[5] = static_cast<std::uint8_t>(slot % 25);
      w.player->warehouse[static_cast<std::size_t>(slot)] = std::move(item);
    }
    bank.manager = &manager;
    bank.search_text = "o";  // most names, on every tab
    bank.grouping = true;
    bank.sort_mode = DialogBox_Bank::kByLevel;
  }
  qm::test::TooltipWorld w;
  DialogManager manager;
  DialogBox_Bank bank;
};

void rebuild(benchmark::State& state, int items) {
  Warehouse house(items);
  for (auto _ : state) {
    house.bank.rebuild_view();
    benchmark::DoNotOptimize(house.bank.view.data());
  }
  state.counters["shown"] = static_cast<double>(house.bank.view.size());
}

void BM_RebuildView1000(benchmark::State& state) { rebuild(state, 1000); }
void BM_RebuildView10(benchmark::State& state) { rebuild(state, 10); }

void BM_BareStableSort1000(benchmark::State& state) {
  std::array<std::int16_t, 1000> level{};
  for (std::size_t i = 0; i < level.size(); ++i) level[i] = static_cast<std::int16_t>((i * 37) % 180);
  std::vector<std::int32_t> slots(level.size());
  for (auto _ : state) {
    std::iota(slots.begin(), slots.end(), 0);
    std::stable_sort(slots.begin(), slots.end(), [&](std::int32_t a, std::int32_t b) {
      return level[static_cast<std::size_t>(a)] > level[static_cast<std::size_t>(b)];
    });
    benchmark::DoNotOptimize(slots.data());
  }
}

}  // namespace

BENCHMARK(BM_RebuildView1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildView10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareStableSort1000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& times) {
    const double full = times.time_of("BM_RebuildView1000");
    const double few = times.time_of("BM_RebuildView10");
    const double bare = times.time_of("BM_BareStableSort1000");
    if (full <= 0.0 || few <= 0.0 || bare <= 0.0) return;
    std::printf("\nrebuild_view (search, grouping, level sort): 1000 items %.1f us, 10 items %.1f us; "
                "bare stable_sort of 1000 slots %.1f us (x%.1f); goal under %.0f us at 1000: %s\n",
                full, few, bare, full / bare, kGoalMs * 1000.0, full < kGoalMs * 1000.0 ? "met" : "missed");
  });
}
