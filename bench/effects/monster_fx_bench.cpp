// One frame of the monster effects with the lists full (96 running effects,
// 64 flights) beside one with 10 of each, drawn to a counting surface: the
// cost per effect should not grow with the number of effects.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "bench/effects/walk_path_bench.h"
#include "bench/side_by_side.h"
#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/effects/sprite_fx/monster_fx_playback.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

namespace {

// A scene is set up outside the timed loop, each iteration draws one whole frame through draw_all,
// and the surface tallies the slices it receives. The playback lists, the surface and the clock
// are shared by the whole process, so a scene installs them when built and takes them down when
// destroyed. The summary finds both runs by benchmark name, so a renamed benchmark needs its
// strings changed too.
constexpr std::int64_t kNow = 500000;
constexpr double kGoalRatio = 1.3;

class CountingSurface : public monster_fx::Surface {
 public:
  bool ready() override { return true; }
  std::pair<int, int> logical_size() override { return {800, 600}; }
  void draw(const monster_fx::DrawnSlice& slice) override {
    ++slices;
    benchmark::DoNotOptimize(slice.x);
  }
  std::int64_t slices = 0;
};

monster_fx::Frame frame() {
  return {{0, 0, 0, 64, 64, -32, -48}, {0, 64, 0, 24, 24, -12, -12}, {0, 0, 64, 32, 32, -16, -16}};
}

// An effect that stays on its frames for the whole run, and a slow bolt.
std::unique_ptr<monster_fx::EffectDef> definition() {
  auto def = std::make_unique<monster_fx::EffectDef>();
  def->loaded = def->available = true;
  def->pages.resize(1);
  def->attack.ms = 1000000;
  for (monster_fx::FrameList& list : def->attack.dirs) list.assign(4, frame());
  def->attack.present = true;
  def->magic.has_projectile = def->magic.present = true;
  def->magic.fly.frames.assign(4, frame());
  def->magic.speed = 0.05f;
  return def;
}

struct Scene {
  Scene(int effects, int bolts) : game(0, 0), def(definition()) {
    // The clock stands still at the moment the effects start, so none ages between iterations and
    // each frame draws the same state.
    qm::shared::set_time_ms_source([] { return kNow; });
    player.x = 100;
    player.y = 100;
    game.player = &player;
    // Puts the corner of tile 100, 100 (pixel 3200, 3200) in the middle of the 800 x 600 view.
    game.camera.reset(100 * 32 - 400, 100 * 32 - 300);
    monster_fx::clear_playback();
    monster_fx::set_surface(&surface);
    for (int i = 0; i < effects; ++i) {
      // Spreads the effects over tiles 95 to 104 both ways, one to a tile: i = 37 lands on 102,
      // 98.
      monster_fx::start(def.get(), &def->attack, 10, 1 + i % 8, 95 + i % 10, 95 + i / 10 % 10, 100, 100,
                        static_cast<std::int32_t>(kNow));
    }
    for (int i = 0; i < bolts; ++i) {
      monster_fx::launch_projectile(def.get(), &def->magic, 3200.0f + i, 3000.0f, 20.0f, 110, 110,
                                    static_cast<std::int32_t>(kNow));
    }
  }
  // Effects and flights were started with raw pointers into def, so the lists are emptied here,
  // before the members are destroyed.
  ~Scene() {
    monster_fx::set_surface(nullptr);
    monster_fx::clear_playback();
    game.player = nullptr;
    qm::shared::set_time_ms_source(nullptr);
  }
  CountingSurface surface;
  CPlayer player;
  CGame game;
  std::unique_ptr<monster_fx::EffectDef> def;
};

void run(benchmark::State& state, int effects, int bolts) {
  Scene scene(effects, bolts);
  for (auto _ : state) {
    monster_fx::draw_all(&scene.game);
    benchmark::ClobberMemory();
  }
  // Counts what the lists really hold after the loop, not what was asked for, so the cost per item
  // is divided by the true number.
  state.counters["items"] = static_cast<double>(monster_fx::running_effects().size() + monster_fx::flights().size());
  state.counters["slices_a_frame"] =
      static_cast<double>(scene.surface.slices) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void BM_MonsterFxFullLists(benchmark::State& state) { run(state, 96, 64); }
void BM_MonsterFxTenAndTen(benchmark::State& state) { run(state, 10, 10); }

BENCHMARK(BM_MonsterFxFullLists);
BENCHMARK(BM_MonsterFxTenAndTen);

}  // namespace

namespace qm::bench {

void monster_fx_summary(const SideBySideReporter& times) {
  const double full = times.time_of("BM_MonsterFxFullLists");
  const double ten = times.time_of("BM_MonsterFxTenAndTen");
  const double full_items = times.counter_of("BM_MonsterFxFullLists", "items");
  const double ten_items = times.counter_of("BM_MonsterFxTenAndTen", "items");
  if (full <= 0.0 || ten <= 0.0 || full_items <= 0.0 || ten_items <= 0.0) return;
  // Time per item in the full lists over time per item in the small ones: 41600 for 160 items
  // against 4000 for 20 is 260 / 200 = 1.3, which still meets the goal.
  const double ratio = (full / full_items) / (ten / ten_items);
  std::printf("\nmonster effects a frame: %.0f items %.2f us, %.0f items %.2f us; per item x%.2f of the small "
              "lists, goal at most x%.1f: %s\n",
              full_items, full / 1000.0, ten_items, ten / 1000.0, ratio, kGoalRatio,
              ratio <= kGoalRatio ? "met" : "missed");
}

}  // namespace qm::bench
