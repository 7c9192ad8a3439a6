// The trap marks on the map: one frame with 10 known traps beside one with
// 1000 (the marks should cost per trap, nothing per frame), drawn through the
// recording renderer; and a trap icon from the cache beside reading and
// decoding its file on every request; an aimed spell's marks over 9 tiles
// beside 512, and beside as many plain sprite draws. The end of the run
// prints the ratios. The icon pair and the spell marks need an X display
// (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "client/assets/data_file.h"
#include "client/render/backend.h"
#include "client/effects/world_fx/ground_marks.h"
#include "client/windows/traps/trap_icons.h"
#include "client/world/render/event_prop_state.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Tiles of the 800 x 600 view at tile (0, 0).
constexpr int kViewColumns = 25;
constexpr int kViewRows = 19;

class Fixture {
 public:
  Fixture() : record_(std::make_shared<qm::test::CallRecord>()), scope_(record_) {
    game_.renderer = qm::shared::render::get_renderer();
  }
  ~Fixture() { game_.renderer = nullptr; }

  void lay_traps(int count) {
    game_.world_traps.clear();
    for (int i = 0; i < count; ++i) {
      WorldTrap t;
      t.id = i + 1;
      t.x = static_cast<std::int16_t>(i % kViewColumns);
      t.y = static_cast<std::int16_t>((i / kViewColumns) % kViewRows);
      t.owner = static_cast<std::uint8_t>(1 + i % 2);
      t.kind = static_cast<std::uint8_t>(1 + i % 7);
      // Every third one still arming, so both alpha rules run.
      t.armed_at = i % 3 == 0 ? 1'000'000'000 : 0;
      game_.world_traps.push_back(t);
    }
  }
  void frame() { game_.draw_world_traps(0, 0, 0, 0); }
  bool ok() const { return scope_.ok(); }

 private:
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  std::shared_ptr<qm::test::CallRecord> record_;
  qm::test::RecordingRendererScope scope_;
};

Fixture& fixture() {
  static auto* f = new Fixture();
  return *f;
}

void BM_WorldTrapMarks(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok()) {
    state.SkipWithError("no recording renderer");
    return;
  }
  f.lay_traps(static_cast<int>(state.range(0)));
  for (auto _ : state) f.frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorldTrapMarks)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A scratch data folder holding the Fire Trap's icon, as the working folder.
class IconFolder {
 public:
  IconFolder() : cwd_(dir_.path()) {
    fs::create_directories(dir_.path() / "sprites" / "interface");
    sf::Image icon;
    icon.create(64, 64, sf::Color(240, 120, 40));
    ok_ = icon.saveToFile((dir_.path() / "sprites/interface/trap_fire.png").string());
  }
  bool ok() const { return ok_; }

 private:
  qm::test::TempDir dir_;
  qm::test::ScopedWorkingDir cwd_;
  bool ok_ = false;
};

bool has_display() { return std::getenv("DISPLAY") != nullptr; }

