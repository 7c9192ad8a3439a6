// Four split-screen viewports on the 800 x 600 screen, each frame: the
// world drawn once for the viewport whose turn it is, handed to the
// renderer's composite, which then covers the frame; against drawing the
// world four times a frame, once for every viewport, through the same
// composite. A third figure draws the four worlds straight under each
// viewport's scissor, without any composite. The world is a ground frame
// (29 x 22 tiles over 8 sheets) with characters of three layers standing on
// it. Both ratios are printed at the end.
// Needs an X display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/client/ground_frame.h"
#include "client/assets/sfml_sprite.h"
#include "client/core/sprite_tables.h"
#include "client/render/sfml_renderer.h"
#include "client/world/map/map_data.h"
#include "tests/support/asset_writer.h"

namespace {

namespace fs = std::filesystem;
using qm::shared::sprite::SFMLSprite;

// Sheets are numbered from 1 in both sprite tables, while their places in the archives start at 0.
constexpr int kGroundSheets = 8;
constexpr int kCharacterSheets = 6;
// Characters on the loaded part of the map: body, clothes and weapon each.
constexpr int kCharacters = 400;
constexpr int kLayers = 3;
// Tile at the top left of the first viewport's world; the other cameras are offsets from it.
constexpr int kViewColumn = 100;
constexpr int kViewRow = 100;

struct Viewport {
  int x, y, width, height;
  // Where that viewport's fighter stands, in tiles from the view.
  int column, row;
};
// Four fighters far apart: one viewport each, team 0 on the left.
constexpr std::array<Viewport, 4> kViewports{{
    {0, 0, 400, 300, 0, 0},
    {0, 300, 400, 300, 30, 4},
    {400, 0, 400, 300, 6, 28},
    {400, 300, 400, 300, 34, 30},
}};

struct Character {
  int x, y;  // world pixels
  int sheet, frame;
};

// Holds the world that all three benchmarks draw: ground sheets, character sheets, a map and a
// fixed crowd. ok becomes true only at the end of the constructor, so a renderer without textures
// leaves it false and the benchmarks skip.
struct Fixture {
  fs::path folder;
  std::unique_ptr<qm::shared::render::SFMLRenderer> renderer;
  SpriteTable tiles;
  SpriteTable bodies;
  std::unique_ptr<CMapData> map;
  std::vector<Character> characters;
  bool ok = false;

  // Lays the frames side by side in one row and returns the encoded picture with a rectangle for
  // each. For 48 x 72 with 8 frames the image is 384 x 72, frame 3 starts at x 144, and the pivot
  // is (-24, -72), half the width and the full height.
  static qm::test::TestSprite sheet_of(const fs::path& png, int w, int h, int frames, sf::Color c) {
    sf::Image img;
    img.create(static_cast<unsigned>(w * frames), static_cast<unsigned>(h), c);
    // A transparent border, as character frames have.
    for (int x = 0; x < w * frames; ++x) {
      img.setPixel(static_cast<unsigned>(x), 0, sf::Color::Transparent);
    }
    img.saveToFile(png.string());
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite s;
    s.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    for (int f = 0; f < frames; ++f) {
      s.rects.push_back({static_cast<std::uint16_t>(f * w), 0, static_cast<std::uint16_t>(w),
                         static_cast<std::uint16_t>(h), static_cast<std::int16_t>(-w / 2),
                         static_cast<std::int16_t>(-h)});
    }
    return s;
  }

