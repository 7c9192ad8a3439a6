// One frame of floating damage numbers on the real renderer: 10 and 200
// objects with six live hits each, in every sprite style and as plain text,
// over a generated damage-text sheet. The summary prints what an object costs
// with 200 beside 10 (goal: at most 1.2 x, the cost does not grow with the
// crowd) and in each style beside the plain text (goal: at most 2 x).
// Joined to the HUD markers program; needs an X display and the development
// world generator (its font sheets).
#include "bench/client/damage_text_bench.h"

#include <benchmark/benchmark.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "client/assets/sfml_sprite.h"
#include "client/core/loading/bitmap_fonts.h"
#include "client/core/loading/sprite_loaders.h"
#include "client/core/settings/config_manager.h"
#include "client/core/sprite_tables.h"
#include "client/render/sfml_renderer.h"
#include "client/render/text/bitmap_font.h"
#include "client/render/text/font_table.h"
#include "client/windows/damage_text/damage_style_sprites.h"
#include "client/world/hud/floating_text_list.h"
#include "tests/client/game_fixture.h"
#include "tests/support/asset_writer.h"
#include "tools/dev_world/art_fonts.h"

namespace {

namespace fs = std::filesystem;
using qm::shared::render::SFMLRenderer;

constexpr int kSheetIndex = 102;
constexpr int kCell = 32;
constexpr int kHits = 6;
constexpr int kFewObjects = 10;
constexpr int kManyObjects = 200;
constexpr std::uint32_t kStart = 100000;

// Frames 710..714 glow squares; the glyph frames share one.
qm::test::TestSprite damage_sheet(const fs::path& folder) {
  sf::Image image;
  image.create(6 * kCell, kCell, sf::Color::Transparent);
  for (unsigned y = 0; y < kCell; ++y) {
    for (unsigned x = 0; x < 6 * kCell; ++x) {
      const int dx = static_cast<int>(x % kCell) - kCell / 2;
      const int dy = static_cast<int>(y) - kCell / 2;
      if (dx * dx + dy * dy < kCell * kCell / 4) image.setPixel(x, y, sf::Color(255, 240, 200, 200));
    }
  }
  const fs::path png = folder / "damage_styles.png";
  image.saveToFile(png.string());
  std::ifstream in(png, std::ios::binary);
  qm::test::TestSprite sheet;
  sheet.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  for (int f = 0; f < 715; ++f) {
    const int slot = f >= 710 ? f - 710 : 5;
    sheet.rects.push_back({static_cast<std::uint16_t>(slot * kCell), 0, kCell, kCell, 0, 0});
  }
  return sheet;
}

// The crowd stands on a grid of 20 x 10 places. Fewer objects take places
// spread over the whole grid, not its top row: a rising number there leaves
// the screen and costs less, which made a small crowd look cheap.
constexpr int kColumns = 20;
constexpr int kPlaces = kColumns * 10;
int grid_place(int object, int objects) {
  if (objects >= kPlaces) return object % kPlaces;
  return (object * (kPlaces / objects + 1)) % kPlaces;
}

class Fixture {
 public:
  Fixture() {
    folder_ = fs::temp_directory_path() / ("damage_text_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    const std::string archive = (folder_ / "damage_styles.pak").string();
    qm::test::write_bytes(archive, qm::test::make_plain_archive({damage_sheet(folder_)}));
    renderer_ = std::make_unique<SFMLRenderer>();
    if (!renderer_->create_render_textures()) return;
    game_.renderer = renderer_.get();
    auto* sheet = new qm::shared::sprite::SFMLSprite(renderer_.get(), archive, 0, false);
    sheet->ensure_loaded();
    game_.sprites.set(kSheetIndex, sheet);
    qm::hud::set_damage_text_sprite(&game_.sprites, kSheetIndex);
    // The development world's font sheets, so the plain numbers and the
    // glyph text draw as they do in a run.
    const std::string fonts = (folder_ / "sprite_fonts.pak").string();
    const auto& pairs = qm::loading::fixed_lists::kSpriteFonts.pairs;
    qm::test::write_bytes(fonts, qm::test::make_plain_archive(qm::dev_world::font_sprites(
                                     static_cast<std::uint32_t>(pairs.size()))));
    for (const auto& pair : pairs) {
      auto* font = new qm::shared::sprite::SFMLSprite(renderer_.get(), fonts, static_cast<int>(pair.entry), false);
      font->ensure_loaded();
      game_.sprites.set(static_cast<std::uint64_t>(pair.key), font);
    }
    qm::shared::text::set_bitmap_font_factory(&font_factory_);
    qm::loading::register_sprite_fonts(game_.sprites);
    ok_ = true;
  }
  ~Fixture() {
    qm::shared::text::clear_bitmap_fonts();
    qm::shared::text::set_bitmap_font_factory(nullptr);
    qm::hud::set_damage_text_sprite(nullptr, 0);
    game_.sprites.clear();
    game_.renderer = nullptr;
    renderer_.reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  bool ok() const { return ok_; }

  // Six hits an object, 50 ms apart, of every kind: crushes, kills, magic,
  // immunities and plain blows.
  void fill(int objects) {
    texts_ = std::make_unique<FloatingTextList>();
    ConfigManager::get().interface.damageTextStyle = 1;  // stacks keep six
    for (int o = 0; o < objects; ++o) {
      for (int h = 0; h < kHits; ++h) {
        const std::uint32_t at = kStart + static_cast<std::uint32_t>(h * 50);
        const int kind = (o + h) % 5;
        texts_->show_damage(kind == 3 ? kImmuneAmount : 20 + o + h * 7, kind == 4, at, 1000 + o, nullptr, 0, 0,
                            0, false, kind == 2, kind == 1);
      }
    }
    objects_ = objects;
  }

  void frame(int style) {
    ConfigManager::get().interface.damageTextStyle = style;
    frame_ = (frame_ + 1) % 32;
    const std::uint32_t now = kStart + 300 + static_cast<std::uint32_t>(frame_ * 16);
    for (int o = 0; o < objects_; ++o) {
      const int place = grid_place(o, objects_);
      texts_->set_object_anchor(1000 + o, 40 + (place % kColumns) * 38, 80 + (place / kColumns) * 50);
    }
    texts_->draw_damage_stacks(now, renderer_.get());
    renderer_->flush_sprites();
    sf::RenderTexture* buffer = renderer_->back_buffer();
    if (buffer != nullptr && buffer->setActive(true)) glFinish();
  }

 private:
  fs::path folder_;
  qm::shared::text::SFMLBitmapFontFactory font_factory_;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  std::unique_ptr<SFMLRenderer> renderer_;
  std::unique_ptr<FloatingTextList> texts_;
  int objects_ = 0;
  int frame_ = 0;
  bool ok_ = false;
};

Fixture& fixture() {
  static auto* f = new Fixture();  // kept to the end: the renderer outlives the run
  return *f;
}

void run(benchmark::State& state, int style) {
  Fixture& f = fixture();
  if (!f.ok()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  const int objects = static_cast<int>(state.range(0));
  f.fill(objects);
  f.frame(style);
  for (auto _ : state) f.frame(style);
  state.SetItemsProcessed(state.iterations() * objects);
}

void BM_DamageTextPlain(benchmark::State& state) { run(state, 0); }
void BM_DamageTextStyle1(benchmark::State& state) { run(state, 1); }
void BM_DamageTextStyle2(benchmark::State& state) { run(state, 2); }
void BM_DamageTextStyle3(benchmark::State& state) { run(state, 3); }
void BM_DamageTextStyle4(benchmark::State& state) { run(state, 4); }
void BM_DamageTextStyle5(benchmark::State& state) { run(state, 5); }
BENCHMARK(BM_DamageTextPlain)->Arg(kFewObjects)->Arg(kManyObjects)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DamageTextStyle1)->Arg(kFewObjects)->Arg(kManyObjects)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DamageTextStyle2)->Arg(kFewObjects)->Arg(kManyObjects)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DamageTextStyle3)->Arg(kFewObjects)->Arg(kManyObjects)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DamageTextStyle4)->Arg(kFewObjects)->Arg(kManyObjects)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DamageTextStyle5)->Arg(kFewObjects)->Arg(kManyObjects)->Unit(benchmark::kMillisecond)->UseRealTime();

