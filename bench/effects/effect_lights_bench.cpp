// Two costs of a dark frame, each beside a baseline in the same program:
// 64 lights splatted into the 400 x 300 half-resolution buffer against a
// plain constant add over the same footprints, and one frame of the effect
// passes (update, drawing, lights and glows) over 1,200 live effects against
// a trivial step over 1,200 heap records; that frame runs with the 3D view's
// effect anchoring off and on, side by side. Compare the pairs' times.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/core/game.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/lighting/world_lights.h"
#include "client/map3d/view/switch_state.h"
#include "client/render/view_projection.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr int kLights = 64;

std::vector<WorldLight> spread_lights() {
  std::vector<WorldLight> lights;
  for (int i = 0; i < kLights; ++i) {
    WorldLight l;
    l.x = (i * 97) % 800;
    l.y = (i * 61) % 600;
    l.radius = 60 + (i * 13) % 140;
    l.strength = 40 + i % 60;
    l.red = 200;
    l.green = 150 + i % 100;
    l.blue = 90;
    l.softness = i % 2 == 0 ? 0.0f : 0.3f;
    l.vertical_scale = i % 3 == 0 ? 0.62f : 1.0f;
    lights.push_back(l);
  }
  return lights;
}

void BM_SplatLights(benchmark::State& state) {
  const std::vector<WorldLight> lights = spread_lights();
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
  for (auto _ : state) {
    for (std::size_t i = 0; i < buffer.size(); i += 4) buffer[i] = buffer[i + 1] = buffer[i + 2] = 0;
    for (const WorldLight& l : lights) splat_light(buffer.data(), kWidth, kHeight, l);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.counters["lights"] = kLights;
}

void BM_ConstantOverFootprints(benchmark::State& state) {
  const std::vector<WorldLight> lights = spread_lights();
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
  for (auto _ : state) {
    for (std::size_t i = 0; i < buffer.size(); i += 4) buffer[i] = buffer[i + 1] = buffer[i + 2] = 0;
    for (const WorldLight& l : lights) {
      LightFootprint f;
      if (!light_footprint(l, kWidth, kHeight, f)) continue;
      for (int y = f.y0; y <= f.y1; ++y) {
        std::uint8_t* p = &buffer[(static_cast<std::size_t>(y) * kWidth + f.x0) * 4];
        for (int x = f.x0; x <= f.x1; ++x, p += 4) {
          p[0] = static_cast<std::uint8_t>(p[0] + 1);
          p[1] = static_cast<std::uint8_t>(p[1] + 1);
          p[2] = static_cast<std::uint8_t>(p[2] + 1);
        }
      }
    }
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.counters["lights"] = kLights;
}

// A mix of lit, glowing and plain types; no renderer and no sprite table,
// so every draw resolves to the null sprite.
constexpr std::array<int, 16> kMixTypes = {5, 7, 34, 47, 52, 71, 72, 74, 75, 80,
                                           100, 150, 166, 177, 195, 1};

struct EffectFrame {
  EffectFrame() : game(0, 0) {
    game.map_key = "deathzone";
    game.camera.x = 3200;
    game.camera.y = 3200;
    EffectManager& m = *game.effects;
    for (int i = 0; i < EffectManager::kSlots; ++i) {
      auto e = std::make_unique<CEffect>();
      e->type = static_cast<std::int16_t>(kMixTypes[static_cast<std::size_t>(i) % kMixTypes.size()]);
      e->frame = static_cast<std::int8_t>(i % 9);
      e->frame_max = 9;
      e->x = 3200 + (i * 7) % 800;
      e->y = 3200 + (i * 11) % 600;
      e->dst_x = e->x / 32;
      e->dst_y = e->y / 32;
      e->value = 20 + i % 40;
      m.slots[static_cast<std::size_t>(i)] = std::move(e);
    }
  }
  CGame game;
};

// The 3D view's switches for one run: on, every effect is anchored in the
// update, placed or hidden in each drawing pass, and its scope undone.
class ViewSwitches {
 public:
  explicit ViewSwitches(bool on) : saved_(qm::shared::render::save_sprite_draw_state()) {
    map3d::switch_state().on = on;
    qm::shared::render::view_projection_state().view_active = on;
    qm::shared::render::view_projection_state().drawing_in_view = on;
  }
  ~ViewSwitches() {
    map3d::switch_state().on = false;
    qm::shared::render::restore_sprite_draw_state(saved_);
  }
  ViewSwitches(const ViewSwitches&) = delete;
  ViewSwitches& operator=(const ViewSwitches&) = delete;

 private:
  qm::shared::render::SpriteDrawState saved_;
};

// Arg 0: the flat view; arg 1: the 3D view's anchors and scopes on. Each has
// its own effects, so neither runs on what the other left over.
void BM_EffectFrame(benchmark::State& state) {
  static EffectFrame flat;
  static EffectFrame anchored;
  const bool on = state.range(0) != 0;
  EffectFrame& f = on ? anchored : flat;
  const ViewSwitches view(on);
  EffectManager& m = *f.game.effects;
  for (auto _ : state) {
    f.game.now_ms += 16;
    m.update();
    m.draw_lights();
    m.draw();
    benchmark::DoNotOptimize(m.live_count());
  }
  state.counters["effects"] = m.live_count();
}

struct PlainRecord {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int8_t frame = 0;
  std::int16_t type = 0;
};

void BM_PlainRecordStep(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainRecord>> records;
  for (int i = 0; i < EffectManager::kSlots; ++i) {
    auto r = std::make_unique<PlainRecord>();
    r->type = static_cast<std::int16_t>(kMixTypes[static_cast<std::size_t>(i) % kMixTypes.size()]);
    r->x = i;
    records.push_back(std::move(r));
  }
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (auto& r : records) {
      r->frame = static_cast<std::int8_t>((r->frame + 1) % 10);
      r->x += r->frame;
      sum += r->x + r->type;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["records"] = static_cast<double>(records.size());
}

}  // namespace

BENCHMARK(BM_SplatLights);
BENCHMARK(BM_ConstantOverFootprints);
BENCHMARK(BM_EffectFrame)->ArgName("view3d")->Arg(0)->Arg(1);
BENCHMARK(BM_PlainRecordStep);
BENCHMARK_MAIN();
