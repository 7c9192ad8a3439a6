// A gravestone's engraved face, worked out and uploaded once per look and
// stage, beside a plain 300 x 300 blit onto the same composition canvas: the
// face must stay within 30 ms, the time a stone may hold one frame back the
// first time it shows. Needs an X display (run under xvfb-run).
#include "bench/client/world_extras_bench.h"

#include <benchmark/benchmark.h>

#include <SFML/Window/Context.hpp>

#include <cstdio>
#include <memory>

#include "client/base/static_reset.h"
#include "client/windows/hud/grave_markers.h"
#include "client/windows/hud/grave_portrait.h"
#include "tests/client/game_fixture.h"

namespace {

constexpr double kPortraitGoalMs = 30.0;

// One frame w x h of an even colour standing on its pivot at the bottom middle.
grave::SheetImage fixture_sheet(int frames, int w, int h, int pivot_y, std::uint8_t shade) {
  grave::SheetImage s;
  s.width = w * frames;
  s.height = h;
  s.rgba.resize(static_cast<std::size_t>(s.width * h * 4));
  for (std::size_t i = 0; i < s.rgba.size(); i += 4) {
    s.rgba[i] = shade;
    s.rgba[i + 1] = static_cast<std::uint8_t>(shade - 40);
    s.rgba[i + 2] = static_cast<std::uint8_t>(shade - 80);
    s.rgba[i + 3] = 255;
  }
  for (int f = 0; f < frames; ++f) {
    s.frames.push_back({static_cast<std::uint16_t>(f * w), 0, static_cast<std::uint16_t>(w),
                        static_cast<std::uint16_t>(h), static_cast<std::int16_t>(-w / 2),
                        static_cast<std::int16_t>(pivot_y)});
  }
  return s;
}

struct PortraitSheets {
  grave::SheetImage body = fixture_sheet(3, 24, 60, -60, 200);
  grave::SheetImage head = fixture_sheet(1, 14, 14, -70, 220);
  grave::SheetImage hair = fixture_sheet(4, 16, 8, -74, 250);
  const grave::SheetImage* of(int n) const {
    if (n == 200) return &body;
    if (n == 219) return &head;
    if (n == 218) return &hair;
    return nullptr;
  }
};

void BM_GravePortrait(benchmark::State& state) {
  qm::shared::reset_process_statics();
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  // The game uploads on the window's context; without one each upload would
  // make and drop a context of its own.
  sf::Context context;
  const PortraitSheets sheets;
  grave::set_portrait_sheet_source([&sheets](int n) { return sheets.of(n); });
  grave::GraveMarker marker;
  marker.variant = 1;
  marker.body = 2;
  marker.hair = 1;
  if (grave::generate_grave_portrait(game, marker, 3) == nullptr) {
    state.SkipWithError("no face: no OpenGL context for the upload");
    qm::shared::reset_process_statics();
    return;
  }
  for (auto _ : state) {
    std::unique_ptr<sf::Texture> face = grave::generate_grave_portrait(game, marker, 3);
    benchmark::DoNotOptimize(face.get());
  }
  qm::shared::reset_process_statics();
}

void BM_PlainCanvasBlit(benchmark::State& state) {
  const grave::SheetImage full = fixture_sheet(1, grave::kCanvasSize, grave::kCanvasSize, 0, 180);
  grave::SheetImage placed = full;
  // The frame's pivot puts it on the canvas' top-left corner.
  placed.frames[0].pivot_x = -171;
  placed.frames[0].pivot_y = -261;
  grave::FloatImage canvas(grave::kCanvasSize, grave::kCanvasSize);
  for (auto _ : state) {
    grave::blit_sprite_frame_to_canvas(canvas, placed, 0, nullptr);
    benchmark::DoNotOptimize(canvas.px.data());
  }
}

BENCHMARK(BM_GravePortrait)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainCanvasBlit)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace qm::bench {

void print_world_extras_summary(const SideBySideReporter& reporter) {
  const double face = reporter.time_of("BM_GravePortrait/real_time");
  const double blit = reporter.time_of("BM_PlainCanvasBlit/real_time");
  if (face <= 0.0 || blit <= 0.0) return;
  std::printf(
      "\nGrave portrait: %.3f ms a look and stage (goal <= %.0f ms: %s), a plain 300 x 300 blit %.3f ms "
      "(x%.1f)\n",
      face, kPortraitGoalMs, face <= kPortraitGoalMs ? "met" : "MISSED", blit, face / blit);
}

}  // namespace qm::bench
