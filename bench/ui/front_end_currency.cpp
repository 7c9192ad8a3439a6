// Price lines measured with their currency icons beside the same lines
// measured as plain text: 200 lines of the shapes windows show (a price, a
// reward with two currencies, a line with no currency). Text goes to the
// recording back-end (fixed widths) and the icons to made-up pictures, so the
// figure is the scan and the icon look-ups, not a font's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/ui/front_end.h"
#include "client/render/backend.h"
#include "client/render/text/styled_text.h"
#include "client/ui/hud/currency_text.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/recording_text.h"
#include "tests/support/temp_dir.h"

namespace {

// Both benchmarks add up the widths of the same 200 strings, held in one scene that is built on
// first use, ahead of the timed loops. One side goes through measure_currency_text, which also
// takes the scene's game; the other calls measure_text directly. The summary then finds both times
// by benchmark name and prints their ratio.
constexpr int kLines = 200;
constexpr int kSize = 12;

// Members are built in this order and the constructor body runs last, so the renderer scope, game
// and folder already exist when it uses them.
struct PriceScene {
  qm::test::SettingsHome home;
  qm::test::RecordingRendererScope scope{std::make_shared<qm::test::CallRecord>()};
  qm::test::RecordingText text;
  qm::test::TestGame game;
  qm::test::TempDir folder;
  std::vector<std::string> lines;

  PriceScene() {
    // Under any other renderer the cast gives null and the icon sizes are left unset, without an
    // error.
    if (auto* r = dynamic_cast<qm::test::RecordingRenderer*>(qm::shared::render::get_renderer())) {
      r->image_sizes["sprites/effects/cur_majestic.png"] = {32, 32};
      r->image_sizes["sprites/effects/cur_ek.png"] = {32, 32};
      r->image_sizes["sprites/effects/cur_contribution.png"] = {32, 32};
    }
    // The sheet has 16 frames of 24 x 24, which keeps frame 3 from the metadata below in range.
    game.item_sprites.set(2, new qm::test::RecordingSprite(16, 24, 24));
    game.item_table.resize(7000);
    // Both items share display id 40, the one entry in the metadata. The resize to 7000 above
    // makes index 5950 valid.
    for (const int id : {90, 5950}) {
      auto item = std::make_unique<CItem>();
      item->id = static_cast<std::int16_t>(id);
      item->display_id = 40;
      game.item_table[static_cast<std::size_t>(id)] = std::move(item);
    }
    qm::test::SettingsTestHome::write(folder.path() / "meta.json", R"([{"id": 40, "inventory_frame_index": 3}])");
    ItemSpriteMetadata::load(ItemSpriteMetadata::instance(), (folder.path() / "meta.json").string());
    const char* shapes[] = {"Price: %d Gold",
                            "%d Majestic Points",
                            "Repair all items for %d Gold",
                            "Reward: %d Contribution and %d Gold",
                            "Bounty: %d EK's",
                            "Buy for %d Oathmere Coins",
                            "Sold out - restocks in %d minutes",
                            "Goldsmith's fee %d"};
    char line[96];
    for (int i = 0; i < kLines; ++i) {
      std::snprintf(line, sizeof line, shapes[i % 8], 1000 + 37 * i, 10 + i);
      lines.emplace_back(line);
    }
  }
  ~PriceScene() { ItemSpriteMetadata::instance().clear(); }
};

// The scene is held by pointer and never deleted, so it stays valid until the process ends.
PriceScene& scene() {
  static PriceScene* s = new PriceScene();
  return *s;
}

void BM_MeasureCurrencyText_200Lines(benchmark::State& state) {
  PriceScene& s = scene();
  for (auto _ : state) {
    long total = 0;
    for (const std::string& line : s.lines) total += measure_currency_text(&s.game, 0, line.c_str(), kSize);
    benchmark::DoNotOptimize(total);
  }
}

void BM_MeasurePlainText_200Lines_Baseline(benchmark::State& state) {
  PriceScene& s = scene();
  for (auto _ : state) {
    long total = 0;
    for (const std::string& line : s.lines) {
      // Only the low 32 bits of the result are added; anything above them stays out of the total.
      total += static_cast<long>(qm::shared::text::measure_text(0, line.c_str(), kSize, false) & 0xFFFFFFFFu);
    }
    benchmark::DoNotOptimize(total);
  }
}

}  // namespace

BENCHMARK(BM_MeasureCurrencyText_200Lines);
BENCHMARK(BM_MeasurePlainText_200Lines_Baseline);

namespace qm::bench {

void print_currency_text_summary(const SideBySideReporter& times) {
  // These strings must match the function names registered with BENCHMARK, so rename both
  // together.
  const double ours = times.time_of("BM_MeasureCurrencyText_200Lines");
  const double plain = times.time_of("BM_MeasurePlainText_200Lines_Baseline");
  // Nothing is printed unless both times are positive, which also rules out dividing by zero.
  if (ours <= 0.0 || plain <= 0.0) return;
  const double ratio = ours / plain;
  // The verdict uses the unrounded ratio: 2.004 prints as 2.00 but counts as not met.
  std::printf("currency text on %d price lines: %.0f ns, plain measure_text %.0f ns, ratio %.2f (goal <= 2): %s\n",
              kLines, ours, plain, ratio, ratio <= 2.0 ? "met" : "not met");
}

}  // namespace qm::bench
