// Rebuilding the crafting recipes the bag can make: 300 recipes of six
// materials each over a full bag of 50 slots, beside 10 such recipes. The
// summary prints the cost per recipe of each; the goal is the 300 within
// 1.2 times the 10.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/side_by_side.h"
#include "client/windows/items/build_item_table.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"

namespace {

constexpr int kFirstId = 100;
constexpr int kKinds = 50;

struct World {
  World() {
    game.item_table.resize(7000);
    for (int k = 0; k < kKinds; ++k) {
      auto def = std::make_unique<CItem>();
      def->id = static_cast<std::int16_t>(kFirstId + k);
      def->name = "Material number " + std::to_string(k);
      game.item_table[static_cast<std::size_t>(kFirstId + k)] = std::move(def);
      auto carried = std::make_unique<CItem>();
      carried->id = static_cast<std::int16_t>(kFirstId + k);
      carried->count = 10;
      me.inventory[static_cast<std::size_t>(k)] = std::move(carried);
    }
    me.skill_levels[13] = 100;
    game.player = &me;
    BuildItemTable::instance().set_game(&game);
  }
  ~World() {
    BuildItemTable::instance().recipes = {};
    BuildItemTable::instance().available = {};
    game.player = nullptr;
  }
  // `count` recipes whose materials are spread over the bag, later slots
  // more often, so the searches walk most of it.
  void fill(int count) {
    BuildItemTable& table = BuildItemTable::instance();
    table.recipes = {};
    for (int r = 0; r < count; ++r) {
      auto recipe = std::make_unique<build_item>();
      recipe->name = "Recipe " + std::to_string(r);
      for (std::size_t m = 0; m < kRecipeMaterials; ++m) {
        const int kind = (r * 7 + static_cast<int>(m) * 11 + 25) % kKinds;
        recipe->material_names[m] = "Material number " + std::to_string(kind);
        recipe->material_counts[m] = 1 + static_cast<int>(m % 3);
      }
      table.recipes[static_cast<std::size_t>(r)] = std::move(recipe);
    }
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  CPlayer me;
};

World& world() {
  static World w;
  return w;
}

void run(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  world().fill(count);
  for (auto _ : state) {
    BuildItemTable::instance().refresh_available();
    benchmark::DoNotOptimize(BuildItemTable::instance().available[0].get());
  }
  state.counters["recipes"] = count;
}

BENCHMARK(run)->Name("BM_RefreshAvailable")->Arg(10)->Arg(300);

}  // namespace

int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& r) {
    const double ten = r.time_of("BM_RefreshAvailable/10");
    const double full = r.time_of("BM_RefreshAvailable/300");
    if (ten <= 0 || full <= 0) return;
    const double per_ten = ten / 10.0;
    const double per_full = full / 300.0;
    std::printf("per recipe: 300 recipes %.1f ns, 10 recipes %.1f ns; ratio %.2f, goal <= 1.20\n", per_full,
                per_ten, per_full / per_ten);
  });
}
