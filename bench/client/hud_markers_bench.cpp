// The minimap's invasion markers: one frame of 30 glowing markers (a 96-pixel
// monster sheet shrunk to 22 pixels through the halving canvases, each with
// its blurred red glow) beside the same 30 markers without glow. The end of
// the run prints what the glow costs per frame and per marker. The floating
// damage numbers join it (damage_text_bench.cpp) with their own summary.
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

#ifdef QM_BENCH_DAMAGE_TEXT
#include "bench/client/damage_text_bench.h"
#endif
#ifdef QM_BENCH_WORLD_EXTRAS
#include "bench/client/world_extras_bench.h"
#endif
#ifdef QM_BENCH_DEATH_REPLAY
#include "bench/client/death_replay_bench.h"
#endif
#include "bench/side_by_side.h"
#include "client/assets/sfml_sprite.h"
#include "client/render/sfml_renderer.h"
#include "client/world/map/map_data.h"
#include "tests/client/game_fixture.h"
#include "tests/support/asset_writer.h"

namespace {

namespace fs = std::filesystem;
using qm::shared::render::SFMLRenderer;

constexpr int kMarkers = 30;
constexpr int kType = 60;
constexpr int kSheetSide = 96;
constexpr int kFrames = 4;

// A round figure on a transparent sheet, four frames side by side.
qm::test::TestSprite figure_sheet(const fs::path& folder) {
  sf::Image image;
  image.create(kSheetSide * kFrames, kSheetSide, sf::Color::Transparent);
  const int r = kSheetSide / 2 - 4;
  for (int f = 0; f < kFrames; ++f) {
    for (int y = 0; y < kSheetSide; ++y) {
      for (int x = 0; x < kSheetSide; ++x) {
        const int dx = x - kSheetSide / 2;
        const int dy = y - kSheetSide / 2;
        if (dx * dx + dy * dy > r * r) continue;
        image.setPixel(static_cast<unsigned>(f * kSheetSide + x), static_cast<unsigned>(y),
                       sf::Color(static_cast<sf::Uint8>(60 + f * 40), 120, 90));
      }
    }
  }
  const fs::path png = folder / "figure.png";
  image.saveToFile(png.string());
  std::ifstream in(png, std::ios::binary);
  qm::test::TestSprite sheet;
  sheet.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  for (int f = 0; f < kFrames; ++f) {
    sheet.rects.push_back({static_cast<std::uint16_t>(f * kSheetSide), 0, kSheetSide, kSheetSide,
                           -kSheetSide / 2, -kSheetSide});
  }
  return sheet;
}

class Fixture {
 public:
  Fixture() {
    folder_ = fs::temp_directory_path() / ("hud_markers_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    const std::string archive = (folder_ / "markers.pak").string();
    qm::test::write_bytes(archive, qm::test::make_plain_archive({figure_sheet(folder_)}));
    renderer_ = std::make_unique<SFMLRenderer>();
    if (!renderer_->create_render_textures()) return;
    game_.renderer = renderer_.get();
    game_.map_data = std::make_unique<CMapData>(nullptr);
    for (int motion : {0, 1}) {
      game_.map_data->frame_table[kType][static_cast<std::size_t>(motion)] =
          ActionTiming{kFrames - 1, 120};
      for (int direction = 1; direction <= 8; ++direction) {
        auto* sheet = new qm::shared::sprite::SFMLSprite(renderer_.get(), archive, 0, false);
        sheet->ensure_loaded();
        game_.sprites.set(
            static_cast<std::uint64_t>(16440 + kType * 56 + motion * 8 + direction - 1), sheet);
      }
    }
    ok_ = true;
  }
  ~Fixture() {
    game_.sprites.clear();
    game_.renderer = nullptr;
    renderer_.reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  bool ok() const { return ok_; }

  // One minimap's worth: groups on a grid, each walking its own way, their
  // animations out of step by 377 ms as the minimap offsets them.
  void frame(bool glow) {
    now_ += 16;
    for (int i = 0; i < kMarkers; ++i) {
      const float x = 40.0f + static_cast<float>(i % 6) * 40.0f;
      const float y = 40.0f + static_cast<float>(i / 6) * 40.0f;
      const int direction = 1 + i % 8;
      const auto offset = static_cast<std::uint32_t>(i * 377);
      if (glow) {
        game_.draw_invasion_marker(kType, x, y, direction, true, 1.0f, now_, offset);
      } else {
        game_.draw_npc_marker(kType, x, y, 22.0f, direction, 1, now_, offset);
      }
    }
    // Waits for the GPU (Mesa's rasteriser threads) so the frame's work counts.
    renderer_->flush_sprites();
    sf::RenderTexture* buffer = renderer_->back_buffer();
    if (buffer != nullptr && buffer->setActive(true)) glFinish();
  }

 private:
  fs::path folder_;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  std::unique_ptr<SFMLRenderer> renderer_;
  std::uint32_t now_ = 0;
  bool ok_ = false;
};

Fixture& fixture() {
  static auto* f = new Fixture();  // kept to the end: canvases outlive the run
  return *f;
}

void run_frames(benchmark::State& state, bool glow) {
  Fixture& f = fixture();
  if (!f.ok()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  f.frame(glow);  // canvases and programs are made on the first marker
  for (auto _ : state) f.frame(glow);
  state.SetItemsProcessed(state.iterations() * kMarkers);
}

void BM_GlowingMarkers(benchmark::State& state) { run_frames(state, true); }
void BM_PlainMarkers(benchmark::State& state) { run_frames(state, false); }
BENCHMARK(BM_GlowingMarkers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainMarkers)->Unit(benchmark::kMillisecond)->UseRealTime();

class GlowReporter : public qm::bench::SideBySideReporter {
 public:
  GlowReporter() : SideBySideReporter(nullptr) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    SideBySideReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
#ifdef QM_BENCH_DAMAGE_TEXT
    qm::bench::print_damage_text_summary(times_);
#endif
#ifdef QM_BENCH_WORLD_EXTRAS
    qm::bench::print_world_extras_summary(*this);
#endif
#ifdef QM_BENCH_DEATH_REPLAY
    qm::bench::print_death_replay_summary(*this);
#endif
    const double glow = find("BM_GlowingMarkers");
    const double plain = find("BM_PlainMarkers");
    if (glow <= 0.0 || plain <= 0.0) return;
    std::printf(
        "\n%d markers a frame: glowing %.3f ms, without glow %.3f ms (x%.2f); "
        "the glow costs %.1f us a marker\n",
        kMarkers, glow, plain, glow / plain, (glow - plain) * 1000.0 / kMarkers);
  }

 private:
  // With repetitions, the median; otherwise the one run; -1 when absent.
  double find(const std::string& name) const {
    auto it = times_.find(name + "/real_time_median");
    if (it == times_.end()) it = times_.find(name + "/real_time");
    return it != times_.end() ? it->second : -1.0;
  }
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  GlowReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