double time_of(const std::map<std::string, double>& times, const std::string& name) {
  auto it = times.find(name + "/real_time_median");
  if (it == times.end()) it = times.find(name + "/real_time");
  return it != times.end() ? it->second : -1.0;
}

}  // namespace

namespace qm::bench {

void print_damage_text_summary(const std::map<std::string, double>& times) {
  const auto per_object = [&](const std::string& bench, int objects) {
    const double t = time_of(times, bench + "/" + std::to_string(objects));
    return t > 0.0 ? t * 1000.0 / objects : -1.0;
  };
  const double plain = per_object("BM_DamageTextPlain", kManyObjects);
  if (plain <= 0.0) return;
  std::printf("\nDamage numbers, six hits an object: plain text %.2f us an object at %d objects\n", plain,
              kManyObjects);
  for (int style = 1; style <= 5; ++style) {
    const std::string name = "BM_DamageTextStyle" + std::to_string(style);
    const double few = per_object(name, kFewObjects);
    const double many = per_object(name, kManyObjects);
    if (few <= 0.0 || many <= 0.0) continue;
    std::printf("  style %d: %.2f us an object at %d, %.2f at %d (x%.2f, goal <= 1.2: %s); beside plain x%.2f "
                "(goal <= 2: %s)\n",
                style, few, kFewObjects, many, kManyObjects, many / few, many / few <= 1.2 ? "met" : "missed",
                many / plain, many / plain <= 2.0 ? "met" : "missed");
  }
}

}  // namespace qm::bench
