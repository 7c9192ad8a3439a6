// The ground layer of one frame on the 800 x 600 screen (29 x 22 tiles over
// 8 sheets): gathered into one batch per sheet and drawn once per sheet,
// against the baseline of one sprite draw per tile with the renderer's own
// quad batching off. The ratio is printed at the end.
// Needs an X display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/sfml_sprite.h"
#include "client/core/sprite_tables.h"
#include "client/render/sfml_renderer.h"
#include "client/world/map/map_data.h"
#include "bench/client/ground_frame.h"
#include "client/world/render/ground_tiles.h"
#include "tests/support/asset_writer.h"

namespace {

namespace fs = std::filesystem;
using qm::shared::sprite::SFMLSprite;

// Draws the same ground view by sheet and by tile and compares the frame times. A fixture built
// once supplies the renderer, the sheets and a patterned map; each benchmark draws one frame per
// iteration and then waits in finish() for the GPU. The reporter keeps the times by benchmark name
// while the runs go on and prints the ratios when all are done.
constexpr int kSheets = 8;
constexpr int kViewColumn = 100;
constexpr int kViewRow = 100;
constexpr qm::bench::GroundView kView{kViewColumn, 5, kViewRow, 9, 800, 600};

// When the render textures can't be made, the constructor returns early with ok still false and
// map null, so a benchmark must test ok before it touches anything else.
struct Fixture {
  fs::path folder;
  std::unique_ptr<qm::shared::render::SFMLRenderer> renderer;
  SpriteTable tiles;
  std::unique_ptr<CMapData> map;
  bool ok = false;

  Fixture() {
    // The process id keeps two runs at the same time out of each other's folder.
    folder = fs::temp_directory_path() / ("ground_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    renderer = std::make_unique<qm::shared::render::SFMLRenderer>();
    if (!renderer->create_render_textures()) return;
    std::vector<qm::test::TestSprite> sheets;
    for (int i = 0; i < kSheets; ++i) {
      sf::Image img;
      img.create(128, 32, sf::Color(static_cast<sf::Uint8>(30 * i), 90, static_cast<sf::Uint8>(200 - 20 * i)));
      // Each pass overwrites the same file, which works because its bytes are read into the sheet
      // before the next pass.
      const fs::path png = folder / "sheet.png";
      img.saveToFile(png.string());
      std::ifstream in(png, std::ios::binary);
      qm::test::TestSprite s;
      s.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      for (int f = 0; f < 4; ++f) s.rects.push_back({static_cast<std::uint16_t>(f * 32), 0, 32, 32, 0, 0});
      sheets.push_back(std::move(s));
    }
    const std::string archive = (folder / "tiles.pak").string();
    qm::test::write_bytes(archive, qm::test::make_plain_archive(sheets));
    for (int i = 0; i < kSheets; ++i) {
      auto* sheet = new SFMLSprite(renderer.get(), archive, i, false);
      sheet->ensure_loaded();
      // Archive entries count from 0 but table keys from 1, matching the 1 + in the map's
      // tile_sprite below.
      tiles.set(static_cast<std::uint64_t>(i + 1), sheet);
    }
    map = std::make_unique<CMapData>(nullptr);
    // Patches of a few tiles, as ground sheets lie on a map.
    for (int r = kViewRow - 2; r < kViewRow + 30; ++r) {
      for (int c = kViewColumn - 2; c < kViewColumn + 40; ++c) {
        MapTile* t = map->tile_at(c, r);
        // Patches are 3 columns by 4 rows. At column 100, row 100 the sum is 33 + 25 * 3 = 108,
        // and 108 % 8 = 4 picks sheet 5; four rows down it is 111, which picks sheet 8.
        t->tile_sprite = static_cast<std::int16_t>(1 + ((c / 3 + r / 4 * 3) % kSheets));
        t->tile_frame = static_cast<std::int16_t>((c + r) % 4);
      }
    }
    ok = true;
  }
  ~Fixture() {
    // The sheets were given a raw renderer pointer, so the table is emptied while the renderer
    // still exists.
    tiles.clear();
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, which matters in a
    // destructor.
    fs::remove_all(folder, ec);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// Waits for the GPU (Mesa's rasteriser threads) so the frame's work is counted.
void finish(qm::shared::render::SFMLRenderer& renderer) {
  // Sprites still queued in the renderer have to reach OpenGL first, or glFinish would not wait
  // for them. It acts on the current context, hence the setActive.
  renderer.flush_sprites();
  sf::RenderTexture* buffer = renderer.back_buffer();
  if (buffer != nullptr && buffer->setActive(true)) glFinish();
}

void BM_GroundOneDrawPerSheet(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  sf::RenderTarget* target = f.renderer->current_target();
  for (auto _ : state) {
    benchmark::DoNotOptimize(qm::bench::draw_ground_per_sheet(*f.map, f.tiles, *target, kView));
    finish(*f.renderer);
  }
}
// Real time counts the wait for work done on other threads. UseRealTime also adds "/real_time" to
// the benchmark's name, which the reporter's find() relies on.
BENCHMARK(BM_GroundOneDrawPerSheet)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GroundOneDrawPerTile(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  f.renderer->set_sprite_batching(false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(qm::bench::draw_ground_per_tile(*f.map, f.tiles, kView));
    finish(*f.renderer);
  }
  // The fixture is shared, so batching goes back on for any benchmark or repetition that follows.
  f.renderer->set_sprite_batching(true);
}
BENCHMARK(BM_GroundOneDrawPerTile)->Unit(benchmark::kMillisecond)->UseRealTime();

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Failed or empty runs have no usable time; left out of the map, they make Finalize skip the
      // ratio.
      if (run.error_occurred || run.iterations == 0) continue;
      times_[run.benchmark_name()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto a = find("BM_GroundOneDrawPerSheet");
    const auto b = find("BM_GroundOneDrawPerTile");
    // A filter on the command line can leave either benchmark out, and then there is nothing to
    // compare. Below 1 the per-sheet way is faster: 2 ms against 8 ms prints 0.25.
    if (a == times_.end() || b == times_.end() || b->second.first <= 0.0) return;
    std::printf("\nper sheet / per tile      real time (ms)              main-thread CPU (ms)\n");
    std::printf("  ground frame   %8.3f / %8.3f = %5.2f   %8.3f / %8.3f = %5.2f\n",
                a->second.first, b->second.first, a->second.first / b->second.first,
                a->second.second, b->second.second,
                b->second.second > 0.0 ? a->second.second / b->second.second : 0.0);
  }

 private:
  using Times = std::map<std::string, std::pair<double, double>>;
  // With repetitions, the median; otherwise the one run.
  Times::const_iterator find(const std::string& name) const {
    const auto median = times_.find(name + "/real_time_median");
    return median != times_.end() ? median : times_.find(name + "/real_time");
  }
  // Real time first, CPU time second, both in the milliseconds set by the benchmarks' Unit.
  Times times_;
};

}  // namespace

// Written out by hand so that the run can be given the ratio reporter; an unknown argument ends it
// with status 1 before any benchmark starts.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
