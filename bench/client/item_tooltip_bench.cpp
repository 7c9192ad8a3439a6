// Cost of building the tooltips of a full inventory each frame: 50 items of
// mixed kinds, each with four attribute segments, with details (every item
// compared with the one equipped in its slot, segment by segment) beside the
// plain summary build; and laying out and drawing a 25-line detailed tooltip
// each frame beside drawing the same lines with bare text calls, the two in
// turns within one benchmark. Both draws take the same text back-end; the
// tooltip's rectangles go to a renderer that only counts them, as cheap as a
// real renderer's batching, where a recording one would spell every call out
// as text. The end of the run prints the two and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench/side_by_side.h"
#include "client/render/text/styled_text.h"
#include "client/windows/items/item_tooltip_layout.h"
#include "tests/client/world/tooltip/item_tooltip_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"

namespace {

constexpr int kItems = 50;
constexpr int kKinds[] = {8, 2, 10, 1, 0, 13, 9, 3, 11, 0};

struct Inventory {
  Inventory() {
    for (int i = 0; i < kItems; ++i) {
      const int id = 100 + i;
      CItem& d = w.define(id, kKinds[i % 10]);
      d.effect_value = {2, 6, static_cast<std::int16_t>(i % 5), 3, 7, 1};
      d.effect_type = kKinds[i % 10] == 0 ? 4 : (kKinds[i % 10] == 10 ? 14 : 0);
      d.max_durability = 200;
      d.price = 1000 + i * 17;
      d.weight = static_cast<std::uint16_t>(500 + i);
      d.stackable = kKinds[i % 10] == 0 ? 1 : 0;
      d.extra_byte_a = 8;
      CItem& item = w.carry(i, id);
      item.durability = 150;
      item.attribute_bytes[1] = static_cast<std::uint8_t>(1 + i % 9);
      item.attribute_bytes[2] = static_cast<std::uint8_t>(i % 14);
      item.gem_id = {2000, static_cast<std::uint16_t>(i % 2 ? 2202 : 0), 0};
      item.gem_level = {3, 2, 0};
      auto& name = w.name_texts[&item];
      name.text = "Item " + std::to_string(i);
      name.lines = {{"Critical Hit Damage: ", "+" + std::to_string(i % 9), 0, 0, 0},
                       {"Fire Damage", std::to_string(i % 7) + "%", 0, 0, 0},
                       {"Sharp", "", 1, 0, 0},
                       {"", "+10%", 4, 0, 0}};
    }
    // The first item of each equip kind is the equipped one.
    for (int i = 0; i < 10; ++i) {
      if (kKinds[i] != 0) w.equip(kKinds[i], i);
    }
  }
  qm::test::TooltipWorld w;
};

void build_all(benchmark::State& state, bool details) {
  Inventory inv;
  const ItemNameSource names = inv.w.names();
  for (auto _ : state) {
    for (int i = 0; i < kItems; ++i) {
      ItemTooltip tip = build_item_tooltip(inv.w.game, *inv.w.player->inventory[i], details, names);
      benchmark::DoNotOptimize(tip);
    }
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_TooltipsWithDetails(benchmark::State& state) { build_all(state, true); }
void BM_TooltipsWithoutDetails(benchmark::State& state) { build_all(state, false); }

constexpr int kDetailedLines = 25;

ItemTooltip detailed_tooltip() {
  ItemTooltip tip;
  tip.set_compact(false);
  tip.add_line("Legendary Blade of the Northern Wastes", {255, 255, 255, 255});
  for (int i = 1; i < kDetailedLines; ++i) {
    tip.group = static_cast<std::uint8_t>(i % 3);
    switch (i % 5) {
      case 0:
        tip.add_value_first_line("Critical Hit Damage: ", "+" + std::to_string(i));
        tip.set_last_line_note("+2", i % 2 == 0);
        break;
      case 1:
        tip.add_pair_line("Attack speed: ", {180, 180, 180, 255}, "0.62 s", {255, 255, 255, 255});
        break;
      case 2:
        tip.add_wrapped_line("Adds a portion of fire damage to every hit dealt with this blade.");
        break;
      case 3:
        tip.add_segments_line({{"Damage: ", {180, 180, 180, 255}},
                               {"12 - 30", {255, 255, 255, 255}},
                               {" (+10%)", {0, 255, 50, 255}}});
        break;
      default:
        tip.add_ratio_line("Sockets", i % 4, 3);
        break;
    }
  }
  return tip;
}

// Counts the shapes a tooltip draws and keeps nothing else.
class CountingRenderer : public qm::test::RecordingRenderer {
 public:
  CountingRenderer() : RecordingRenderer(std::make_shared<qm::test::CallRecord>()) {}
  void fill_rect(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                 const qm::shared::render::RgbaColor*) override {
    ++count;
  }
  void draw_rect(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                 const qm::shared::render::RgbaColor*, std::int32_t) override {
    ++count;
  }
  void fill_round_rect(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                       const qm::shared::render::RgbaColor*) override {
    ++count;
  }
  std::int64_t count = 0;
};

struct DrawBench {
  void reset() { text.clear(); }
  qm::test::RecordingText text;
  CountingRenderer renderer;
};

// The 25 lines as bare text calls: each line's text drawn once with no
// layout at all, the floor the tooltip is held against.
struct BareLines {
  explicit BareLines(const ItemTooltip& tip) {
    for (const auto& line : tip.lines) texts.push_back(line.text());
    style.size = 10;
  }
  void draw() const {
    int y = 100;
    for (const auto& t : texts) {
      qm::shared::text::draw_text(-4, 100, y, t.c_str(), &style);
      y += 12;
    }
  }
  std::vector<std::string> texts;
  qm::shared::text::TextStyle style;
};

constexpr int kFramesPerTurn = 8;

// Both draws take turns of a few frames, each turn timed on its own and the
// first to go swapped every turn: a change of load on a shared machine then
// falls on both alike, where two runs one after the other put it on one side.
void BM_DetailedTooltipBesideBareText(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  DrawBench bench;
  const ItemTooltip tip = detailed_tooltip();
  const BareLines bare(tip);
  Clock::duration tooltip_time{};
  Clock::duration bare_time{};
  auto turn = [&](bool tooltip) {
    const auto start = Clock::now();
    for (int i = 0; i < kFramesPerTurn; ++i) {
      if (tooltip) {
        tip.draw(100, 100, &bench.renderer);
      } else {
        bare.draw();
      }
      bench.reset();
    }
    (tooltip ? tooltip_time : bare_time) += Clock::now() - start;
  };
  bool tooltip_first = true;
  for (auto _ : state) {
    turn(tooltip_first);
    turn(!tooltip_first);
    tooltip_first = !tooltip_first;
  }
  const double frames = static_cast<double>(state.iterations()) * kFramesPerTurn;
  const double tooltip_ns = std::chrono::duration<double, std::nano>(tooltip_time).count() / frames;
  const double bare_ns = std::chrono::duration<double, std::nano>(bare_time).count() / frames;
  state.counters["tooltip_ns"] = tooltip_ns;
  state.counters["bare_ns"] = bare_ns;
  state.counters["ratio"] = bare_ns > 0.0 ? tooltip_ns / bare_ns : 0.0;
  state.SetItemsProcessed(state.iterations() * kFramesPerTurn);
}

}  // namespace

BENCHMARK(BM_TooltipsWithDetails);
BENCHMARK(BM_TooltipsWithoutDetails);
BENCHMARK(BM_DetailedTooltipBesideBareText);

int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& times) {
    const char* name = "BM_DetailedTooltipBesideBareText";
    const double tooltip = times.counter_of(name, "tooltip_ns");
    const double bare = times.counter_of(name, "bare_ns");
    if (tooltip <= 0.0 || bare <= 0.0) return;
    std::printf("\n%d-line detailed tooltip: laid out and drawn %.3f us, bare text calls %.3f us "
                "(x%.2f; goal x2.5 or less)\n",
                kDetailedLines, tooltip / 1000.0, bare / 1000.0, times.counter_of(name, "ratio"));
  });
}