  Fixture() {
    folder = fs::temp_directory_path() / ("split_view_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    renderer = std::make_unique<qm::shared::render::SFMLRenderer>();
    if (!renderer->create_render_textures()) return;
    // One path serves all 14 sheets, because sheet_of reads the bytes back before the next call
    // writes over the file.
    const fs::path png = folder / "sheet.png";
    std::vector<qm::test::TestSprite> ground;
    for (int i = 0; i < kGroundSheets; ++i) {
      ground.push_back(sheet_of(png, 32, 32, 4,
                                sf::Color(static_cast<sf::Uint8>(30 * i), 90,
                                          static_cast<sf::Uint8>(200 - 20 * i))));
    }
    std::vector<qm::test::TestSprite> people;
    for (int i = 0; i < kCharacterSheets; ++i) {
      people.push_back(sheet_of(png, 48, 72, 8,
                                sf::Color(200, static_cast<sf::Uint8>(40 * i), 60, 255)));
    }
    const std::string ground_archive = (folder / "tiles.pak").string();
    const std::string people_archive = (folder / "people.pak").string();
    qm::test::write_bytes(ground_archive, qm::test::make_plain_archive(ground));
    qm::test::write_bytes(people_archive, qm::test::make_plain_archive(people));
    for (int i = 0; i < kGroundSheets; ++i) {
      auto* sheet = new SFMLSprite(renderer.get(), ground_archive, i, false);
      sheet->ensure_loaded();
      // Stored under i + 1 to match the tile numbers 1 to 8 given to the map below.
      tiles.set(static_cast<std::uint64_t>(i + 1), sheet);
    }
    for (int i = 0; i < kCharacterSheets; ++i) {
      auto* sheet = new SFMLSprite(renderer.get(), people_archive, i, false);
      sheet->ensure_loaded();
      bodies.set(static_cast<std::uint64_t>(i + 1), sheet);
    }
    map = std::make_unique<CMapData>(nullptr);
    // Fills rows 98 to 159 and columns 98 to 169, enough for the farthest camera: column 134 plus
    // 25 tiles of screen width is 159, and row 130 plus 19 is 149.
    for (int r = kViewRow - 2; r < kViewRow + 60; ++r) {
      for (int c = kViewColumn - 2; c < kViewColumn + 70; ++c) {
        MapTile* t = map->tile_at(c, r);
        // Patches 3 tiles wide and 4 high share a sheet. At column 100, row 100 the sum is 33 + 25
        // * 3 = 108, and 108 % 8 = 4, so the tile uses sheet 5. The frame still changes from tile
        // to tile.
        t->tile_sprite = static_cast<std::int16_t>(1 + ((c / 3 + r / 4 * 3) % kGroundSheets));
        t->tile_frame = static_cast<std::int16_t>((c + r) % 4);
      }
    }
    // Spread over the loaded area, so each viewport's screen holds a share.
    unsigned seed = 12345;
    // A small linear congruential generator with a fixed seed, so every run gets the same crowd.
    // Unsigned arithmetic wraps by definition, and the shift drops the low bits, which repeat
    // after short periods in such a generator.
    const auto next = [&seed](int range) {
      seed = seed * 1103515245u + 12345u;
      return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
    };
    for (int i = 0; i < kCharacters; ++i) {
      // Values in braces are evaluated left to right, so the draws always go to x, y, sheet and
      // frame in that order. Positions span 1920 x 1600 pixels from the first camera's corner.
      characters.push_back({kViewColumn * 32 + next(60 * 32), kViewRow * 32 + next(50 * 32),
                            1 + next(kCharacterSheets), next(8)});
    }
    ok = true;
  }
  ~Fixture() {
    // The sprites hold a pointer to the renderer, so both tables are emptied here, while it still
    // exists.
    tiles.clear();
    bodies.clear();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  // The whole 800 x 600 world as the game screen draws it for one camera.
  void draw_world(const Viewport& v) {
    const int column = kViewColumn + v.column;
    const int row = kViewRow + v.row;
    // The view is the full 800 x 600 whatever the viewport's size; only its column and row are
    // used here. One call therefore costs a whole screen of world, which is what the benchmarks
    // compare.
    const qm::bench::GroundView view{column, 0, row, 0, 800, 600};
    sf::RenderTarget* target = renderer->current_target();
    qm::bench::draw_ground_per_sheet(*map, tiles, *target, view);
    const int left = column * 32;
    const int top = row * 32;
    for (const Character& c : characters) {
      const int sx = c.x - left;
      const int sy = c.y - top;
      // Skips characters off the screen. The side margin is a full frame width of 48, and the
      // lower limit is 600 plus the frame height of 72, since a character standing below the edge
      // can still reach into view.
      if (sx < -48 || sx > 848 || sy < 0 || sy > 672) continue;
      for (int layer = 0; layer < kLayers; ++layer) {
        // Steps two sheets per layer and wraps within 1 to 6, so a character's three layers come
        // from three different sheets: sheet 5 gives 5, 1 and 3.
        const int sheet = 1 + (c.sheet + layer * 2 - 1) % kCharacterSheets;
        if (qm::shared::sprite::ISprite* s = bodies.get(static_cast<std::uint64_t>(sheet))) {
          s->draw(sx, sy - layer * 2, c.frame, nullptr);
        }
      }
    }
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// Waits for the GPU (Mesa's rasteriser threads) so the frame's work is counted.
void finish(qm::shared::render::SFMLRenderer& renderer) {
  // Flushed first, so that sprites still waiting in the renderer are handed to GL before glFinish
  // waits for it.
  renderer.flush_sprites();
  sf::RenderTexture* buffer = renderer.back_buffer();
  if (buffer != nullptr && buffer->setActive(true)) glFinish();
}

void BM_SplitViewOneWorldAndComposite(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  // The benchmark library may call this function several times; clearing keeps captures of an
  // earlier call out of this one.
  f.renderer->clear_split_composite();
  std::size_t turn = 0;
  for (auto _ : state) {
    const Viewport& v = kViewports[turn];
    // Goes 0, 1, 2, 3 and back to 0, so each viewport is captured once in four frames while the
    // composite is drawn in every frame.
    turn = (turn + 1) % kViewports.size();
    f.draw_world(v);
    f.renderer->capture_split_composite(v.x, v.y, v.width, v.height);
    f.renderer->draw_split_composite();
    finish(*f.renderer);
  }
}
BENCHMARK(BM_SplitViewOneWorldAndComposite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SplitViewFourWorldsAndComposite(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  f.renderer->clear_split_composite();
  for (auto _ : state) {
    for (const Viewport& v : kViewports) {
      f.draw_world(v);
      // Captured before the next pass of the loop draws another world over the same target.
      f.renderer->capture_split_composite(v.x, v.y, v.width, v.height);
    }
    f.renderer->draw_split_composite();
    finish(*f.renderer);
  }
}
BENCHMARK(BM_SplitViewFourWorldsAndComposite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SplitViewFourScissoredWorlds(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  for (auto _ : state) {
    for (const Viewport& v : kViewports) {
      // The scissor cuts off pixels outside the viewport, but the whole world is still submitted
      // four times. Every push needs its pop before the next viewport.
      f.renderer->push_scissor(v.x, v.y, v.width, v.height);
      f.draw_world(v);
      f.renderer->pop_scissor();
    }
    finish(*f.renderer);
  }
}
BENCHMARK(BM_SplitViewFourScissoredWorlds)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the usual console table and keeps each run's times by name, so that the ratios can be
// worked out once all benchmarks are done.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // A skipped benchmark has no usable time, so it is left out and its ratio line is not
      // printed.
      if (run.error_occurred || run.iterations == 0) continue;
      // Stored as real time and CPU time per iteration, in the benchmark's own unit, here
      // milliseconds. Repetitions share a name, so the last one replaces the others.
      times_[run.benchmark_name()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto one = find("BM_SplitViewOneWorldAndComposite");
    // Both times of the one-world run are divisors below; if it was filtered out, failed or
    // measured zero, no ratios are printed.
    if (one == times_.end() || one->second.first <= 0.0 || one->second.second <= 0.0) return;
    std::printf("\n%-40s %-28s %s\n", "against one world and the composite", "real time (ms)",
                "main-thread CPU (ms)");
    print(one->second, "BM_SplitViewFourWorldsAndComposite", "four worlds and the composite");
    print(one->second, "BM_SplitViewFourScissoredWorlds", "four scissored worlds");
    std::printf("(goal: 3x against four worlds a frame)\n");
  }

 private:
  using Times = std::map<std::string, std::pair<double, double>>;
  void print(const std::pair<double, double>& one, const std::string& name, const char* label) const {
    const auto other = find(name);
    if (other == times_.end()) return;
    // Each ratio is the other way's time over the one-world time, so 12 ms against 4 ms prints
    // 3.00x and a larger figure favours the single world.
    std::printf("  %-38s %7.3f / %7.3f = %5.2fx   %7.3f / %7.3f = %5.2fx\n", label,
                other->second.first, one.first, other->second.first / one.first,
                other->second.second, one.second, other->second.second / one.second);
  }
  // With repetitions, the median; otherwise the one run.
  Times::const_iterator find(const std::string& name) const {
    // UseRealTime adds "/real_time" to the name, and the library adds "_median" for the aggregate
    // over repetitions. A new benchmark needs the same suffix to be found here.
    const auto median = times_.find(name + "/real_time_median");
    return median != times_.end() ? median : times_.find(name + "/real_time");
  }
  Times times_;
};

}  // namespace

int main(int argc, char** argv) {
  // Initialize takes the library's own flags out of argv, so whatever the next check finds left
  // over is an unknown argument and ends the program with 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  // The reporter has to be passed in by hand, which is why this program has its own main instead
  // of BENCHMARK_MAIN.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