void BM_TrapIconCached(benchmark::State& state) {
  if (!has_display()) {
    state.SkipWithError("no X display");
    return;
  }
  IconFolder folder;
  if (!folder.ok() || trap_icon_texture(1) == nullptr) {
    state.SkipWithError("icon not loaded");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(trap_icon_texture(1));
}
BENCHMARK(BM_TrapIconCached);

void BM_TrapIconFromFile(benchmark::State& state) {
  if (!has_display()) {
    state.SkipWithError("no X display");
    return;
  }
  IconFolder folder;
  if (!folder.ok()) {
    state.SkipWithError("icon not written");
    return;
  }
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes;
    sf::Texture texture;
    const bool loaded = qm::shared::data::read_data_file("sprites/interface/trap_fire.png", bytes) &&
                        texture.loadFromMemory(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_TrapIconFromFile);

// An off-screen canvas and plain white mark textures: the marks and the
// sprites draw to the same target through the same SFML calls.
class MarkCanvas {
 public:
  MarkCanvas() {
    if (!has_display() || !canvas_.create(800, 600)) return;
    sf::Image white;
    white.create(64, 64, sf::Color::White);
    for (sf::Texture& t : textures_) {
      if (!t.loadFromImage(white)) return;
    }
    GroundMarkHooks hooks;
    hooks.texture = [this](int kind) -> MarkTexture {
      return {&textures_[static_cast<std::size_t>(kind)], 64.0f, 64.0f};
    };
    set_ground_mark_hooks(std::move(hooks));
    ok_ = true;
  }
  bool ok() const { return ok_; }
  sf::RenderTexture& canvas() { return canvas_; }
  const sf::Texture& texture() const { return textures_[2]; }

 private:
  sf::RenderTexture canvas_;
  std::array<sf::Texture, 5> textures_;
  bool ok_ = false;
};

MarkCanvas& mark_canvas() {
  static auto* c = new MarkCanvas();
  return *c;
}

// A square of (2 r + 1) tiles a side around (12, 9); 11 gives 529, cut to 512.
SpellArea square_area(int half_side) { return {16, half_side, half_side, 0, 0}; }

void BM_SpellAreaMarks(benchmark::State& state) {
  MarkCanvas& c = mark_canvas();
  if (!c.ok()) {
    state.SkipWithError("no X display or no canvas");
    return;
  }
  const SpellArea area = square_area(static_cast<int>(state.range(0)));
  std::array<AreaTile, kSpellAreaTileLimit> list;
  const int tiles = area.tiles(12, 9, 12, 9, list.data(), kSpellAreaTileLimit);
  const GroundMarkPainter painter(nullptr, &c.canvas(), 0, 0, 0, 0);
  for (auto _ : state) {
    painter.draw_spell_area_marks(area, 12, 9, 12, 9, kMarkInRange, 1.0f, 1.0f);
  }
  // Finished on the card inside the timing of the next run, not skipped.
  c.canvas().display();
  state.counters["tiles"] = tiles;
  state.SetItemsProcessed(state.iterations() * tiles);
}
BENCHMARK(BM_SpellAreaMarks)->Arg(1)->Arg(11)->Unit(benchmark::kMicrosecond);

void BM_PlainSprites512(benchmark::State& state) {
  MarkCanvas& c = mark_canvas();
  if (!c.ok()) {
    state.SkipWithError("no X display or no canvas");
    return;
  }
  sf::Sprite sprite(c.texture());
  for (auto _ : state) {
    for (int i = 0; i < kSpellAreaTileLimit; ++i) {
      sprite.setPosition(static_cast<float>(i % 25 * 32), static_cast<float>(i / 25 % 19 * 32));
      c.canvas().draw(sprite);
    }
  }
  c.canvas().display();
  state.SetItemsProcessed(state.iterations() * kSpellAreaTileLimit);
}
BENCHMARK(BM_PlainSprites512)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& r) {
    const double few = r.time_of("BM_WorldTrapMarks/10");
    const double many = r.time_of("BM_WorldTrapMarks/1000");
    if (few > 0 && many > 0) {
      std::printf("\ntrap marks: 1000 traps take x%.1f the time of 10 (goal at most x120)\n",
                  many / few);
    }
    const double area_few = r.time_of("BM_SpellAreaMarks/1");
    const double area_many = r.time_of("BM_SpellAreaMarks/11");
    const double few_tiles = r.counter_of("BM_SpellAreaMarks/1", "tiles");
    const double many_tiles = r.counter_of("BM_SpellAreaMarks/11", "tiles");
    const double sprites = r.time_of("BM_PlainSprites512");
    if (area_few > 0 && area_many > 0 && few_tiles > 0 && many_tiles > 0) {
      std::printf("spell marks: a tile of %.0f costs x%.2f a tile of %.0f (goal at most x1.2)\n", many_tiles,
                  (area_many / many_tiles) / (area_few / few_tiles), few_tiles);
      if (sprites > 0) {
        std::printf("spell marks: %.0f tiles take x%.2f the time of 512 plain sprites (goal at most x3)\n",
                    many_tiles, area_many / sprites);
      }
    }
    const double cached = r.time_of("BM_TrapIconCached");
    const double file = r.time_of("BM_TrapIconFromFile");
    if (cached > 0 && file > 0) {
      std::printf("trap icon: the cache is x%.0f faster than reading the file (goal at least x50)\n",
                  file / cached);
    }
  });
}
